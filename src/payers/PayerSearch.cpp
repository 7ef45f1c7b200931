/*
 * Finds payer cards in the payer file by scanning its fixed-size records as raw bytes. Matcher
 * encodes up to ten filter texts to Windows-1252 and folds them to lower case once; each filter is
 * tied to a card field. Each filter is then looked for in the same field of every record, also
 * folded, so only records that pass are decoded. The shared scan turns passing records into list
 * lines with their record numbers and reports the bytes left after the last whole record.
 * ReadListedCard rereads one listed card to tell whether its list line still matches what was
 * shown.
 */
#include "payers/PayerSearch.h"

#include "archive/ArchiveFiles.h"
#include "archive/CardNavigation.h"
#include "archive/RecordFile.h"
#include "archive/TextRules.h"
#include "archive/Windows1252.h"
#include "payers/PayerCardRules.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

using P = TSchedaPagatore;

// Folds only ASCII A to Z, so 'ROSSI' matches 'Rossi'. Accented Windows-1252 letters stay as they
// are, so 'È' and 'è' do not match each other.
char foldedByte(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

QString column(const QString &text, int width)
{
    return TextRules::Trim(text).leftJustified(width, QLatin1Char(' '), true);
}

} // namespace

namespace PayerSearch {

// The order here gives each index of Filters its card field; FiltersOf and Matcher both rely on
// it.
const std::array<QString P::*, kFilterCount> kFilterFields = {
    &P::Cliente, &P::ComuneRes, &P::PartitaIva, &P::CodFisc, &P::Documento,
    &P::CausaleRigo1, &P::Prodotti, &P::Zona, &P::Questioni, &P::Note,
};

Filters FiltersOf(const TSchedaPagatore &typed)
{
    Filters filters;
    for (int i = 0; i < kFilterCount; ++i)
        filters[i] = typed.*kFilterFields[i];
    return filters;
}

int FilterCount(const Filters &filters)
{
    // Blanks alone do not count: a filter made only of spaces leaves the count unchanged.
    return int(std::count_if(filters.begin(), filters.end(),
                             [](const QString &f) { return !TextRules::Trim(f).isEmpty(); }));
}

Matcher::Matcher(const Filters &filters)
    : m_count(FilterCount(filters))
{
    for (int i = 0; i < kFilterCount; ++i) {
        // An empty filter never occurs, so it cannot add to the score.
        if (filters[i].isEmpty())
            continue;
        QByteArray bytes = Windows1252::encode(filters[i]);
        std::transform(bytes.begin(), bytes.end(), bytes.begin(), foldedByte);
        // Each pattern keeps its field's length-byte offset and width, so matches can read the
        // field straight from the record.
        m_patterns.append({bytes, P::placeOf(kFilterFields[i])});
    }
}

bool Matcher::matches(QByteArrayView record) const
{
    // With no filter typed, every card passes.
    if (m_count == 0)
        return true;
    int score = 0;
    // Length is at most 255, since it comes from a single length byte, so the folded field always
    // fits.
    char folded[256];
    for (const Pattern &pattern : m_patterns) {
        const char *field = record.data() + pattern.place.offset;
        // A length byte above the width, in a damaged file, reads as the whole width.
        const int length = qMin(int(static_cast<unsigned char>(field[0])), pattern.place.width);
        // A pattern longer than the stored text cannot occur in it.
        if (pattern.bytes.size() > length)
            continue;
        for (int i = 0; i < length; ++i)
            folded[i] = foldedByte(field[1 + i]);
        if (QByteArrayView(folded, length).contains(pattern.bytes))
            ++score;
    }
    // Every counted filter must occur. With filters 'ros' and 'roma', m_count is 2; a record
    // holding only 'Rossi' scores 1 and fails.
    return score >= m_count;
}

namespace {

// Scans the payer file, listing the cards that pass.
template <typename Pass, typename LineOf>
Result scan(const QString &payerFile, Pass pass, LineOf lineOf)
{
    Result result;
    RecordFile file(payerFile, P::Size);
    if (!file.Open())
        return result;
    const bool read = file.Scan([&](qint64 number, QByteArrayView bytes) {
        if (pass(bytes))
            result.lines.append({lineOf(P::decode(bytes)), number});
        return true;
    });
    file.Close();
    // A read failure drops any lines already listed.
    if (!read)
        return {Result::Failed, {}, 0};
    // These are the bytes past the last whole record: a file of three records plus 10 bytes gives
    // 10 and Incomplete.
    result.damagedBytes = QFileInfo(payerFile).size() % P::Size;
    result.outcome = result.damagedBytes ? Result::Incomplete : Result::Complete;
    return result;
}

} // namespace

Result Search(const QString &payerFile, const Filters &filters)
{
    const Matcher matcher(filters);
    return scan(payerFile, [&matcher](QByteArrayView bytes) { return matcher.matches(bytes); }, PayerListLine);
}

Result SearchToRecontact(const QString &payerFile)
{
    // "Sì" as stored: a length byte 2, then S and 0xEC, or the same with blanks about it.
    const TSchedaPagatore::Place flag = P::placeOf(&P::Ricontatta);
    return scan(
        payerFile,
        [flag](QByteArrayView bytes) {
            // Only the flag field is decoded here; scan decodes the full card just for the records
            // that pass.
            const int length = qMin(int(static_cast<unsigned char>(bytes[flag.offset])), flag.width);
            return TextRules::Trim(Windows1252::decode(bytes.data() + flag.offset + 1, length))
                == PayerCardRules::kFollowUp;
        },
        RecontactListLine);
}

Reread ReadListedCard(const QString &payerFile, qint64 record, const QString &line,
                      QString (*lineOf)(const TSchedaPagatore &), TSchedaPagatore *card)
{
    const auto loaded = CardNavigation::Load<P>(payerFile, record);
    if (loaded.outcome == CardNavigation::Outcome::Failed)
        return Reread::Failed;
    *card = loaded.record;
    // card is filled even when the line changed, so the caller gets the current card. The lines
    // are compared trimmed.
    return TextRules::Trim(lineOf(*card)) == TextRules::Trim(line) ? Reread::Same : Reread::Changed;
}

} // namespace PayerSearch

bool MatchesFilters(const PayerSearch::Filters &filters, const TSchedaPagatore &record)
{
    // Encodes the card so an in-memory card goes through the same byte matcher as the file's
    // records.
    return PayerSearch::Matcher(filters).matches(record.encode());
}

namespace {

QString listLine(const TSchedaPagatore &record, const QString &last)
{
    // Each column is trimmed, then padded or cut to its width, so the lines line up: 'Rossi' in 26
    // gives 5 letters and 21 spaces, and a longer name is cut at 26.
    return column(record.Cliente, 26) + QStringLiteral("  Tel. ") + column(record.Recapito, 15) + QStringLiteral("  ")
        + column(record.CausaleRigo1, 25) + QStringLiteral("  Prod. ") + column(record.Prodotti, 30)
        + QStringLiteral("  ") + TextRules::Trim(last);
}

} // namespace

QString PayerListLine(const TSchedaPagatore &record)
{
    return listLine(record, record.Note);
}

bool IsToRecontact(const TSchedaPagatore &record)
{
    return TextRules::Trim(record.Ricontatta) == PayerCardRules::kFollowUp;
}

QString RecontactListLine(const TSchedaPagatore &record)
{
    // The last column shows the questions where the payer list shows the notes.
    return listLine(record, record.Questioni);
}
