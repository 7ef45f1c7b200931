#pragma once

#include <QString>

// The e-mail address to send a receipt to: that of the one card in the
// payer file whose name is the receipt's payer (line 1), compared trimmed
// and without regard to case. Empty when no card or more than one has that
// name with an address, or when the file cannot be read: a receipt is never
// sent to a namesake's address by guess.
QString PayerEmailFor(const QString &payerFilePath, const QString &payerName);
