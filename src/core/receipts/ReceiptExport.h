#pragma once

#include "core/archive/GridExport.h"
#include "core/archive/TSchedaRicevuta.h"

#include <QList>
#include <QString>
#include <QStringList>

// The receipt export: the grid rows come from a yearly archive, the
// spreadsheet file from the grid rows, so that what the user edited in the
// grid is what gets written.
namespace ReceiptExport {

using GridColumn = GridExport::GridColumn<TSchedaRicevuta>;

// The grid's columns in order.
const QList<GridColumn> &GridColumns();

} // namespace ReceiptExport

class ReceiptGridModel;

// One row of 8 cells per record: the record number, NumRic, Data,
// Pagatore01, Pagatore02, Causale01, Causale02, Intero. An archive without
// records gives 10 rows of empty cells; a missing archive is created empty.
// Failures are not reported: cells not read are empty. Holds every row in
// memory; the window uses ReceiptGridModel.
QList<QStringList> LoadReceiptGrid(const QString &archivePath);

// Writes grid columns 1 to 7 of every row, each cell trimmed, as the sheet
// "Riepilogo Ricevute". False with the reason in error when the file
// cannot be written (or, for the model, the archive cannot be read); the
// previous file then stays as it was. The model's rows are read from the
// archive as the file is written, so the export needs little memory.
bool ExportReceipts(const QString &xlsPath, const QList<QStringList> &gridRows, QString *error = nullptr);
bool ExportReceipts(const QString &xlsPath, const ReceiptGridModel &grid, QString *error = nullptr);
