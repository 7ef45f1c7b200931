#pragma once

#include "core/archive/GridExport.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The grid of an export window over a record file, one row per record,
// without holding the file in memory: the rows on screen are read a block of
// records at a time when the view asks for them, and a few blocks are kept.
// Texts typed into the editable columns are kept here, never written to the
// file, and replace the stored text in the grid and in the export.
//
// The file is opened for each block and closed again. Records that cannot
// be read show empty, turn loaded() into ReadFailed and emit readFailed
// once, so the grid is never taken for the whole file.
class RecordGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The column name ("colNum", ...) comes back from headerData in this role.
    static constexpr int ColumnNameRole = Qt::UserRole;

    struct Column
    {
        const char *name;
        QString header;
        bool editable;
    };
    // The columns of an export's grid.
    template <typename Record>
    static QList<Column> columnsOf(const QList<GridExport::GridColumn<Record>> &columns)
    {
        QList<Column> all;
        for (const GridExport::GridColumn<Record> &column : columns)
            all.append({column.name, column.header, column.editable});
        return all;
    }
    // A stored record as a row of an export's grid.
    template <typename Record>
    static QStringList rowFrom(qint64 number, const QByteArray &record,
                               const QList<GridExport::GridColumn<Record>> &columns)
    {
        const Record decoded = Record::decode(record);
        QStringList row;
        row.reserve(columns.size());
        for (const GridExport::GridColumn<Record> &column : columns)
            row.append(GridExport::CellText(number, decoded, column));
        return row;
    }

    const QString &path() const { return m_path; }
    qsizetype recordSize() const { return m_recordSize; }
    // How much of the file the grid holds.
    GridExport::Loaded loaded() const { return m_loaded; }
    // The whole records the file held at load, and the bytes after them.
    qint64 recordCount() const { return m_recordCount; }
    qint64 trailingBytes() const { return m_trailingBytes; }

    // The text shown in a cell: a typed one, or the record's.
    QString cell(int row, int column) const;
    // The text typed into a cell, or null.
    const QString *typedText(int row, int column) const;
    // Whether any cell of row holds a typed text; quick when none was typed.
    bool hasTypedText(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    RecordGridModel(QList<Column> columns, qsizetype recordSize, QObject *parent);

    // Starts over on the file at path: counts its whole records, creating it
    // empty when it is missing, and forgets the rows read and the texts
    // typed. False when it cannot be opened or counted; it then shows no
    // record. No records give 10 empty rows.
    bool loadFile(const QString &path);

    // The cells of record number, from its stored bytes.
    virtual QStringList rowOf(qint64 number, const QByteArray &record) const = 0;

signals:
    // Emitted while the view paints: connect with a queued connection
    // before showing a message.
    void readFailed();

private:
    void rowsUnreadable() const;

    struct Block
    {
        qint64 first = -1;
        QList<QStringList> rows;
    };

    const QStringList &storedRow(int row) const;

    QList<Column> m_columns;
    qsizetype m_recordSize;
    QStringList m_emptyRow;
    QString m_path;
    qint64 m_recordCount = 0;
    qint64 m_trailingBytes = 0;
    mutable GridExport::Loaded m_loaded = GridExport::Loaded::Complete;
    // Row -> typed text, per column; only the editable columns have any.
    QList<QHash<int, QString>> m_edits;
    // Recently read blocks, the most recent first.
    mutable QList<Block> m_blocks;
};
