#include "receipts/ReceiptExport.h"

#include "archive/ArchiveFiles.h"
#include "archive/Spreadsheet.h"
#include "archive/TextRules.h"

namespace {
constexpr int kEmptyRows = 10;
constexpr int kGridColumns = 8;
} // namespace

namespace ReceiptExport {

const QList<GridColumn> &GridColumns()
{
    static const QList<GridColumn> columns = {
        {"colNum", QStringLiteral("N."), 60, false, 0},
        {"colNumRic", QStringLiteral("Ricevuta n."), 150, false, 200},
        {"colData", QStringLiteral("Data emissione"), 120, false, 200},
        {"colPagatore01", QStringLiteral("Pagatore (rigo 1)"), 300, false, 350},
        {"colPagatore02", QStringLiteral("Pagatore (rigo 2)"), 300, false, 350},
        {"colCausale01", QStringLiteral("Causale (rigo 1)"), 350, true, 350},
        {"colCausale02", QStringLiteral("Causale (rigo 2)"), 350, false, 350},
        {"colIntero", QStringLiteral("Totale: \u20AC"), 180, true, 200},
    };
    return columns;
}

} // namespace ReceiptExport

QList<QStringList> EmptyReceiptGrid()
{
    return QList<QStringList>(kEmptyRows, QStringList(kGridColumns));
}

QList<QStringList> LoadReceiptGrid(const QString &archivePath)
{
    ReceiptArchive archive(archivePath);
    qint64 count = 0;
    if (!archive.Open() || !archive.Count(&count) || count == 0)
        return EmptyReceiptGrid();
    // The grid is sized to the count first; rows not reached stay empty.
    QList<QStringList> rows(count, QStringList(kGridColumns));
    for (qint64 number = 1; number <= count; ++number) {
        TSchedaRicevuta r;
        if (!archive.Read(number, &r))
            break;
        rows[number - 1] = {QString::number(number), r.NumRic,     r.Data,      r.Pagatore01,
                            r.Pagatore02,            r.Causale01, r.Causale02, r.Intero};
    }
    archive.Close();
    return rows;
}

bool ExportReceipts(const QString &xlsPath, const QList<QStringList> &gridRows, QString *error)
{
    const QList<ReceiptExport::GridColumn> &grid = ReceiptExport::GridColumns();
    QList<SpreadsheetColumn> header;
    for (const ReceiptExport::GridColumn &column : grid) {
        if (column.sheetWidth > 0)
            header.append({column.header, column.sheetWidth});
    }
    QList<QStringList> rows;
    rows.reserve(gridRows.size());
    for (const QStringList &gridRow : gridRows) {
        QStringList row;
        for (qsizetype column = 0; column < grid.size(); ++column) {
            if (grid.at(column).sheetWidth > 0)
                row.append(TextRules::Trim(gridRow.value(column)));
        }
        rows.append(row);
    }
    return WriteSpreadsheetFile(xlsPath, QStringLiteral("Riepilogo Ricevute"), header, rows, error);
}
