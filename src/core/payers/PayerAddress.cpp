/*
 * Finds a payer's address by scanning every card of the payer file, counting the cards whose
 * trimmed name matches without regard to case and that hold an address.
 */
#include "core/payers/PayerAddress.h"

#include "core/archive/ArchiveFiles.h"
#include "core/base/TextRules.h"

QString PayerEmailFor(const QString &payerFilePath, const QString &payerName)
{
    const QString wanted = TextRules::Trim(payerName);
    if (wanted.isEmpty())
        return {};
    PayerFile file(payerFilePath);
    QString found;
    int matches = 0;
    const bool read = file.Open() && file.Scan([&](qint64, const TSchedaPagatore &card) {
        const QString address = TextRules::Trim(card.Email);
        if (!address.isEmpty() && TextRules::Trim(card.Cliente).compare(wanted, Qt::CaseInsensitive) == 0) {
            found = address;
            ++matches;
        }
        // The callback answers false from the second match on; a second match already rules out
        // any result.
        return matches < 2;
    });
    return read && matches == 1 ? found : QString();
}
