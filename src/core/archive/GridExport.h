#pragma once

#include "core/archive/Spreadsheet.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

class RecordGridModel;

// What the export windows share: how much of its file a grid holds, how a
// write went, and the streamed write of a grid to a spreadsheet file.
namespace GridExport {

// How much of its record file a grid holds.
enum class Loaded {
    Complete,      // every record, and the file ends with the last one
    NotOpened,     // the file could not be opened (or created): no record
    PartialRecord, // the file ends with bytes short of a whole record
    ReadFailed,    // a record could not be read
};

enum class Outcome {
    Written,
    GridIncomplete, // the grid does not hold the whole file: nothing written
    FileFailed,     // the record file could not be read to the grid's last row
    SheetFailed,    // the spreadsheet file could not be written
};

// Writes one grid row: record holds its stored bytes, or is null for a row
// without a record (the 10 of an empty file). False when the writer failed.
using RowWriter = std::function<bool(SpreadsheetWriter &writer, int row, QByteArrayView record)>;

// Writes every row of grid as the sheet sheetName under header, reading the
// records from the grid's file as the sheet is written, so the export needs
// little memory whatever the file's size. A file that no longer holds the
// grid's rows is not exported; on any failure the previous spreadsheet file
// stays as it was and error tells why.
Outcome Stream(const QString &xlsPath, const RecordGridModel &grid, const QString &sheetName,
               const QList<SpreadsheetColumn> &header, const RowWriter &writeRow, QString *error = nullptr);

} // namespace GridExport
