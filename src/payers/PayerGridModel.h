#pragma once

#include "payers/PayerExport.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The grid of the payer export window over the payer file, one row per
// card, without holding the file in memory: the rows on screen are read a
// block of records at a time when the view asks for them, and a few blocks
// are kept. Texts typed into the editable columns are kept here, never
// written to the file, and replace the stored text in the grid and in the
// export.
//
// The file is opened for each block and closed again. A block that cannot
// be read shows empty, turns loaded() into ReadFailed and emits readFailed
// once, so the grid is never taken for the whole file.
class PayerGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The column name ("colNum", ...) comes back from headerData in this role.
    static constexpr int ColumnNameRole = Qt::UserRole;
    static constexpr int ColumnCount = 26;

    explicit PayerGridModel(QObject *parent = nullptr);

    // Counts the cards of the file, creating it empty when it is missing,
    // and forgets the typed texts. No cards give 10 empty rows.
    PayerExport::Loaded Load(const QString &payerFilePath);

    PayerExport::Loaded loaded() const { return m_loaded; }
    const QString &payerFilePath() const { return m_path; }
    // The whole records the file held at Load, and the bytes after them.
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

signals:
    // Emitted while the view paints: connect with a queued connection
    // before showing a message.
    void readFailed();

private:
    struct Block
    {
        qint64 first = -1;
        QList<QStringList> rows;
    };

    const QStringList &storedRow(int row) const;

    QString m_path;
    qint64 m_recordCount = 0;
    qint64 m_trailingBytes = 0;
    mutable PayerExport::Loaded m_loaded = PayerExport::Loaded::Complete;
    // Row -> typed text, per column; only the editable columns have any.
    std::array<QHash<int, QString>, ColumnCount> m_edits;
    // Recently read blocks, the most recent first.
    mutable QList<Block> m_blocks;
};
