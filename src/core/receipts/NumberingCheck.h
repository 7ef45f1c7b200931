#pragma once

#include <QList>
#include <QString>

// The numbering of a year's receipts checked as an auditor would: every
// number missing between the first and the last, and every number used by
// more than one receipt. A receipt whose number is not a whole number is
// left out of the count of numbers and counted apart.
namespace NumberingCheck {

struct Line
{
    qint64 number = 0;
    // 0 for a missing number, else how many receipts carry it.
    qint64 receipts = 0;
    // The receipt to open for this line: the first with the number, or for
    // a missing one the last receipt before the gap.
    qint64 record = 0;
};

struct Result
{
    bool ok = false;
    QList<Line> lines;  // in number order
    bool cut = false;   // more lines than maxLines: the rest left out
    qint64 scanned = 0; // receipts read
    qint64 unnumbered = 0;
    QString error;      // the system's words, for a diagnostic
};

// Reads the archive once, a block at a time.
Result Check(const QString &archivePath, int maxLines = 5000);

// "N. 3: mancante", "N. 4: ripetuto (2 ricevute)".
QString Describe(const Line &line);

} // namespace NumberingCheck
