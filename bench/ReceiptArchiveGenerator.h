#pragma once

#include <QString>

// Writes a yearly receipt archive of count receipts as an office would have
// them after a busy year: Italian payers and addresses, reasons, dates
// through the year, amounts with their words. The same count always gives
// the same file. False with the reason in error when it cannot be written.
bool GenerateReceiptArchive(const QString &path, int count, QString *error = nullptr);

// The year's archive "2026.ric" of that many receipts in the run's work
// folder, generated on first use and kept for the whole run.
QString GeneratedReceiptArchive(int receipts);
