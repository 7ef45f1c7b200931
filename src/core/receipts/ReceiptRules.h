#pragma once

#include "core/archive/TSchedaRicevuta.h"

#include <QString>

#include <optional>

// The receipt editor's rules, apart from its window: settings names,
// numbering, amount normalisation and the checks before a save.
namespace ReceiptRules {

inline const QString kNumberingSection = QStringLiteral("Numerazione Ricevute");
inline const QString kStartKey = QStringLiteral("Inizio");
inline const QString kReceiverSection = QStringLiteral("Ricevente");
// "Rigo 1" to "Rigo 4".
QString ReceiverKey(int line);

// The euros in words as the editor shows them while they are typed; empty
// for an empty field.
QString WordsOfEuros(const QString &euros);

// Cents as they become when the field is left: empty gives "00", one digit d gives d0.
QString CentsOnLeave(const QString &cents);

// Before any check, so the changes stay even when the save is refused:
// empty euros become "0", cents two digits, Intero euros + "," + cents.
void NormalizeAmount(TSchedaRicevuta &receipt);

// What stops a save; the window says it and moves the focus.
enum class Problem { NoNumber, NoDate, NotADate, NoPayer, NoReason };
// The first missing or wrong required field, in the order the user is told.
std::optional<Problem> Check(const TSchedaRicevuta &receipt);

// The number New proposes: start + count. Empty when the start is not a whole
// number or the sum does not fit in 64 bits.
std::optional<qint64> ProposedNumber(const QString &start, qint64 count);

// A receipt exempt from VAT whose total exceeds 77,47 euro needs a 2,00 euro
// revenue stamp (marca da bollo). The reminder can be turned off in the
// settings by those who charge VAT.
inline const QString kStampDutySection = QStringLiteral("Marca da bollo");
inline const QString kStampDutyKey = QStringLiteral("Promemoria");
inline const QString kStampDutyReminder = QStringLiteral(
    "Promemoria: per le ricevute esenti da IVA di importo superiore a 77,47 euro è dovuta una marca da bollo "
    "da 2,00 euro.");
// Whether the total (Intero, "1250,50") exceeds 77,47 euro.
bool StampDutyDue(const TSchedaRicevuta &receipt);
// Whether the settings file's value leaves the reminder on: anything but "0" or "No".
bool StampDutyReminderOn(const QString &setting);

// The numbering start as the numbering window leaves it: empty or unreadable
// gives "1", otherwise the number rounded half up without leading zeros.
QString NormalizeStart(const QString &text);

} // namespace ReceiptRules
