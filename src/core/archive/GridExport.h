#pragma once

#include "core/archive/Spreadsheet.h"
#include "core/base/TextRules.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class RecordGridModel;

// What the export windows share: their columns, how much of its file a
// grid holds, how a write went, and the write of a grid to a spreadsheet
// file.
namespace GridExport {

// A grid column: its name, header, width and whether its cells may be
// edited; the sheet's column title (the header when empty) and width, 0 for
// a column that is not exported (the record number); the record field it
// shows, none for the record number, then, for a town, a blank and its
// province.
template <typename Record>
struct GridColumn
{
    const char *name;
    QString header;
    int width;
    bool editable;
    QString sheetTitle;
    int sheetWidth;
    QString Record::*field;
    QString Record::*province = nullptr;
};

// The text a column shows for a record: the record number where the column
// has no field; else the field, and for a town a blank and the province,
// also when that is empty (the export trims it away).
template <typename Record>
QString CellText(qint64 number, const Record &record, const GridColumn<Record> &column)
{
    if (!column.field)
        return QString::number(number);
    if (!column.province)
        return record.*column.field;
    return record.*column.field + QLatin1Char(' ') + record.*column.province;
}

// The sheet's header: the exported columns' titles and widths.
template <typename Record>
QList<SpreadsheetColumn> SheetHeader(const QList<GridColumn<Record>> &columns)
{
    QList<SpreadsheetColumn> header;
    for (const GridColumn<Record> &column : columns) {
        if (column.sheetWidth > 0)
            header.append({column.sheetTitle.isEmpty() ? column.header : column.sheetTitle, column.sheetWidth});
    }
    return header;
}

// A grid row as the sheet has it: the exported cells, trimmed.
template <typename Record>
QStringList SheetRow(const QList<GridColumn<Record>> &columns, const QStringList &gridRow)
{
    QStringList row;
    row.reserve(columns.size());
    for (qsizetype column = 0; column < columns.size(); ++column) {
        if (columns.at(column).sheetWidth > 0)
            row.append(TextRules::Trim(gridRow.value(column)));
    }
    return row;
}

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
