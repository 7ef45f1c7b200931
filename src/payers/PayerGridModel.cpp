/*
 * Shows a payer file as a table without reading it whole. Load resets the model, counts the
 * records, notes whether a partial record trails the file, and returns the result. storedRow reads
 * rows in blocks of 64 records with one open of the file, and keeps the four blocks used most
 * recently. Typed edits are held in memory in one hash per column, keyed by row, and cell lays
 * them over the stored text. A failed block read fills the missing rows with blanks and switches
 * the state to ReadFailed, emitting readFailed only the first time.
 */
#include "payers/PayerGridModel.h"

#include "archive/ArchiveFiles.h"

#include <QFileInfo>

#include <limits>

namespace {
// Rows shown when the file has no records or could not be opened, since both leave m_recordCount
// at 0.
constexpr int kEmptyRows = 10;
// A block is a few screens of rows, read with one open of the file.
constexpr qint64 kBlockRows = 64;
// Enough blocks for the rows on screen and those just scrolled past.
constexpr qsizetype kKeptBlocks = 4;

// A column with no field shows the record number. Otherwise the text is read through the column's
// member pointer, with the province member appended when the column has one.
QString cellText(qint64 number, const TSchedaPagatore &p, const PayerExport::GridColumn &column)
{
    if (!column.field)
        return QString::number(number);
    if (!column.province)
        return p.*column.field;
    // The province follows after one blank even when it is empty; the export trims it away.
    return p.*column.field + QLatin1Char(' ') + p.*column.province;
}

QStringList recordRow(qint64 number, const TSchedaPagatore &p)
{
    // One string per entry of GridColumns, in that order, so the indexes match the model's
    // columns.
    QStringList row;
    row.reserve(PayerGridModel::ColumnCount);
    for (const PayerExport::GridColumn &column : PayerExport::GridColumns())
        row.append(cellText(number, p, column));
    return row;
}

const QStringList &emptyRow()
{
    // ColumnCount empty strings, built once and shared by every blank row.
    static const QStringList row(PayerGridModel::ColumnCount);
    return row;
}

} // namespace

PayerGridModel::PayerGridModel(QObject *parent) : QAbstractTableModel(parent) {}

PayerExport::Loaded PayerGridModel::Load(const QString &payerFilePath)
{
    // The reset brackets everything below, so views drop their indexes while the path, count,
    // edits and cache change.
    beginResetModel();
    m_path = payerFilePath;
    m_recordCount = 0;
    m_trailingBytes = 0;
    // Typed edits belong to the previous file, so every column's hash is cleared; the hashes
    // themselves stay.
    for (QHash<int, QString> &edits : m_edits)
        edits.clear();
    // Cached blocks are dropped as well, so no row of the previous file can be shown again.
    m_blocks.clear();
    PayerFile file(payerFilePath);
    qint64 count = 0;
    if (file.Open() && file.Count(&count)) {
        m_recordCount = count;
        // Measured while the file is open, so it is the file just counted.
        m_trailingBytes = QFileInfo(payerFilePath).size() % TSchedaPagatore::Size;
        m_loaded = m_trailingBytes > 0 ? PayerExport::Loaded::PartialRecord : PayerExport::Loaded::Complete;
    } else {
        // With no count, rowCount falls back to kEmptyRows blank rows.
        m_loaded = PayerExport::Loaded::NotOpened;
    }
    // Close is called on both paths, including when Open failed.
    file.Close();
    endResetModel();
    return m_loaded;
}

QString PayerGridModel::cell(int row, int column) const
{
    // An index out of range yields an empty string rather than touching the file or the cache.
    if (row < 0 || row >= rowCount() || column < 0 || column >= ColumnCount)
        return {};
    const QString *typed = typedText(row, column);
    // A typed edit wins over the stored text for the same cell.
    return typed ? *typed : storedRow(row).at(column);
}

const QString *PayerGridModel::typedText(int row, int column) const
{
    // Skips the lookup for a column with no edits.
    if (column < 0 || column >= ColumnCount || m_edits[column].isEmpty())
        return nullptr;
    const auto typed = m_edits[column].constFind(row);
    // The pointer points into m_edits, so it should be used before the next setData or Load
    // changes that hash.
    return typed != m_edits[column].cend() ? &*typed : nullptr;
}

bool PayerGridModel::hasTypedText(int row) const
{
    for (const QHash<int, QString> &typed : m_edits) {
        // True if any column holds typed text for the row.
        if (!typed.isEmpty() && typed.contains(row))
            return true;
    }
    return false;
}

int PayerGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (m_recordCount == 0)
        return kEmptyRows;
    // Capped at the largest int, because Qt rows are ints; any record past that cap is never
    // shown.
    return int(qMin<qint64>(m_recordCount, std::numeric_limits<int>::max()));
}

int PayerGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PayerGridModel::data(const QModelIndex &index, int role) const
{
    // Display and edit roles get the same text, so an editor opens on what the cell shows.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.row(), index.column());
}

bool PayerGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only columns marked editable in GridColumns accept text. The edit is kept in m_edits only;
    // nothing here writes it to the file.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_edits[index.column()].insert(index.row(), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags PayerGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A valid index always has a column below columnCount, so the lookup in GridColumns stays in
    // range.
    if (PayerExport::GridColumns().at(index.column()).editable)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant PayerGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    const PayerExport::GridColumn &column = PayerExport::GridColumns().at(section);
    if (role == Qt::DisplayRole)
        return column.header;
    // ColumnNameRole gives the column's internal name rather than its header.
    if (role == ColumnNameRole)
        return QLatin1String(column.name);
    return {};
}

const QStringList &PayerGridModel::storedRow(int row) const
{
    // Rows past the record count, such as the ten blank rows of an empty file, get the shared
    // blank row without any file access.
    if (row >= m_recordCount)
        return emptyRow();
    // The block's first row. For example, row 150 gives 150 / 64 = 2, so the block starts at 128,
    // and the row sits at offset 22.
    const qint64 first = row / kBlockRows * kBlockRows;
    for (qsizetype i = 0; i < m_blocks.size(); ++i) {
        if (m_blocks.at(i).first == first) {
            // A hit moves the block to the front, so the list stays ordered from most to least
            // recently used.
            m_blocks.move(i, 0);
            return m_blocks.first().rows.at(row - first);
        }
    }
    Block block;
    block.first = first;
    // The last block of the file may be short. With 200 records, the block at 192 holds only 8
    // rows.
    const qint64 end = qMin(first + kBlockRows, m_recordCount);
    block.rows.reserve(end - first);
    PayerFile file(m_path);
    if (file.Open()) {
        // Record numbers start at 1, so row r is record r + 1; the block at 128 reads records 129
        // to 192.
        for (qint64 number = first + 1; number <= end; ++number) {
            TSchedaPagatore p;
            // Reading stops at the first failure; the rows after it are padded below.
            if (!file.Read(number, &p))
                break;
            block.rows.append(recordRow(number, p));
        }
        file.Close();
    }
    if (block.rows.size() < end - first) {
        // Rows not read show empty, and the grid no longer passes for the whole file.
        while (block.rows.size() < end - first)
            block.rows.append(emptyRow());
        // The state changes once to ReadFailed, so readFailed is emitted only the first time.
        // const_cast is needed because storedRow is const and is reached from data().
        if (m_loaded != PayerExport::Loaded::ReadFailed) {
            m_loaded = PayerExport::Loaded::ReadFailed;
            emit const_cast<PayerGridModel *>(this)->readFailed();
        }
    }
    m_blocks.prepend(std::move(block));
    // The block used least recently goes first, keeping at most kKeptBlocks blocks.
    if (m_blocks.size() > kKeptBlocks)
        m_blocks.removeLast();
    // The reference points into m_blocks, which a later call may reorder or trim, so cell copies
    // the text at once.
    return m_blocks.first().rows.at(row - first);
}
