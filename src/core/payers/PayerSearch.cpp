/*
 * Searches the payer file one record at a time. The ten filters are compiled once into a Matcher
 * that works on the raw record bytes, and only passing records are decoded to build their list
 * line. The follow-up search tests a single field straight from the bytes. Both searches go
 * through scan, which reports an unfinished read as a failure with no lines.
 */
#include "core/payers/PayerSearch.h"

#include "core/archive/ArchiveFiles.h"
#include "core/base/TextRules.h"
#include "core/base/Windows1252.h"
#include "core/payers/PayerCardRules.h"

#include <algorithm>

namespace {

using P = TSchedaPagatore;

QString column(const QString &text, int width)
{
    return TextRules::Column(text, width);
}

} // namespace

namespace PayerSearch {

// Same order as Filters: entry i of a Filters array is searched in field kFilterFields[i].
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
    return int(std::count_if(filters.begin(), filters.end(),
                             [](const QString &f) { return !TextRules::Trim(f).isEmpty(); }));
}

Matcher::Matcher(const Filters &filters)
{
    // Each filter is paired with the byte place of its field, so matching works on the stored
    // bytes without decoding.
    for (int i = 0; i < kFilterCount; ++i)
        m_fields.add(filters[i], P::placeOf(kFilterFields[i]));
}

namespace {

// Scans the payer file, listing the cards that pass.
template <typename Pass, typename LineOf>
Result scan(const QString &payerFile, Pass pass, LineOf lineOf)
{
    Result result = ScanForList(payerFile, P::Size, [&](qint64 number, QByteArrayView bytes, QList<Line> &lines) {
        if (pass(bytes))
            lines.append({lineOf(P::decode(bytes)), number});
    });
    // Interrupted becomes Failed here and the lines gathered so far are dropped, so callers never
    // receive a partial list.
    if (result.outcome == Result::Interrupted) {
        result.outcome = Result::Failed;
        result.lines.clear();
    }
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
            // The stored length byte is capped at the field width, so a damaged byte cannot make
            // the read run past the field.
            const int length = qMin(int(static_cast<unsigned char>(bytes[flag.offset])), flag.width);
            // Decoded and trimmed before comparing, so this byte-level test agrees with
            // IsToRecontact on a decoded card.
            return TextRules::Trim(Windows1252::decode(bytes.data() + flag.offset + 1, length))
                == PayerCardRules::kFollowUp;
        },
        RecontactListLine);
}

Reread ReadListedCard(const QString &payerFile, qint64 record, const QString &line,
                      QString (*lineOf)(const TSchedaPagatore &), TSchedaPagatore *card)
{
    return ReadListedRecord(payerFile, record, line, lineOf, card);
}

} // namespace PayerSearch

bool MatchesFilters(const PayerSearch::Filters &filters, const TSchedaPagatore &record)
{
    // Encodes the card and compiles the filters for a single test. Whole-file scans build one
    // Matcher instead.
    return PayerSearch::Matcher(filters).matches(record.encode());
}

namespace {

QString listLine(const TSchedaPagatore &record, const QString &last)
{
    // Fixed widths of 26, 15, 25 and 30 for the first four texts; the last text is only trimmed,
    // so line lengths vary.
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
    return listLine(record, record.Questioni);
}
