/*
 * Functions over receipt texts and settings values, with no window state. Each takes strings or a
 * TSchedaRicevuta and returns a new value, except NormalizeAmount, which edits the record in
 * place.
 */
#include "core/receipts/ReceiptRules.h"

#include "core/base/Formats.h"
#include "core/base/TextRules.h"
#include "core/receipts/ImportoInLettere.h"

#include <cmath>
#include <limits>

namespace ReceiptRules {

QString ReceiverKey(int line)
{
    return QStringLiteral("Rigo %1").arg(line);
}

QString WordsOfEuros(const QString &euros)
{
    const QString digits = TextRules::Trim(euros);
    if (digits.isEmpty())
        return {};
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    // Only pasting can bring in something other than digits; it has no words.
    if (!ok || value < 0 || value > 999'999'999'999LL)
        return {};
    // ImportoInLettere takes the amount scaled by 10000, so 125 euros pass as 1250000; the upper
    // bound keeps that product within 64 bits.
    return ImportoInLettere(value * 10000);
}

QString CentsOnLeave(const QString &cents)
{
    const QString trimmed = TextRules::Trim(cents);
    if (trimmed.isEmpty())
        return QStringLiteral("00");
    if (trimmed.size() == 1)
        return trimmed + QLatin1Char('0');
    // Two or more characters come back as typed, untrimmed and uncut, while " 7 " trims to "7" and
    // gives "70".
    return cents;
}

void NormalizeAmount(TSchedaRicevuta &r)
{
    if (TextRules::Trim(r.Importo).isEmpty())
        r.Importo = QStringLiteral("0");
    // Cutting comes first, so "123" becomes "12". An all-blank field then becomes "00", and a
    // single digit gets a trailing zero. CentLettere follows Cents only when one of these steps
    // changes it.
    if (r.Cents.size() > 2) {
        r.Cents.truncate(2);
        r.CentLettere = r.Cents;
    }
    if (TextRules::Trim(r.Cents).isEmpty()) {
        r.Cents = QStringLiteral("00");
        r.CentLettere = r.Cents;
    }
    if (r.Cents.size() == 1) {
        r.Cents = TextRules::Trim(r.Cents + QLatin1Char('0'));
        r.CentLettere = r.Cents;
    }
    // For example, Importo " 125 " with Cents "5" gives Intero "125,50".
    r.Intero = TextRules::Trim(r.Importo) + QLatin1Char(',') + TextRules::Trim(r.Cents);
}

std::optional<Problem> Check(const TSchedaRicevuta &r)
{
    if (TextRules::Trim(r.NumRic).isEmpty())
        return Problem::NoNumber;
    if (TextRules::Trim(r.Data).isEmpty())
        return Problem::NoDate;
    if (!Formats::ParseDate(r.Data))
        return Problem::NotADate;
    if (TextRules::Trim(r.Pagatore01).isEmpty())
        return Problem::NoPayer;
    if (TextRules::Trim(r.Causale01).isEmpty())
        return Problem::NoReason;
    return std::nullopt;
}

std::optional<qint64> ProposedNumber(const QString &start, qint64 count)
{
    QString text = TextRules::Trim(start);
    if (text.isEmpty())
        text = QStringLiteral("1");
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // Overflow is tested before adding: with count 5 the start may be at most the 64-bit maximum
    // minus 5, and a negative count is bounded against the minimum in the same way.
    if (!ok || (count > 0 && value > kMax - count) || (count < 0 && value < kMin - count))
        return std::nullopt;
    return value + count;
}

QString NormalizeStart(const QString &text)
{
    const QString trimmed = TextRules::Trim(text);
    if (trimmed.isEmpty())
        return QStringLiteral("1");
    // A comma is read as the decimal point, so "3,6" gives 4 and "2,5" gives 3.
    QString decimal = trimmed;
    decimal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = decimal.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > 1e15)
        return QStringLiteral("1");
    return QString::number(qint64(std::floor(value + 0.5)));
}

bool StampDutyDue(const TSchedaRicevuta &receipt)
{
    const QString total = TextRules::Trim(receipt.Intero);
    const qsizetype comma = total.indexOf(QLatin1Char(','));
    bool euroRead = false;
    bool centsRead = comma < 0;
    const qint64 euros = (comma < 0 ? total : total.left(comma)).toLongLong(&euroRead);
    // Cents take at most two digits, padded on the right: "77,5" reads 50 cents and is due, while
    // "77,47" is not.
    const qint64 cents = comma < 0 ? 0 : total.mid(comma + 1).left(2).leftJustified(2, QLatin1Char('0')).toLongLong(&centsRead);
    return euroRead && centsRead && (euros > 77 || (euros == 77 && cents > 47));
}

bool StampDutyReminderOn(const QString &setting)
{
    const QString value = TextRules::Trim(setting);
    // Case is ignored for "no", so "NO" turns the reminder off; an empty value leaves it on.
    return value != QStringLiteral("0") && value.compare(QStringLiteral("no"), Qt::CaseInsensitive) != 0;
}

} // namespace ReceiptRules
