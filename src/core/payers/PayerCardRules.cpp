/*
 * Turns the stored follow-up flag into a box state and back, sends a fiscal code to one of two
 * checks by whether it is all digits, wraps an e-mail address for the shell, and builds the
 * province list once.
 */
#include "core/payers/PayerCardRules.h"

#include "core/base/TextRules.h"

namespace PayerCardRules {

std::optional<bool> FollowUpChecked(const QString &stored)
{
    // Trimming lets a flag stored with surrounding blanks still match.
    const QString flag = TextRules::Trim(stored);
    if (flag == kFollowUp)
        return true;
    if (flag == kNoFollowUp)
        return false;
    return std::nullopt;
}

QString FollowUpText(bool checked)
{
    return checked ? kFollowUp : kNoFollowUp;
}

FiscalCheck CheckFor(const QString &trimmedCode)
{
    // An empty code goes to the fiscal-code check, whose 16-character rule rejects it.
    if (trimmedCode.isEmpty())
        return FiscalCheck::CodiceFiscale;
    for (const QChar c : trimmedCode) {
        if (c < u'0' || c > u'9')
            return FiscalCheck::CodiceFiscale;
    }
    return FiscalCheck::PartitaIva;
}

QString MailtoTarget(const QString &email)
{
    return QStringLiteral("\"mailto:") + TextRules::Trim(email) + QLatin1Char('"');
}

const QStringList &ProvinceCodes()
{
    // Built on the first call and kept; splitting on single blanks gives one entry per code.
    static const QStringList codes = QStringLiteral(
        "AG AL AN AO AP AQ AR AT AV BA BG BI BL BN BO BR BS BT BZ CA CB CE CH CI CL CN CO CR CS CT CZ EE EN FC FE "
        "FG FI FM FO FR GE GO GR IM IS KR LC LE LI LO LT LU MB MC MD ME MI MN MO MS MT NA NO NU OG OR OT PA PC PD "
        "PE PG PI PN PO PR PT PU PV PZ RA RC RE RG RI RM RN RO SA SI SO SP SR SS SV TA TE TN TO TP TR TS TV UD VA "
        "VB VC VE VI VR VT VV").split(QLatin1Char(' '));
    return codes;
}

} // namespace PayerCardRules
