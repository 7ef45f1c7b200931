#pragma once

#include "core/archive/ListScan.h"

#include <QString>

// The income summary apart from its windows: the period asked for, the
// receipts it selects from one yearly archive and their total.
namespace Summary {

// The period fields as the filter window holds them.
struct PeriodFields
{
    QString year;
    QString startDay;
    QString startMonth;
    QString endDay;
    QString endMonth;
};

struct Period
{
    enum Outcome {
        Valid,
        YearNotFourDigits,
        NoStartDay,
        NoStartMonth,
        NoEndDay,
        NoEndMonth,
        StartNotADate,
        EndNotADate,
        EndBeforeStart,
    };
    Outcome outcome = Valid;
    // "dd/mm/yyyy" as built from the fields, also when it is not a real
    // date; empty when the check stopped before building it.
    QString start;
    QString end;
};

// The month's number for its Italian name in any case, 0 for none.
int MonthNumber(const QString &name);

// An amount in ten-thousandths of a euro: every stored total is summed
// exactly, whatever its number of decimals.
using Amount = qint64;

// A stored total, "euros,cents" with the comma as decimal separator; an
// optional sign; more than four decimals are rounded half up.
std::optional<Amount> ParseAmount(const QString &text);

struct Selection
{
    // Complete, or why part of the archive is missing from the lines:
    // Incomplete when it ends short of a whole record, Interrupted when a
    // read failed part-way, Failed when it could not be opened at all.
    ListScan::Outcome outcome = ListScan::Failed;
    QList<ListedLine> lines;
    // The sum of the listed receipts, never of any other.
    Amount total = 0;
    // Receipts passing the filters whose date or total cannot be read:
    // they are not listed and not summed.
    int unreadable = 0;
};

} // namespace Summary

// The first fault of the period, in the order the user is told, or the two
// date texts of a valid period.
Summary::Period ValidateSummaryPeriod(const Summary::PeriodFields &fields);

// The receipts of the archive dated from start to end, both included
// ("dd/mm/yyyy"), with a total, whose first payer line holds payer and
// whose first reason line holds reason (as typed, A-Z folded; a blank
// filter selects all), in archive order. A missing archive is created empty.
Summary::Selection SelectReceiptsForSummary(const QString &archive, const QString &payer, const QString &reason,
                                            const QString &start, const QString &end);

// The total as shown and printed: comma decimals, at least two of them,
// trailing zeros beyond the second dropped, "0,00" for nothing.
QString FormatSummaryTotal(Summary::Amount total);
