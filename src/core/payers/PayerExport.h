#pragma once

#include "core/archive/GridExport.h"
#include "core/archive/TSchedaPagatore.h"

#include <QList>
#include <QString>
#include <QStringList>

// The payer export: the grid rows come from the payer file, the spreadsheet
// file from the grid rows, so that what the user edited in the grid is what
// gets written.
namespace PayerExport {

using GridColumn = GridExport::GridColumn<TSchedaPagatore>;

// The grid's 26 columns in order.
const QList<GridColumn> &GridColumns();

// How much of the payer file a grid holds.
using Loaded = GridExport::Loaded;

} // namespace PayerExport

class PayerGridModel;

// One row of 26 cells per record, as the grid shows them. A file without
// records gives 10 rows of empty cells; a missing file is created empty, an
// existing one is never replaced. loaded (when given) tells whether the rows
// are the whole file; rows that could not be read are empty. Holds every row
// in memory; the window uses PayerGridModel.
QList<QStringList> LoadPayerGrid(const QString &payerFilePath, PayerExport::Loaded *loaded = nullptr);

// Writes grid columns 1 to 25 of every row, each cell trimmed, as the sheet
// "Riepilogo Pagatori". False with the reason in error when the file cannot
// be written; the previous file then stays as it was.
bool ExportPayers(const QString &xlsPath, const QList<QStringList> &gridRows, QString *error = nullptr);

namespace PayerExport {
using Outcome = GridExport::Outcome;
} // namespace PayerExport

// The same from the window's grid, reading the records from the payer file
// as the sheet is written, so the export needs little memory. A grid that
// did not load completely, or a payer file that no longer holds its rows,
// is not exported: the previous file then stays as it was.
PayerExport::Outcome ExportPayers(const QString &xlsPath, const PayerGridModel &grid, QString *error = nullptr);
