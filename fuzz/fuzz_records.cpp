// The record files: decoding any bytes as a receipt or a payer card, the
// encode/decode round trip, the byte-level filters, and the scans of a whole
// file (record by record, the receipt and payer searches, the income summary).
//
// The first byte picks what the rest of the input is:
//   0  the stored bytes of a receipt
//   1  the stored bytes of a payer card
//   2  typed texts for every field of a receipt and of a payer card
//   3  filters, a summary period and a record size, then a whole file

#include "FuzzSupport.h"

#include "core/archive/FieldMatch.h"
#include "core/archive/RecordFile.h"
#include "core/archive/ShortString.h"
#include "core/archive/TSchedaPagatore.h"
#include "core/archive/TSchedaRicevuta.h"
#include "core/base/Formats.h"
#include "core/base/TextRules.h"
#include "core/base/Windows1252.h"
#include "core/payers/PayerSearch.h"
#include "core/receipts/ReceiptSearch.h"
#include "core/summary/SummaryRules.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace {

using R = TSchedaRicevuta;
using P = TSchedaPagatore;

const std::array<QString R::*, 15> kReceiptFields = {
    &R::NumRic,      &R::Data,        &R::Importo,     &R::Cents,       &R::ImpLettere,
    &R::CentLettere, &R::Intero,      &R::Ricevente01, &R::Ricevente02, &R::Ricevente03,
    &R::Ricevente04, &R::Pagatore01,  &R::Pagatore02,  &R::Causale01,   &R::Causale02,
};

const std::array<QString P::*, 36> kPayerFields = {
    &P::Cliente,    &P::DataNasc,     &P::ComuneNasc,   &P::ProvNasc,  &P::Sesso,     &P::Recapito,
    &P::IndirizzoRes, &P::ProvRes,    &P::ComuneRes,    &P::CapRes,    &P::Estremi,   &P::TelCasa,
    &P::TelUff,     &P::TelCel,       &P::Fax,          &P::Email,     &P::CodFisc,   &P::Carta,
    &P::ScadeCarta, &P::PartitaIva,   &P::Iban,         &P::Documento, &P::CausaleRigo1, &P::CausaleRigo2,
    &P::Titoli,     &P::Prodotti,     &P::Zona,         &P::Questioni, &P::Note,      &P::Ricontatta,
    &P::File01,     &P::File02,       &P::File03,       &P::Desc01,    &P::Desc02,    &P::Desc03,
};

// The bytes a field's length byte covers, decoded but not trimmed: what the
// filters search.
QString storedText(QByteArrayView record, FieldPlace place)
{
    const int length = qMin(int(static_cast<unsigned char>(record[place.offset])), place.width);
    return Windows1252::decode(record.data() + place.offset + 1, length);
}

// What a typed text becomes once stored and read back: trimmed, in the code
// page, cut to the width, trimmed again.
QString storedForm(const QString &typed, int width)
{
    return TextRules::Trim(Windows1252::decode(Windows1252::encode(TextRules::Trim(typed)).left(width)));
}

// The filter rule worked out on decoded text, to hold the byte-level
// matcher to: a filter counts when it holds text once trimmed and scores
// when, as typed and A-Z folded, it occurs in its field.
struct Filter
{
    QString typed;
    FieldPlace place;
};

bool passesFilters(const std::vector<Filter> &filters, QByteArrayView record)
{
    int count = 0;
    int score = 0;
    for (const Filter &filter : filters) {
        if (!TextRules::Trim(filter.typed).isEmpty())
            ++count;
        if (filter.typed.isEmpty())
            continue;
        const QString wanted = TextRules::LowerCase(Windows1252::decode(Windows1252::encode(filter.typed)));
        if (TextRules::LowerCase(storedText(record, filter.place)).contains(wanted))
            ++score;
    }
    return score >= count;
}

template <typename Record, std::size_t N>
void checkStoredLayout(const QByteArray &encoded, const std::array<QString Record::*, N> &fields)
{
    FUZZ_CHECK(encoded.size() == Record::Size);
    for (const auto member : fields) {
        const FieldPlace place = Record::placeOf(member);
        const int length = static_cast<unsigned char>(encoded[place.offset]);
        FUZZ_CHECK(length <= place.width);
        // Nothing stale after the text.
        for (int i = length; i < place.width; ++i)
            FUZZ_CHECK(encoded[place.offset + 1 + i] == '\0');
    }
}

// Any bytes decode, short ones as if padded with zeros; every field is its
// stored text trimmed, and encoding what was decoded loses nothing.
template <typename Record, std::size_t N>
Record checkDecode(QByteArrayView bytes, const std::array<QString Record::*, N> &fields)
{
    const Record decoded = Record::decode(bytes);
    QByteArray whole = bytes.first(qMin(bytes.size(), Record::Size)).toByteArray();
    whole.resize(Record::Size, '\0');
    FUZZ_CHECK(Record::decode(whole) == decoded);
    qsizetype end = 0;
    for (const auto member : fields) {
        const FieldPlace place = Record::placeOf(member);
        FUZZ_CHECK(place.offset == end);
        end = place.offset + 1 + place.width;
        const QString &text = decoded.*member;
        FUZZ_CHECK(text == TextRules::Trim(storedText(whole, place)));
        FUZZ_CHECK(Windows1252::decode(ShortString::trimmedBytes(whole, place).toByteArray()) == text);
        FUZZ_CHECK(text.size() <= place.width);
    }
    FUZZ_CHECK(end == Record::Size);
    const QByteArray encoded = decoded.encode();
    checkStoredLayout(encoded, fields);
    FUZZ_CHECK(Record::decode(encoded) == decoded);
    FUZZ_CHECK(Record::decode(encoded).encode() == encoded);
    return decoded;
}

void receiptBytes(QByteArrayView bytes)
{
    const R decoded = checkDecode(bytes, kReceiptFields);
    QByteArray whole = bytes.first(qMin(bytes.size(), R::Size)).toByteArray();
    whole.resize(R::Size, '\0');
    // The list line read straight from the bytes is the one of the decoded receipt.
    FUZZ_CHECK(ReceiptSearch::ListLineOf(whole) == ReceiptListLine(decoded));
}

void payerBytes(QByteArrayView bytes)
{
    checkDecode(bytes, kPayerFields);
}

template <typename Record, std::size_t N>
void checkTypedRoundTrip(FuzzedDataProvider &in, const std::array<QString Record::*, N> &fields)
{
    Record typed;
    for (const auto member : fields)
        typed.*member = Fuzz::consumeText(in, size_t(Record::placeOf(member).width) + 8);
    const QByteArray encoded = typed.encode();
    checkStoredLayout(encoded, fields);
    const Record back = Record::decode(encoded);
    for (const auto member : fields)
        FUZZ_CHECK(back.*member == storedForm(typed.*member, Record::placeOf(member).width));
}

void typedRecords(FuzzedDataProvider &in)
{
    checkTypedRoundTrip(in, kReceiptFields);
    checkTypedRoundTrip(in, kPayerFields);
}

// Every whole record in order, each the bytes at its place; a short tail is none.
void checkScan(const QString &path, const QByteArray &file, qsizetype recordSize)
{
    RecordFile records(path, recordSize);
    FUZZ_CHECK(records.Open());
    qint64 count = -1;
    FUZZ_CHECK(records.Count(&count));
    FUZZ_CHECK(count == file.size() / recordSize);
    qint64 seen = 0;
    FUZZ_CHECK(records.Scan([&](qint64 number, QByteArrayView record) {
        FUZZ_CHECK(number == seen + 1);
        FUZZ_CHECK(record == QByteArrayView(file).sliced((number - 1) * recordSize, recordSize));
        ++seen;
        return true;
    }));
    FUZZ_CHECK(seen == count);
    if (count > 0) {
        QByteArray last;
        FUZZ_CHECK(records.Read(count, &last));
        FUZZ_CHECK(last == QByteArrayView(file).sliced((count - 1) * recordSize, recordSize));
    }
    records.Close();
}

// The records of a file as the searches see them.
std::vector<QByteArrayView> wholeRecords(const QByteArray &file, qsizetype size)
{
    std::vector<QByteArrayView> records;
    for (qsizetype at = 0; at + size <= file.size(); at += size)
        records.push_back(QByteArrayView(file).sliced(at, size));
    return records;
}

bool sameLines(const QList<ListedLine> &a, const QList<ListedLine> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].text != b[i].text || a[i].record != b[i].record)
            return false;
    }
    return true;
}

ListScan::Outcome expectedOutcome(const QByteArray &file, qsizetype size)
{
    return file.size() % size ? ListScan::Incomplete : ListScan::Complete;
}

void checkReceiptSearch(const QString &path, const QByteArray &file, const ReceiptSearch::Criteria &criteria)
{
    std::vector<Filter> filters;
    for (int i = 0; i < ReceiptSearch::kCriterionCount; ++i)
        filters.push_back({criteria[i], R::placeOf(ReceiptSearch::kCriterionFields[i])});
    const FieldMatcher matcher = ReceiptSearch::MatcherOf(criteria);
    FUZZ_CHECK(matcher.filterCount() == ReceiptSearch::CriterionCount(criteria));

    QList<ListedLine> expected;
    qint64 number = 0;
    for (const QByteArrayView record : wholeRecords(file, R::Size)) {
        ++number;
        const bool passes = passesFilters(filters, record);
        FUZZ_CHECK(matcher.matches(record) == passes);
        FUZZ_CHECK(MatchesReceiptCriteria(criteria, R::decode(record)) == passesFilters(filters, R::decode(record).encode()));
        if (passes)
            expected.append({ReceiptListLine(R::decode(record)), number});
    }
    const ListScan found = ReceiptSearch::Search(path, criteria);
    FUZZ_CHECK(found.outcome == expectedOutcome(file, R::Size));
    FUZZ_CHECK(found.damagedBytes == file.size() % R::Size);
    FUZZ_CHECK(sameLines(found.lines, expected));
}

// The income summary worked out on decoded receipts with the typed-text
// parsers, to hold the byte-level one to.
void checkSummary(const QString &path, const QByteArray &file, const QString &payer, const QString &reason,
                  const QString &start, const QString &end)
{
    const std::vector<Filter> filters = {{payer, R::placeOf(&R::Pagatore01)}, {reason, R::placeOf(&R::Causale01)}};
    const std::optional<QDate> from = Formats::ParseDate(start);
    const std::optional<QDate> to = Formats::ParseDate(end);
    Summary::Selection expected;
    expected.outcome = expectedOutcome(file, R::Size);
    qint64 number = 0;
    for (const QByteArrayView bytes : wholeRecords(file, R::Size)) {
        ++number;
        if (!passesFilters(filters, bytes))
            continue;
        const R receipt = R::decode(bytes);
        if (receipt.Intero.isEmpty())
            continue;
        const std::optional<QDate> day = Formats::ParseDate(receipt.Data);
        if (!day) {
            ++expected.unreadable;
            continue;
        }
        if (!from || !to || *day < *from || *day > *to)
            continue;
        const std::optional<Summary::Amount> amount = Summary::ParseAmount(receipt.Intero);
        Summary::Amount sum = 0;
        if (!amount || __builtin_add_overflow(expected.total, *amount, &sum)) {
            ++expected.unreadable;
            continue;
        }
        expected.total = sum;
        expected.lines.append({ReceiptListLine(receipt), number});
    }
    const Summary::Selection found = SelectReceiptsForSummary(path, payer, reason, start, end);
    FUZZ_CHECK(found.outcome == expected.outcome);
    FUZZ_CHECK(sameLines(found.lines, expected.lines));
    FUZZ_CHECK(found.total == expected.total);
    FUZZ_CHECK(found.unreadable == expected.unreadable);
}

void checkPayerSearch(const QString &path, const QByteArray &file, const PayerSearch::Filters &typed)
{
    std::vector<Filter> filters;
    for (int i = 0; i < PayerSearch::kFilterCount; ++i)
        filters.push_back({typed[i], P::placeOf(PayerSearch::kFilterFields[i])});
    const PayerSearch::Matcher matcher(typed);

    QList<ListedLine> expected;
    QList<ListedLine> toRecontact;
    qint64 number = 0;
    for (const QByteArrayView record : wholeRecords(file, P::Size)) {
        ++number;
        const bool passes = passesFilters(filters, record);
        FUZZ_CHECK(matcher.matches(record) == passes);
        const P card = P::decode(record);
        if (passes)
            expected.append({PayerListLine(card), number});
        if (IsToRecontact(card))
            toRecontact.append({RecontactListLine(card), number});
    }
    const PayerSearch::Result found = PayerSearch::Search(path, typed);
    FUZZ_CHECK(found.outcome == expectedOutcome(file, P::Size));
    FUZZ_CHECK(sameLines(found.lines, expected));
    const PayerSearch::Result recontact = PayerSearch::SearchToRecontact(path);
    FUZZ_CHECK(recontact.outcome == expectedOutcome(file, P::Size));
    FUZZ_CHECK(sameLines(recontact.lines, toRecontact));
}

void wholeFile(FuzzedDataProvider &in)
{
    ReceiptSearch::Criteria criteria;
    for (QString &criterion : criteria)
        criterion = Fuzz::consumeText(in, 40);
    PayerSearch::Filters payerFilters;
    for (QString &filter : payerFilters)
        filter = Fuzz::consumeText(in, 40);
    const QString payer = Fuzz::consumeText(in, 40);
    const QString reason = Fuzz::consumeText(in, 40);
    const QString start = Fuzz::consumeText(in, 24);
    const QString end = Fuzz::consumeText(in, 24);
    const qsizetype smallSize = in.ConsumeIntegralInRange<qsizetype>(1, 64);
    const std::string rest = in.ConsumeRemainingBytesAsString();
    const QByteArray file(rest.data(), qsizetype(rest.size()));

    static const QString path = Fuzz::scratchFile(QStringLiteral("records.dat"));
    Fuzz::writeFile(path, file);
    checkScan(path, file, smallSize);
    checkScan(path, file, R::Size);
    checkScan(path, file, P::Size);
    checkReceiptSearch(path, file, criteria);
    checkSummary(path, file, payer, reason, start, end);
    checkPayerSearch(path, file, payerFilters);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    FuzzedDataProvider in(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        receiptBytes(rest);
        break;
    case 1:
        payerBytes(rest);
        break;
    case 2:
        typedRecords(in);
        break;
    default:
        wholeFile(in);
        break;
    }
    return 0;
}
