#pragma once

#include "core/archive/CardNavigation.h"
#include "core/archive/RecordFile.h"
#include "core/base/ListedLine.h"
#include "core/base/TextRules.h"

#include <QFileInfo>
#include <QList>
#include <QString>

// What a scan for a result list gives.
struct ListScan
{
    enum Outcome {
        Complete,
        Incomplete,  // bytes at the end short of a whole record: a damaged file
        Interrupted, // a read failed part-way; the lines before it are kept
        Failed,      // the file could not be opened
    };
    Outcome outcome = Failed;
    QList<ListedLine> lines;
    qint64 damagedBytes = 0;
    QString error; // the system's words, for a diagnostic, never for a box
};

// Scans a record file from the first record to the last; visit(number,
// bytes, lines) appends the lines the record gives. A missing file is
// created empty; one that cannot be opened or read is never replaced.
template <typename Visit>
ListScan ScanForList(const QString &path, qsizetype recordSize, Visit visit)
{
    ListScan result;
    RecordFile file(path, recordSize);
    if (!file.Open()) {
        result.error = file.errorString();
        return result;
    }
    const bool read = file.Scan([&](qint64 number, QByteArrayView bytes) {
        visit(number, bytes, result.lines);
        return true;
    });
    file.Close();
    if (!read) {
        result.outcome = ListScan::Interrupted;
        result.error = file.errorString();
        return result;
    }
    result.damagedBytes = QFileInfo(path).size() % recordSize;
    result.outcome = result.damagedBytes ? ListScan::Incomplete : ListScan::Complete;
    return result;
}

// Reads back the record a list line came from: one read, and the record
// must still give the same line (another copy of the program may have
// changed the file since it was listed).
enum class Reread { Same, Changed, Failed };

template <typename Record, typename LineOf>
Reread ReadListedRecord(const QString &path, qint64 number, const QString &line, LineOf lineOf, Record *record)
{
    const auto loaded = CardNavigation::Load<Record>(path, number);
    if (loaded.outcome == CardNavigation::Outcome::Failed)
        return Reread::Failed;
    *record = loaded.record;
    return TextRules::Trim(lineOf(*record)) == TextRules::Trim(line) ? Reread::Same : Reread::Changed;
}
