#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The receipt export: the grid rows come from a yearly archive, the
// spreadsheet file from the grid rows, so that what the user edited in the
// grid is what gets written.
namespace ReceiptExport {

// A grid column; the sheet's column of the same title has sheetWidth, and a
// column with sheetWidth 0 (the record number) is not exported.
struct GridColumn
{
    const char *name;
    QString header;
    int width;
    bool editable;
    int sheetWidth;
};

// The grid's columns in order.
const QList<GridColumn> &GridColumns();

} // namespace ReceiptExport

// The grid before anything is loaded: 10 rows of 8 empty cells.
QList<QStringList> EmptyReceiptGrid();

// One row of 8 cells per record: the record number, NumRic, Data,
// Pagatore01, Pagatore02, Causale01, Causale02, Intero. An archive without
// records gives 10 rows of empty cells; a missing archive is created empty.
// Failures are not reported: the rows read so far are returned.
QList<QStringList> LoadReceiptGrid(const QString &archivePath);

// Writes grid columns 1 to 7 of every row, each cell trimmed, as the sheet
// "Riepilogo Ricevute". False with the reason in error when the file
// cannot be written.
bool ExportReceipts(const QString &xlsPath, const QList<QStringList> &gridRows, QString *error = nullptr);
