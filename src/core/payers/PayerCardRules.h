#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The payer card's rules apart from its window: the follow-up flag as
// stored, which check a fiscal code goes to, the e-mail hand-off and the
// province codes of the two province fields.
namespace PayerCardRules {

// How the follow-up flag is stored.
inline const QString kFollowUp = QStringLiteral("S\u00EC");
inline const QString kNoFollowUp = QStringLiteral("No");

// The box state a stored flag gives: checked, unchecked, or nothing (any
// other text leaves the box as it was).
std::optional<bool> FollowUpChecked(const QString &stored);
QString FollowUpText(bool checked);

enum class FiscalCheck { CodiceFiscale, PartitaIva };
// A code made of digits only is a company's, which is its VAT number.
FiscalCheck CheckFor(const QString &trimmedCode);

// What the shell is given to start the e-mail program, the address between
// double quotes.
QString MailtoTarget(const QString &email);

// The 112 two-letter province codes, in the order the lists show them.
const QStringList &ProvinceCodes();

} // namespace PayerCardRules
