#pragma once

#include "receipts/ReceiptExport.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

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
