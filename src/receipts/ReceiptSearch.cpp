/*
 * Searches the receipt archive by typed criteria and formats records as one-line list entries. The
 * criteria are copied from fixed fields of a typed TSchedaRicevuta. They become a FieldMatcher
 * that tests the raw record bytes at each field's offset and width, and ScanForList applies it
 * while walking the archive. Only the fields the list line prints are read from a matching record.
 * MatchesReceiptCriteria runs the same matcher on one encoded record, so a single record and the
 * archive scan are judged alike.
 */
#include "receipts/ReceiptSearch.h"

#include "archive/ShortString.h"
#include "archive/TextRules.h"

#include <algorithm>

namespace {

using R = TSchedaRicevuta;

// Trims the text, then pads or cuts it to exactly width characters so the list columns line up.
// With width 4, "12" becomes "12  " and "123456" becomes "1234".
QString column(const QString &text, int width)
{
    return TextRules::Trim(text).leftJustified(width, QLatin1Char(' '), true);
}

// Reads one field directly from the record bytes, at the offset and width that placeOf gives for
// the member, without decoding the rest of the record.
QString fieldOf(QByteArrayView record, QString R::*member)
{
    const FieldPlace place = R::placeOf(member);
    return ShortString::read(record.data() + place.offset, place.width);
}

} // namespace

namespace ReceiptSearch {

// This order fixes which Criteria slot stands for which field. CriteriaOf and MatcherOf both index
// this array, so they always agree.
const std::array<QString R::*, kCriterionCount> kCriterionFields = {
    &R::NumRic, &R::Data, &R::Pagatore01, &R::Pagatore02, &R::Causale01, &R::Causale02,
};

Criteria CriteriaOf(const TSchedaRicevuta &typed)
{
    Criteria criteria;
    for (int i = 0; i < kCriterionCount; ++i)
        criteria[i] = typed.*kCriterionFields[i];
    return criteria;
}

int CriterionCount(const Criteria &criteria)
{
    // A criterion that is blank after trimming is not counted.
    return int(std::count_if(criteria.begin(), criteria.end(),
                             [](const QString &c) { return !TextRules::Trim(c).isEmpty(); }));
}

FieldMatcher MatcherOf(const Criteria &criteria)
{
    FieldMatcher matcher;
    for (int i = 0; i < kCriterionCount; ++i)
        matcher.add(criteria[i], R::placeOf(kCriterionFields[i]));
    return matcher;
}

ListScan Search(const QString &archive, const Criteria &criteria)
{
    const FieldMatcher matcher = MatcherOf(criteria);
    // For each record number and its bytes, a match appends the list line together with that
    // record number.
    return ScanForList(archive, R::Size, [&](qint64 number, QByteArrayView bytes, QList<ListedLine> &lines) {
        if (matcher.matches(bytes))
            lines.append({ListLineOf(bytes), number});
    });
}

QString ListLineOf(QByteArrayView record)
{
    R shown;
    // Only the five printed fields are filled; the other members of shown keep their defaults.
    for (QString R::*member : {&R::NumRic, &R::Data, &R::Pagatore01, &R::Causale01, &R::Intero})
        shown.*member = fieldOf(record, member);
    return ReceiptListLine(shown);
}

} // namespace ReceiptSearch

bool MatchesReceiptCriteria(const ReceiptSearch::Criteria &criteria, const TSchedaRicevuta &record)
{
    // Encodes the record first, so it goes through the same byte-level matcher as the archive
    // scan.
    return ReceiptSearch::MatcherOf(criteria).matches(record.encode());
}

QString ReceiptListLine(const TSchedaRicevuta &record)
{
    // Every column except the total is padded to a fixed width. The total is only trimmed, because
    // it ends the line.
    return QStringLiteral("Ric. n. ") + column(record.NumRic, 15) + QStringLiteral("  Data: ") + column(record.Data, 10)
        + QStringLiteral("  Da: ") + column(record.Pagatore01, 35) + QStringLiteral("  Per: ")
        + column(record.Causale01, 40) + QStringLiteral("  Totale: \u20AC ") + TextRules::Trim(record.Intero);
}
