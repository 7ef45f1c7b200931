#pragma once

#include "core/archive/FieldMatch.h"
#include "core/archive/ListScan.h"
#include "core/archive/TSchedaRicevuta.h"

#include <QByteArrayView>
#include <QString>

#include <array>

// The receipt search apart from its window: the six criteria, the rule that
// lists a receipt, and the line a listed receipt shows, which the income
// summary shows too.
namespace ReceiptSearch {

constexpr int kCriterionCount = 6;
using Criteria = std::array<QString, kCriterionCount>;
// NumRic, Data, Pagatore01, Pagatore02, Causale01, Causale02, in the order of the window.
extern const std::array<QString TSchedaRicevuta::*, kCriterionCount> kCriterionFields;

// The criteria as the window holds them: each field's text as typed.
Criteria CriteriaOf(const TSchedaRicevuta &typed);
// How many criteria hold text once trimmed.
int CriterionCount(const Criteria &criteria);
FieldMatcher MatcherOf(const Criteria &criteria);

// Every receipt of the archive the criteria list, in archive order, with
// its record number. A missing archive is created empty; one that cannot be
// opened is a failure and is never replaced.
ListScan Search(const QString &archive, const Criteria &criteria);

// The line of a stored receipt, decoding only the fields the line shows.
QString ListLineOf(QByteArrayView record);

} // namespace ReceiptSearch

// Whether the criteria list a receipt: at least as many criteria occur, as
// typed and with A-Z folded, in their fields as hold text once trimmed.
bool MatchesReceiptCriteria(const ReceiptSearch::Criteria &criteria, const TSchedaRicevuta &record);

// "Ric. n. " + number, "  Data: " + date, "  Da: " + first payer line,
// "  Per: " + first reason line in columns of 15, 10, 35 and 40, then
// "  Totale: € " + the total; every field trimmed, the columns padded and cut.
QString ReceiptListLine(const TSchedaRicevuta &record);
