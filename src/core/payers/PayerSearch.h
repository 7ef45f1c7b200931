#pragma once

#include "core/archive/FieldMatch.h"
#include "core/archive/ListScan.h"
#include "core/archive/TSchedaPagatore.h"

#include <QString>

#include <array>

// The payer search apart from its window: the filter rule, the list line,
// and the scan of the payer file.
namespace PayerSearch {

// The ten filters, in the order of the search window, each bound to the
// record field it searches.
constexpr int kFilterCount = 10;
using Filters = std::array<QString, kFilterCount>;
extern const std::array<QString TSchedaPagatore::*, kFilterCount> kFilterFields;

// The filters as the window holds them: each filter field's text as typed.
Filters FiltersOf(const TSchedaPagatore &typed);

// How many filters hold text once trimmed.
int FilterCount(const Filters &filters);

// The ten filters compiled once for a whole scan of the payer file.
class Matcher
{
public:
    explicit Matcher(const Filters &filters);
    // True when at least as many filters occur in their fields as hold text.
    bool matches(QByteArrayView record) const { return m_fields.matches(record); }

private:
    FieldMatcher m_fields;
};

using Line = ListedLine;
// A read that fails part-way is a failure: no part of the list is shown.
using Result = ListScan;

// Every card of the payer file that the filters list, with its record
// number. A missing file is created empty; one that cannot be opened or
// read is a failure, never replaced.
Result Search(const QString &payerFile, const Filters &filters);

// The cards whose follow-up box is ticked, with their record numbers, as
// Search gives them.
Result SearchToRecontact(const QString &payerFile);

// Reads back the card a list line came from: one read of its record, which
// must still give the same line (the file may have changed since).
using Reread = ::Reread;
Reread ReadListedCard(const QString &payerFile, qint64 record, const QString &line,
                      QString (*lineOf)(const TSchedaPagatore &), TSchedaPagatore *card);

} // namespace PayerSearch

// Whether a card is listed by the ten filters.
bool MatchesFilters(const PayerSearch::Filters &filters, const TSchedaPagatore &record);

// The card's line in the result list: name, preferred contact, reason,
// products and note in columns.
QString PayerListLine(const TSchedaPagatore &record);

// Whether the card's follow-up box is ticked.
bool IsToRecontact(const TSchedaPagatore &record);
// The line of the follow-up list: as PayerListLine, ending with the open questions.
QString RecontactListLine(const TSchedaPagatore &record);
