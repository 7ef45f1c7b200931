/*
 * Implements the receipt grid model. Load counts the archive's records and clears typed texts and
 * cached blocks inside a model reset. data and cell give the typed text when there is one, and
 * otherwise the stored row. storedRow reads 64 records per open of the archive and keeps four
 * blocks ordered by last use, so scrolling back over recent rows needs no file access. setData
 * accepts text only in the columns that GridColumns marks editable, and never touches the archive.
 */
#include "receipts/ReceiptGridModel.h"

#include "archive/ArchiveFiles.h"

namespace {
constexpr int kEmptyRows = 10;
constexpr int kGridColumns = 8;
// A block is a few screens of rows, read with one open of the archive.
constexpr qint64 kBlockRows = 64;
// Enough blocks for the rows on screen and those just scrolled past.
constexpr qsizetype kKeptBlocks = 4;

QStringList recordRow(qint64 number, const TSchedaRicevuta &r)
{
    QStringList row;
    row.reserve(kGridColumns);
    // The cells follow the order of GridColumns; the record-number column gets the number as text.
    for (const ReceiptExport::GridColumn &column : ReceiptExport::GridColumns())
        row.append(column.field ? r.*column.field : QString::number(number));
    return row;
}

const QStringList &emptyRow()
{
    // Static, so references to it outlive any call.
    static const QStringList row(kGridColumns);
    return row;
}

} // namespace

ReceiptGridModel::ReceiptGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void ReceiptGridModel::Load(const QString &archivePath)
{
    beginResetModel();
    m_archivePath = archivePath;
    m_recordCount = 0;
    for (QHash<int, QString> &edits : m_edits)
        edits.clear();
    m_blocks.clear();
    ReceiptArchive archive(archivePath);
    qint64 count = 0;
    // A failed open or count leaves 0 records, and so 10 empty rows; Close is called either way.
    if (archive.Open() && archive.Count(&count))
        m_recordCount = count;
    archive.Close();
    endResetModel();
}

QString ReceiptGridModel::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= kGridColumns)
        return {};
    const QString *typed = typedText(row, column);
    // Only cells without typed text reach storedRow, and so the file.
    return typed ? *typed : storedRow(row).at(column);
}

const QString *ReceiptGridModel::typedText(int row, int column) const
{
    // Skipping empty hashes keeps the lookup quick for unedited columns.
    if (column < 0 || column >= kGridColumns || m_edits[column].isEmpty())
        return nullptr;
    const auto typed = m_edits[column].constFind(row);
    return typed != m_edits[column].cend() ? &*typed : nullptr;
}

int ReceiptGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (m_recordCount == 0)
        return kEmptyRows;
    // Clamped because views count rows in int.
    return int(qMin<qint64>(m_recordCount, std::numeric_limits<int>::max()));
}

int ReceiptGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kGridColumns;
}

QVariant ReceiptGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.row(), index.column());
}

bool ReceiptGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Checking flags keeps typed texts out of the read-only columns.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_edits[index.column()].insert(index.row(), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ReceiptGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (ReceiptExport::GridColumns().at(index.column()).editable)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant ReceiptGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kGridColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    const ReceiptExport::GridColumn &column = ReceiptExport::GridColumns().at(section);
    if (role == Qt::DisplayRole)
        return column.header;
    if (role == ColumnNameRole)
        return QLatin1String(column.name);
    return {};
}

const QStringList &ReceiptGridModel::storedRow(int row) const
{
    if (row >= m_recordCount)
        return emptyRow();
    // Rows 0 to 63 share block 0, rows 64 to 127 share block 64, and so on.
    const qint64 first = row / kBlockRows * kBlockRows;
    for (qsizetype i = 0; i < m_blocks.size(); ++i) {
        if (m_blocks.at(i).first == first) {
            m_blocks.move(i, 0);
            return m_blocks.first().rows.at(row - first);
        }
    }
    Block block;
    block.first = first;
    const qint64 end = qMin(first + kBlockRows, m_recordCount);
    block.rows.reserve(end - first);
    ReceiptArchive archive(m_archivePath);
    if (archive.Open()) {
        for (qint64 number = first + 1; number <= end; ++number) {
            TSchedaRicevuta r;
            // A failed read ends the block, and the loop below pads the remaining rows with empty
            // ones.
            if (!archive.Read(number, &r))
                break;
            block.rows.append(recordRow(number, r));
        }
        archive.Close();
    }
    // Records that could not be read show empty, as in a grid loaded up to a failure.
    while (block.rows.size() < end - first)
        block.rows.append(emptyRow());
    m_blocks.prepend(std::move(block));
    // A fifth block pushes out the one used longest ago.
    if (m_blocks.size() > kKeptBlocks)
        m_blocks.removeLast();
    // The reference is valid until a later miss reorders or trims m_blocks.
    return m_blocks.first().rows.at(row - first);
}
