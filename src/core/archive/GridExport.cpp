/*
 * Streams a grid to a spreadsheet in stages: the writer begins the sheet, the grid's file is
 * scanned and each record goes to writeRow with its row index, rows that have no record are then
 * written with a null record, and Finish closes the sheet. The flag written carries success
 * through every stage, while failure and reason record which stage broke. A file that holds fewer
 * whole records than the grid has rows fails as FileFailed.
 */
#include "core/archive/GridExport.h"

#include "core/archive/RecordFile.h"
#include "core/archive/RecordGridModel.h"

namespace GridExport {

Outcome Stream(const QString &xlsPath, const RecordGridModel &grid, const QString &sheetName,
               const QList<SpreadsheetColumn> &header, const RowWriter &writeRow, QString *error)
{
    SpreadsheetWriter writer(xlsPath);
    const int rows = grid.rowCount();
    int row = 0;
    bool written = writer.Begin(sheetName, header);
    // The sheet's failure is the default, because only a failed file read changes it.
    Outcome failure = Outcome::SheetFailed;
    QString reason;
    if (written && grid.recordCount() > 0) {
        RecordFile file(grid.path(), grid.recordSize());
        const bool read = file.Open() && file.Scan([&](qint64, QByteArrayView record) {
            // Returning false stops the scan once every grid row is written, so records added to
            // the file since the grid loaded are ignored.
            if (row >= rows)
                return false;
            written = writeRow(writer, row++, record);
            return written;
        });
        if (!read) {
            failure = Outcome::FileFailed;
            reason = file.errorString();
            written = false;
        } else if (written && row < rows) {
            // The file lost records since the grid counted them: their rows would go out empty.
            failure = Outcome::FileFailed;
            reason = QStringLiteral("%1 holds %2 whole records of the %3 in the grid").arg(grid.path()).arg(row).arg(rows);
            written = false;
        }
    }
    // Rows without a record (the 10 of an empty file) hold only what was typed.
    while (written && row < rows)
        written = writeRow(writer, row++, QByteArrayView());
    written = written && writer.Finish();
    if (written)
        return Outcome::Written;
    // A file failure reports its own reason; any other failure reports the writer's error string.
    if (error)
        *error = reason.isEmpty() ? writer.errorString() : reason;
    return failure;
}

} // namespace GridExport
