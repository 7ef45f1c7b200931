/*
 * Builds the payer spreadsheet. GridColumns describes each grid column, its sheet width and the
 * card fields behind it; cached tables derived from it place each field in a stored record and
 * pick the columns the sheet gets. LoadPayerGrid copies a loaded grid into plain rows, and the
 * first ExportPayers writes such rows whole. The second ExportPayers streams from the grid itself,
 * passing stored Windows-1252 bytes to the writer undecoded, and falls back to writing cell by
 * cell for a row with typed text or without a record.
 */
#include "core/payers/PayerExport.h"

#include "core/payers/PayerGridModel.h"

#include "core/archive/GridExport.h"
#include "core/archive/RecordFile.h"
#include "core/archive/ShortString.h"
#include "core/archive/Spreadsheet.h"
#include "core/base/TextRules.h"

#include <algorithm>
#include <vector>

namespace {

const QString kSheetName = QStringLiteral("Riepilogo Pagatori");

// Where a field lies in a stored card; offset -1 for a column without one.
FieldPlace placeOf(QString TSchedaPagatore::*field)
{
    // Reached with a null pointer for the number column, which stores nothing.
    return field ? TSchedaPagatore::placeOf(field) : FieldPlace{-1, 0};
}

struct ColumnPlaces
{
    // The town, or the only field, of a column.
    FieldPlace field;
    // The province written after the town; offset -1 when the column has none.
    FieldPlace province;
};

const QList<ColumnPlaces> &columnPlaces()
{
    // Computed once, one entry per GridColumns entry in the same order, so it is indexed by grid
    // column.
    static const QList<ColumnPlaces> places = [] {
        QList<ColumnPlaces> found;
        for (const PayerExport::GridColumn &column : PayerExport::GridColumns())
            found.append({placeOf(column.field), placeOf(column.province)});
        return found;
    }();
    return places;
}

// The grid columns that go to the sheet, in order.
const QList<int> &exportedColumns()
{
    static const QList<int> exported = [] {
        QList<int> found;
        const QList<PayerExport::GridColumn> &columns = PayerExport::GridColumns();
        for (int column = 0; column < columns.size(); ++column) {
            // A zero sheet width keeps a column off the sheet; in GridColumns only the number
            // column has 0.
            if (columns.at(column).sheetWidth > 0)
                found.append(column);
        }
        return found;
    }();
    return exported;
}

// Whether the writer may read ahead of every exported text without leaving
// its record: true while no exported field lies at the record's very end.
bool wideReadable()
{
    // Computed once. A field at offset o of width w is read up to o + 1 + w + kReadAhead - 1; if
    // that passes Size for any field, every row takes the slower cell-by-cell path.
    static const bool readable = [] {
        for (const ColumnPlaces &place : columnPlaces()) {
            // Both parts of a joined column are tested; a part with offset -1 is skipped.
            for (const FieldPlace &part : {place.field, place.province}) {
                if (part.offset >= 0
                    && part.offset + 1 + part.width + SpreadsheetWriter::kReadAhead - 1 > TSchedaPagatore::Size)
                    return false;
            }
        }
        return true;
    }();
    return readable;
}

} // namespace

namespace PayerExport {

const QList<GridColumn> &GridColumns()
{
    using P = TSchedaPagatore;
    // The position of an entry here is the column number used by columnPlaces, exportedColumns and
    // storedCell. Only the two town columns have a province pointer and so become joined cells.
    static const QList<GridColumn> columns = {
        {"colNum", QStringLiteral("N."), 60, false, {}, 0, nullptr, nullptr},
        {"colCliente", QStringLiteral("Cognome e nome Pagatore"), 250, false,
         QStringLiteral("Cognome e nome Pagatore"), 250, &P::Cliente, nullptr},
        {"colEstremi", QStringLiteral("Dati identificativi"), 300, false, QStringLiteral("Dati identificativi"), 300,
         &P::Estremi, nullptr},
        {"colDataNasc", QStringLiteral("Data di nascita"), 120, false, QStringLiteral("Data di nascita"), 200,
         &P::DataNasc, nullptr},
        {"colComuneNasc", QStringLiteral("Comune / Stato estero di nascita"), 250, false,
         QStringLiteral("Comune di nascita"), 250, &P::ComuneNasc, &P::ProvNasc},
        {"colRecapito", QStringLiteral("Recapito preferenziale"), 200, false, QStringLiteral("Recapito preferenziale"),
         250, &P::Recapito, nullptr},
        {"colIndirizzoRes", QStringLiteral("Indirizzo di residenza"), 250, false,
         QStringLiteral("Indirizzo di residenza"), 300, &P::IndirizzoRes, nullptr},
        {"colComuneRes", QStringLiteral("Comune di residenza"), 250, true, QStringLiteral("Comune di residenza"), 250,
         &P::ComuneRes, &P::ProvRes},
        {"colTelCasa", QStringLiteral("Tel. casa"), 200, false, QStringLiteral("Tel. casa"), 250, &P::TelCasa, nullptr},
        {"colTelUff", QStringLiteral("Tel. ufficio"), 200, false, QStringLiteral("Tel. ufficio"), 250, &P::TelUff,
         nullptr},
        {"colTelCel", QStringLiteral("Tel. cellulare"), 200, false, QStringLiteral("Tel. cellulare"), 250, &P::TelCel,
         nullptr},
        {"colFax", QStringLiteral("Fax"), 200, false, QStringLiteral("Fax"), 250, &P::Fax, nullptr},
        {"colEmail", QStringLiteral("E-mail"), 250, false, QStringLiteral("E-mail"), 250, &P::Email, nullptr},
        {"colCodFisc", QStringLiteral("Codice fiscale"), 150, false, QStringLiteral("Codice fiscale"), 250,
         &P::CodFisc, nullptr},
        {"colPartitaIva", QStringLiteral("Partita IVA"), 150, true, QStringLiteral("Partita IVA"), 250,
         &P::PartitaIva, nullptr},
        {"colCarta", QStringLiteral("Carta di credito n."), 250, false, QStringLiteral("Carta di credito n."), 300,
         &P::Carta, nullptr},
        {"colScadeCarta", QStringLiteral("Scadenza"), 160, true, QStringLiteral("Scadenza"), 150, &P::ScadeCarta,
         nullptr},
        {"colIban", QStringLiteral("IBAN"), 250, true, QStringLiteral("IBAN"), 300, &P::Iban, nullptr},
        {"colDocumento", QStringLiteral("Estremi documento"), 280, true, QStringLiteral("Estremi documento"), 280,
         &P::Documento, nullptr},
        {"colOccupazione", QStringLiteral("Causale pagamento (rigo 1)"), 250, true,
         QStringLiteral("Causale pagamento (rigo 1)"), 250, &P::CausaleRigo1, nullptr},
        {"colCivile", QStringLiteral("Causale pagamento (rigo 2)"), 250, false,
         QStringLiteral("Causale pagamento (rigo 2)"), 250, &P::CausaleRigo2, nullptr},
        {"colTitoli", QStringLiteral("Titoli e qualifiche"), 280, true, QStringLiteral("Titoli e qualifiche"), 280,
         &P::Titoli, nullptr},
        {"colProdotti", QStringLiteral("Prodotti e servizi di interesse"), 300, false,
         QStringLiteral("Prodotti e servizi di interesse"), 300, &P::Prodotti, nullptr},
        {"colZona", QStringLiteral("Zona di appartenenza"), 250, false, QStringLiteral("Zona di appartenenza"), 250,
         &P::Zona, nullptr},
        {"colQuestioni", QStringLiteral("Questioni in sospeso"), 300, true, QStringLiteral("Questioni in sospeso"),
         300, &P::Questioni, nullptr},
        {"colNote", QStringLiteral("Note"), 350, false, QStringLiteral("Note"), 300, &P::Note, nullptr},
    };
    return columns;
}

} // namespace PayerExport

QList<QStringList> LoadPayerGrid(const QString &payerFilePath, PayerExport::Loaded *loaded)
{
    // Load's outcome is not checked here; it reaches the caller through loaded.
    PayerGridModel grid;
    grid.Load(payerFilePath);
    QList<QStringList> rows;
    rows.reserve(grid.rowCount());
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        cells.reserve(PayerGridModel::ColumnCount);
        // Every grid column is copied, the number column too.
        for (int column = 0; column < PayerGridModel::ColumnCount; ++column)
            cells.append(grid.cell(row, column));
        rows.append(cells);
    }
    // loaded may be null when the caller has no use for the load state.
    if (loaded)
        *loaded = grid.loaded();
    return rows;
}

bool ExportPayers(const QString &xlsPath, const QList<QStringList> &gridRows, QString *error)
{
    QList<QStringList> rows;
    rows.reserve(gridRows.size());
    for (const QStringList &gridRow : gridRows)
        rows.append(GridExport::SheetRow(PayerExport::GridColumns(), gridRow));
    return WriteSpreadsheetFile(xlsPath, kSheetName, GridExport::SheetHeader(PayerExport::GridColumns()), rows, error);
}

PayerExport::Outcome ExportPayers(const QString &xlsPath, const PayerGridModel &grid, QString *error)
{
    using PayerExport::Outcome;
    // A partial card at the end is not a card: the whole ones go out.
    if (grid.loaded() != PayerExport::Loaded::Complete && grid.loaded() != PayerExport::Loaded::PartialRecord) {
        // error may be null.
        if (error)
            *error = QStringLiteral("The grid does not hold the whole payer file");
        // Any other load state stops the export before the writer is started.
        return Outcome::GridIncomplete;
    }
    const QList<PayerExport::GridColumn> &columns = PayerExport::GridColumns();
    const QList<ColumnPlaces> &places = columnPlaces();
    const QList<int> &sheetColumns = exportedColumns();
    const bool wide = wideReadable();

    // A town and its province make one cell: two stored texts and a blank.
    // Each such column has its own room, as a whole row is gathered before
    // it is written, with the bytes the writer may read past the text.
    constexpr qsizetype kJoinedRoom = 2 * 256 + 1 + SpreadsheetWriter::kReadAhead;
    // Allocated once per export and reused for every row; a row's cells are written before the
    // next row overwrites the slots.
    std::vector<char> joinedRoom(size_t(columns.size() * kJoinedRoom));
    const auto storedCell = [&](QByteArrayView record, int column) {
        const ColumnPlaces &place = places.at(column);
        // A column without a province gets a view into the record itself, valid only while the
        // record is.
        if (place.province.offset < 0)
            return ShortString::trimmedBytes(record, place.field);
        // Both parts are trimmed already, so the blank stays only between two texts.
        const QByteArrayView town = ShortString::trimmedBytes(record, place.field);
        const QByteArrayView province = ShortString::trimmedBytes(record, place.province);
        char *const joined = joinedRoom.data() + column * kJoinedRoom;
        // Example: town "Roma" and province "RM" give "Roma RM"; an empty province leaves just
        // "Roma", and an empty town just "RM".
        char *end = std::copy(town.begin(), town.end(), joined);
        if (!town.isEmpty() && !province.isEmpty())
            *end++ = ' ';
        end = std::copy(province.begin(), province.end(), end);
        return QByteArrayView(joined, end - joined);
    };
    // Sized for every grid column, though only the first sheetColumns.size() entries are filled,
    // in sheet order.
    QByteArrayView cells[PayerGridModel::ColumnCount];
    // The stored texts go from the record to the file without being decoded
    // (both are Windows-1252): the file is written in about the time it
    // takes to read it.
    const auto writeRow = [&](SpreadsheetWriter &writer, int row, QByteArrayView record) {
        // The fast path needs every exported field readable with the writer's read-ahead, a record
        // to read and no text typed into the row.
        if (wide && !record.isNull() && !grid.hasTypedText(row)) {
            // The usual row: nothing typed, so it goes out whole.
            for (qsizetype i = 0; i < sheetColumns.size(); ++i)
                cells[i] = storedCell(record, sheetColumns.at(i));
            // One call passes all cells; cells[i] belongs to the i-th sheet column, not to grid
            // column i.
            return writer.AddEncodedRow(cells, sheetColumns.size());
        }
        // Each cell comes from typed text, from nothing when the row has no record, or from the
        // stored bytes.
        writer.StartRow();
        for (const int column : sheetColumns) {
            // Typed text wins over the stored field and is trimmed, as the stored texts are.
            if (const QString *typed = grid.typedText(row, column))
                writer.AddCell(TextRules::Trim(*typed));
            else if (record.isNull())
                writer.AddCell(QStringView());
            else
                writer.AddEncodedCell(storedCell(record, column));
        }
        return writer.EndRow();
    };
    // The header comes from the same column list as the cells, so titles and cells line up.
    return GridExport::Stream(xlsPath, grid, kSheetName, GridExport::SheetHeader(PayerExport::GridColumns()), writeRow, error);
}
