#pragma once

#include <QString>

// Writes a payer file of count cards as an office would have filled them
// over the years: Italian names, births and residences with their provinces
// and postcodes, telephone numbers, e-mails, fiscal codes, VAT numbers,
// credit cards and IBANs that pass their checks, documents, reasons, notes
// with accented letters and euro signs, now and then an attachment. The same
// count always gives the same file. False with the reason in error when it
// cannot be written.
bool GeneratePayerFile(const QString &path, int count, QString *error = nullptr);
