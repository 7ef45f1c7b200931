/*
 * Serves the grid from the record file: loadFile counts the whole records and resets the model,
 * then data() asks cell(), which prefers a typed text and otherwise calls storedRow. storedRow
 * reads records lazily in blocks of kBlockRows, opening the file once per block, and keeps the
 * kKeptBlocks most recently used. Typed texts live in one hash per column, keyed by row, and never
 * reach the file. A block that cannot be read whole shows empty rows and marks the load
 * ReadFailed.
 */
#include "core/archive/RecordGridModel.h"

#include "core/archive/RecordFile.h"

#include <QFileInfo>

#include <limits>

namespace {
// rowCount gives this many rows when the file holds no record; storedRow answers them with
// m_emptyRow, since every row is at or past m_recordCount.
constexpr int kEmptyRows = 10;
// A block is a few screens of rows, read with one open of the file.
constexpr qint64 kBlockRows = 64;
// Enough blocks for the rows on screen and those just scrolled past.
constexpr qsizetype kKeptBlocks = 4;
} // namespace

RecordGridModel::RecordGridModel(QList<Column> columns, qsizetype recordSize, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
    , m_recordSize(recordSize)
    , m_emptyRow(m_columns.size())
    , m_edits(m_columns.size())
{
}

bool RecordGridModel::loadFile(const QString &path)
{
    beginResetModel();
    m_path = path;
    m_recordCount = 0;
    m_trailingBytes = 0;
    for (QHash<int, QString> &edits : m_edits)
        edits.clear();
    // The cached blocks belong to the previous path; left in place, storedRow would serve rows of
    // the old file.
    m_blocks.clear();
    RecordFile file(path, m_recordSize);
    qint64 count = 0;
    // Open creates a missing file empty, so a missing path counts 0 records and loads as Complete.
    const bool counted = file.Open() && file.Count(&count);
    if (counted) {
        m_recordCount = count;
        // Measured while the file is open, so it is the file just counted.
        m_trailingBytes = QFileInfo(path).size() % m_recordSize;
    }
    file.Close();
    // For example, with a record size of 100 and a file of 1050 bytes, the count is 10 and the
    // trailing bytes are 50, so the load is PartialRecord.
    if (!counted)
        m_loaded = GridExport::Loaded::NotOpened;
    else
        m_loaded = m_trailingBytes > 0 ? GridExport::Loaded::PartialRecord : GridExport::Loaded::Complete;
    endResetModel();
    return counted;
}

QString RecordGridModel::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns.size())
        return {};
    const QString *typed = typedText(row, column);
    // storedRow may open and read the file, so a typed text also saves a read.
    return typed ? *typed : storedRow(row).at(column);
}

const QString *RecordGridModel::typedText(int row, int column) const
{
    // The isEmpty test skips the lookup for columns nobody typed into, which includes every column
    // that is not editable.
    if (column < 0 || column >= m_columns.size() || m_edits[column].isEmpty())
        return nullptr;
    const auto typed = m_edits[column].constFind(row);
    return typed != m_edits[column].cend() ? &*typed : nullptr;
}

bool RecordGridModel::hasTypedText(int row) const
{
    for (const QHash<int, QString> &typed : m_edits) {
        if (!typed.isEmpty() && typed.contains(row))
            return true;
    }
    return false;
}

int RecordGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (m_recordCount == 0)
        return kEmptyRows;
    // Views count rows in int, so records past INT_MAX cannot be reached.
    return int(qMin<qint64>(m_recordCount, std::numeric_limits<int>::max()));
}

int RecordGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.row(), index.column());
}

bool RecordGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The text stays in memory until the next loadFile and replaces the stored one in cell().
    m_edits[index.column()].insert(index.row(), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags RecordGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (m_columns.at(index.column()).editable)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant RecordGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Column &column = m_columns.at(section);
    if (role == Qt::DisplayRole)
        return column.header;
    if (role == ColumnNameRole)
        return QLatin1String(column.name);
    return {};
}

const QStringList &RecordGridModel::storedRow(int row) const
{
    if (row >= m_recordCount)
        return m_emptyRow;
    // Rows count from 0 and records from 1. For example, row 130 lies in the block with first 128,
    // which holds records 129 to 192, at index 2.
    const qint64 first = row / kBlockRows * kBlockRows;
    for (qsizetype i = 0; i < m_blocks.size(); ++i) {
        if (m_blocks.at(i).first == first) {
            // Moving a hit to the front keeps the list most recent first, so removeLast always
            // drops the least recently used block.
            m_blocks.move(i, 0);
            return m_blocks.first().rows.at(row - first);
        }
    }
    Block block;
    block.first = first;
    // The last block stops at the record count: with 150 records, the block at 128 holds 22 rows.
    const qint64 end = qMin(first + kBlockRows, m_recordCount);
    block.rows.reserve(end - first);
    RecordFile file(m_path, m_recordSize);
    if (file.Open()) {
        QByteArray record;
        for (qint64 number = first + 1; number <= end; ++number) {
            if (!file.Read(number, &record))
                break;
            block.rows.append(rowOf(number, record));
        }
        file.Close();
    }
    if (block.rows.size() < end - first) {
        // Records that could not be read show empty.
        while (block.rows.size() < end - first)
            block.rows.append(m_emptyRow);
        rowsUnreadable();
    }
    m_blocks.prepend(std::move(block));
    if (m_blocks.size() > kKeptBlocks)
        m_blocks.removeLast();
    return m_blocks.first().rows.at(row - first);
}

void RecordGridModel::rowsUnreadable() const
{
    // Once ReadFailed, m_loaded stays so until loadFile resets it, so readFailed is emitted at
    // most once per load. The const_cast is needed because storedRow runs from the const data().
    if (m_loaded != GridExport::Loaded::ReadFailed) {
        m_loaded = GridExport::Loaded::ReadFailed;
        emit const_cast<RecordGridModel *>(this)->readFailed();
    }
}
