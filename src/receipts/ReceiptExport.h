#pragma once

#include "archive/TSchedaRicevuta.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The receipt export: the grid rows come from a yearly archive, the
// spreadsheet file from the grid rows, so that what the user edited in the
// grid is what gets written.
namespace ReceiptExport {

// A grid column and the record field it shows (none for the record
// number); the sheet's column of the same title has sheetWidth, and a
// column with sheetWidth 0 (the record number) is not exported.
struct GridColumn
{
    const char *name;
    QString header;
    int width;
    bool editable;
    int sheetWidth;
    QString TSchedaRicevuta::*field;
};

// The grid's columns in order.
const QList<GridColumn> &GridColumns();

} // namespace ReceiptExport

// The grid of the export window over a yearly archive, one row per record,
// without holding the archive in memory: the rows on screen are read from
// the file a block of records at a time when the view asks for them, and a
// few blocks are kept. Texts typed into the reason and total columns are
// kept here, never written to the archive, and replace the stored text in
// the grid and in the export.
//
// The archive is opened for each block and closed again. Read failures are
// not reported: cells not read show empty.
class ReceiptGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The column name ("colNum", ...) comes back from headerData in this role.
    static constexpr int ColumnNameRole = Qt::UserRole;

    explicit ReceiptGridModel(QObject *parent = nullptr);

    // Counts the records of the archive, creating it empty when it is
    // missing, and forgets the typed texts. No records give 10 empty rows.
    void Load(const QString &archivePath);

    const QString &archivePath() const { return m_archivePath; }
    // The whole records the archive held at Load.
    qint64 recordCount() const { return m_recordCount; }

    // The text shown in a cell: a typed one, or the record's.
    QString cell(int row, int column) const;
    // The text typed into a cell, or null.
    const QString *typedText(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Block
    {
        qint64 first = -1;
        QList<QStringList> rows;
    };

    const QStringList &storedRow(int row) const;

    QString m_archivePath;
    qint64 m_recordCount = 0;
    // Row -> typed text, per column; only the editable columns have any.
    std::array<QHash<int, QString>, 8> m_edits;
    // Recently read blocks, the most recent first.
    mutable QList<Block> m_blocks;
};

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
