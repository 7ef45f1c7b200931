/*
 * Exports receipts to the sheet "Riepilogo Ricevute" by two routes. One writes grid rows held in
 * memory, loaded through a ReceiptGridModel. The other streams from the window's grid, where each
 * cell is either the text the user typed or the record's stored bytes. Both routes take their
 * header and columns from GridColumns.
 */
#include "core/receipts/ReceiptExport.h"

#include "core/receipts/ReceiptGridModel.h"

#include "core/archive/ArchiveFiles.h"
#include "core/archive/GridExport.h"
#include "core/archive/Spreadsheet.h"
#include "core/base/TextRules.h"

#include <limits>

namespace {
// Must equal the number of entries in GridColumns, which LoadReceiptGrid reads cell by cell.
constexpr int kGridColumns = 8;

const QString kSheetName = QStringLiteral("Riepilogo Ricevute");

} // namespace

namespace ReceiptExport {

const QList<GridColumn> &GridColumns()
{
    using R = TSchedaRicevuta;
    // The first column has sheet width 0 and no record field, so the streamed export skips it.
    static const QList<GridColumn> columns = {
        {"colNum", QStringLiteral("N."), 60, false, {}, 0, nullptr},
        {"colNumRic", QStringLiteral("Ricevuta n."), 150, false, {}, 200, &R::NumRic},
        {"colData", QStringLiteral("Data emissione"), 120, false, {}, 200, &R::Data},
        {"colPagatore01", QStringLiteral("Pagatore (rigo 1)"), 300, false, {}, 350, &R::Pagatore01},
        {"colPagatore02", QStringLiteral("Pagatore (rigo 2)"), 300, false, {}, 350, &R::Pagatore02},
        {"colCausale01", QStringLiteral("Causale (rigo 1)"), 350, true, {}, 350, &R::Causale01},
        {"colCausale02", QStringLiteral("Causale (rigo 2)"), 350, false, {}, 350, &R::Causale02},
        {"colIntero", QStringLiteral("Totale: \u20AC"), 180, true, {}, 200, &R::Intero},
    };
    return columns;
}

} // namespace ReceiptExport

QList<QStringList> LoadReceiptGrid(const QString &archivePath)
{
    // Every row of the model is copied as text, so memory grows with the archive.
    ReceiptGridModel grid;
    grid.Load(archivePath);
    QList<QStringList> rows;
    rows.reserve(grid.rowCount());
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < kGridColumns; ++column)
            cells.append(grid.cell(row, column));
        rows.append(cells);
    }
    return rows;
}

bool ExportReceipts(const QString &xlsPath, const QList<QStringList> &gridRows, QString *error)
{
    QList<QStringList> rows;
    rows.reserve(gridRows.size());
    for (const QStringList &gridRow : gridRows)
        rows.append(GridExport::SheetRow(ReceiptExport::GridColumns(), gridRow));
    return WriteSpreadsheetFile(xlsPath, kSheetName, GridExport::SheetHeader(ReceiptExport::GridColumns()), rows, error);
}

bool ExportReceipts(const QString &xlsPath, const ReceiptGridModel &grid, QString *error)
{
    const QList<ReceiptExport::GridColumn> &columns = ReceiptExport::GridColumns();
    // Built once, on the first call, from the static column list. The fieldless first column gets
    // a default FieldPlace that is never read, because its sheet width is 0.
    static const QList<FieldPlace> places = [&columns] {
        QList<FieldPlace> found;
        for (const ReceiptExport::GridColumn &column : columns)
            found.append(column.field ? TSchedaRicevuta::placeOf(column.field) : FieldPlace());
        return found;
    }();

    // The stored texts go from the record to the file without being decoded
    // (both are Windows-1252): a year of receipts is written in about the
    // time it takes to read it.
    const auto writeRow = [&](SpreadsheetWriter &writer, int row, QByteArrayView record) {
        writer.StartRow();
        for (int column = 0; column < columns.size(); ++column) {
            if (columns.at(column).sheetWidth == 0)
                continue;
            // A cell the user typed wins over the stored text; with no record bytes and nothing
            // typed, the cell is written empty.
            if (const QString *typed = grid.typedText(row, column))
                writer.AddCell(TextRules::Trim(*typed));
            else if (!record.isNull())
                writer.AddEncodedCell(ShortString::trimmedBytes(record, places.at(column)));
            else
                writer.AddCell(QStringView());
        }
        // EndRow's result goes back to the stream, which can stop on it.
        return writer.EndRow();
    };
    // Only a written file counts as success; every other outcome returns false.
    return GridExport::Stream(xlsPath, grid, kSheetName, GridExport::SheetHeader(ReceiptExport::GridColumns()), writeRow, error)
           == GridExport::Outcome::Written;
}
