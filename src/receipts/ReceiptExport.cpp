/*
 * Builds the receipt export from a yearly archive. GridColumns is the single table that ties each
 * grid column to a record field, a header, whether it can be typed into, and a sheet width.
 * ReceiptGridModel shows the archive a block of 64 records at a time, keeps up to four blocks with
 * the most recently used first, and holds typed texts apart from the records. The list overload of
 * ExportReceipts writes rows already built. The model overload scans the archive once and copies
 * each stored field's Windows-1252 bytes straight into the sheet, unless a typed text replaces
 * them.
 */
#include "receipts/ReceiptExport.h"

#include "archive/ArchiveFiles.h"
#include "archive/Spreadsheet.h"
#include "archive/TextRules.h"

#include <limits>

namespace {
constexpr int kEmptyRows = 10;
constexpr int kGridColumns = 8;
// A block is a few screens of rows, read with one open of the archive.
constexpr qint64 kBlockRows = 64;
// Enough blocks for the rows on screen and those just scrolled past.
constexpr qsizetype kKeptBlocks = 4;

const QString kSheetName = QStringLiteral("Riepilogo Ricevute");

// Column 0 has no field and gets the 1-based record number, for instance '5' for record 5.
QStringList recordRow(qint64 number, const TSchedaRicevuta &r)
{
    QStringList row;
    row.reserve(kGridColumns);
    for (const ReceiptExport::GridColumn &column : ReceiptExport::GridColumns())
        row.append(column.field ? r.*column.field : QString::number(number));
    return row;
}

const QStringList &emptyRow()
{
    // Eight null strings, static so the reference that storedRow returns stays valid.
    static const QStringList row(kGridColumns);
    return row;
}

// Skips the record-number column, whose sheet width is 0, so the sheet has 7 columns.
QList<SpreadsheetColumn> sheetHeader()
{
    QList<SpreadsheetColumn> header;
    for (const ReceiptExport::GridColumn &column : ReceiptExport::GridColumns()) {
        if (column.sheetWidth > 0)
            header.append({column.header, column.sheetWidth});
    }
    return header;
}

// A grid row shorter than the column list gets empty cells for the missing ones through value().
QStringList sheetRow(const QStringList &gridRow)
{
    const QList<ReceiptExport::GridColumn> &grid = ReceiptExport::GridColumns();
    QStringList row;
    row.reserve(grid.size());
    for (qsizetype column = 0; column < grid.size(); ++column) {
        if (grid.at(column).sheetWidth > 0)
            row.append(TextRules::Trim(gridRow.value(column)));
    }
    return row;
}

// Where a field lies in a stored receipt: its length byte and its width.
struct FieldPlace
{
    qsizetype offset = 0;
    int width = 0;
};

// Found by encoding a receipt that holds only this field, filled to its
// width: its length byte is the record's first byte that is not zero. So
// the export reads the fields exactly where TSchedaRicevuta puts them.
FieldPlace placeOf(QString TSchedaRicevuta::*field)
{
    TSchedaRicevuta probe;
    probe.*field = QString(256, u'x');
    const QByteArray bytes = probe.encode();
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        if (bytes.at(at) != 0)
            return {at, static_cast<unsigned char>(bytes.at(at))};
    }
    Q_UNREACHABLE();
}

// The field's text as ShortString::read gives it, still in Windows-1252:
// no more than the width, without the bytes of 0x20 and below at both ends
// (in the code page only those bytes are such characters).
QByteArrayView storedText(QByteArrayView record, FieldPlace place)
{
    const char *field = record.data() + place.offset;
    const char *begin = field + 1;
    // For example, width 10, length byte 5 and the text ' Ab  ': begin moves past the leading
    // blank and end moves back over the two trailing ones, giving 'Ab'.
    const char *end = begin + qMin(int(static_cast<unsigned char>(field[0])), place.width);
    while (begin < end && static_cast<unsigned char>(*begin) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 0x20)
        --end;
    return QByteArrayView(begin, end - begin);
}

} // namespace

namespace ReceiptExport {

const QList<GridColumn> &GridColumns()
{
    using R = TSchedaRicevuta;
    // Only Causale (rigo 1) and the total are editable, and colNum alone has sheet width 0. The
    // list is built once, on the first call.
    static const QList<GridColumn> columns = {
        {"colNum", QStringLiteral("N."), 60, false, 0, nullptr},
        {"colNumRic", QStringLiteral("Ricevuta n."), 150, false, 200, &R::NumRic},
        {"colData", QStringLiteral("Data emissione"), 120, false, 200, &R::Data},
        {"colPagatore01", QStringLiteral("Pagatore (rigo 1)"), 300, false, 350, &R::Pagatore01},
        {"colPagatore02", QStringLiteral("Pagatore (rigo 2)"), 300, false, 350, &R::Pagatore02},
        {"colCausale01", QStringLiteral("Causale (rigo 1)"), 350, true, 350, &R::Causale01},
        {"colCausale02", QStringLiteral("Causale (rigo 2)"), 350, false, 350, &R::Causale02},
        {"colIntero", QStringLiteral("Totale: \u20AC"), 180, true, 200, &R::Intero},
    };
    return columns;
}

} // namespace ReceiptExport

ReceiptGridModel::ReceiptGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void ReceiptGridModel::Load(const QString &archivePath)
{
    // The reset brackets everything, so views drop their rows before the typed texts and blocks
    // are cleared.
    beginResetModel();
    m_archivePath = archivePath;
    m_recordCount = 0;
    for (QHash<int, QString> &edits : m_edits)
        edits.clear();
    m_blocks.clear();
    ReceiptArchive archive(archivePath);
    qint64 count = 0;
    // An archive that fails to open or to count leaves m_recordCount at 0, which shows as the 10
    // empty rows; Close is called either way.
    if (archive.Open() && archive.Count(&count))
        m_recordCount = count;
    archive.Close();
    endResetModel();
}

QString ReceiptGridModel::cell(int row, int column) const
{
    // Cells out of range give an empty string without touching the archive.
    if (row < 0 || row >= rowCount() || column < 0 || column >= kGridColumns)
        return {};
    const QString *typed = typedText(row, column);
    // A typed empty string still wins and shows the cell empty.
    return typed ? *typed : storedRow(row).at(column);
}

const QString *ReceiptGridModel::typedText(int row, int column) const
{
    // The isEmpty test spares unedited columns a hash lookup. The pointer aims into m_edits, so
    // use it before the next setData or Load.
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
    // An archive with more records than an int can hold shows only the first
    // std::numeric_limits<int>::max() rows.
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
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Edits are keyed by row, and a second edit of a cell replaces the first.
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
    // For example, row 130 gives first 128, the third block, and offset 2 within it.
    const qint64 first = row / kBlockRows * kBlockRows;
    for (qsizetype i = 0; i < m_blocks.size(); ++i) {
        if (m_blocks.at(i).first == first) {
            // A hit moves the block to the front, so the block dropped later is the one used
            // longest ago.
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
        // Record numbers are 1-based: rows 128 to 191 read records 129 to 192, or only up to
        // m_recordCount in the last block.
        for (qint64 number = first + 1; number <= end; ++number) {
            TSchedaRicevuta r;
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
    if (m_blocks.size() > kKeptBlocks)
        m_blocks.removeLast();
    return m_blocks.first().rows.at(row - first);
}

QList<QStringList> LoadReceiptGrid(const QString &archivePath)
{
    // A temporary model reads each row through the same block cache, so an empty archive gives 10
    // rows of empty strings.
    ReceiptGridModel grid;
    grid.Load(archivePath);
    QList<QStringList> rows;
    rows.reserve(grid.rowCount());
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < kGridColumns; ++column)
            cells.append(grid.cell(row, column));
        rows.append(cells);
    }
    return rows;
}

bool ExportReceipts(const QString &xlsPath, const QList<QStringList> &gridRows, QString *error)
{
    QList<QStringList> rows;
    rows.reserve(gridRows.size());
    for (const QStringList &gridRow : gridRows)
        rows.append(sheetRow(gridRow));
    return WriteSpreadsheetFile(xlsPath, kSheetName, sheetHeader(), rows, error);
}

bool ExportReceipts(const QString &xlsPath, const ReceiptGridModel &grid, QString *error)
{
    const QList<ReceiptExport::GridColumn> &columns = ReceiptExport::GridColumns();
    // The field places are found once per run of the program. Index 0 keeps a default place and is
    // never read, because its sheet width is 0.
    static const QList<FieldPlace> places = [&columns] {
        QList<FieldPlace> found;
        for (const ReceiptExport::GridColumn &column : columns)
            found.append(column.field ? placeOf(column.field) : FieldPlace());
        return found;
    }();

    SpreadsheetWriter writer(xlsPath);
    const int rows = grid.rowCount();
    int row = 0;
    // The stored texts go from the record to the file without being decoded
    // (both are Windows-1252): a year of receipts is written in about the
    // time it takes to read it.
    const auto writeRow = [&](QByteArrayView record) {
        writer.StartRow();
        for (int column = 0; column < columns.size(); ++column) {
            if (columns.at(column).sheetWidth == 0)
                continue;
            if (const QString *typed = grid.typedText(row, column))
                writer.AddCell(TextRules::Trim(*typed));
            else if (!record.isNull())
                writer.AddEncodedCell(storedText(record, places.at(column)));
            else
                writer.AddCell(QStringView());
        }
        ++row;
        return writer.EndRow();
    };

    bool written = writer.Begin(kSheetName, sheetHeader());
    QString readError;
    if (written && grid.recordCount() > 0) {
        RecordFile archive(grid.archivePath(), TSchedaRicevuta::Size);
        const bool read = archive.Open() && archive.Scan([&](qint64, QByteArrayView record) {
            // Records beyond the grid's rows, such as ones added after Load, are not written.
            if (row >= rows)
                return false;
            // The first row the writer refuses stops the scan.
            written = writeRow(record);
            return written;
        });
        if (!read) {
            readError = archive.errorString();
            written = false;
        }
    }
    // Rows without a record (the 10 of an empty archive) hold only what was typed.
    while (written && row < rows)
        written = writeRow(QByteArrayView());
    // Finish runs only when every row was written. When both fail, the read error is the one
    // reported.
    written = written && writer.Finish();
    if (!written && error)
        *error = readError.isEmpty() ? writer.errorString() : readError;
    return written;
}
