// The income summary and the receipt search over generated yearly archives,
// next to what they are measured against in the same run: the selection with
// one payer filter, and the search with all six criteria or with one, against
// `grep -c` of a filter word over the archive (UTF-8 and C locales); every line shown (the scan,
// its lines handed to the list and the first screen of the list) against the
// scan alone. Peak memory is the peak (VmHWM) of a child that only selects
// or searches, reported as peak_MiB next to that of a child that only
// starts (start_MiB), both as the children measure them.
#include "BenchSupport.h"
#include "ReceiptArchiveGenerator.h"

#include "core/base/ListedLine.h"
#include "core/receipts/ReceiptSearch.h"
#include "core/summary/SummaryRules.h"
#include "gui/kit/ListKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListView>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kHalfYear = 100000;
constexpr int kYear = 200000;

// The year the generator dates its receipts in, and the summary's period.
const QString kYearName = QStringLiteral("2026");
const QString kFirstDay = QStringLiteral("01/01/2026");
const QString kLastDay = QStringLiteral("31/12/2026");

// A surname the generator gives the payer of one receipt in 24; no other
// field holds it, so grep counts exactly the receipts it selects.
const QString kSurname = QStringLiteral("Rossi");

// What is measured: the summary with the payer filter or with none, the
// search with six criteria, with one, or with none.
enum class Kind { SummaryPayer, SummaryAll, SearchSix, SearchOne, SearchAll };

const char *nameOf(Kind kind)
{
    switch (kind) {
    case Kind::SummaryPayer: return "summary_payer";
    case Kind::SummaryAll: return "summary_all";
    case Kind::SearchSix: return "search_six";
    case Kind::SearchOne: return "search_one";
    case Kind::SearchAll: return "search_all";
    }
    return "";
}

std::optional<Kind> kindNamed(const QString &name)
{
    for (Kind kind : {Kind::SummaryPayer, Kind::SummaryAll, Kind::SearchSix, Kind::SearchOne, Kind::SearchAll}) {
        if (name == QLatin1String(nameOf(kind)))
            return kind;
    }
    return std::nullopt;
}

// As a user looking for one payer's invoices paid in part: a number with a
// 1, the year, the payer, the town, the kind of reason and its detail.
// Together they list a couple of dozen receipts of a year of 200,000.
ReceiptSearch::Criteria criteriaOf(Kind kind)
{
    ReceiptSearch::Criteria criteria;
    if (kind == Kind::SearchSix)
        criteria = {QStringLiteral("1"),    kYearName,        kSurname, QStringLiteral("Roma"),
                    QStringLiteral("fattura"), QStringLiteral("mese")};
    else if (kind == Kind::SearchOne)
        criteria[2] = kSurname; // Pagatore01
    return criteria;
}

// One archive per size for the whole run: the year's file of its own folder.
QString archiveOf(int receipts)
{
    static QMap<int, QString> made;
    if (!made.contains(receipts)) {
        const QString folder = workDir().filePath(QString::number(receipts));
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + kYearName + QStringLiteral(".ric");
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!GenerateReceiptArchive(path, receipts, &error))
            qFatal("%s", qUtf8Printable(error));
        std::fprintf(stderr, "Generated %d receipts (%.1f MB) in %.2f s\n", receipts, QFileInfo(path).size() / 1e6,
                     timer.nsecsElapsed() / 1e9);
        made.insert(receipts, path);
    }
    return made.value(receipts);
}

// The lines the selection or the search gives; empty when it did not read
// the whole archive.
QList<ListedLine> linesOf(Kind kind, const QString &archive, bool *complete = nullptr)
{
    bool whole = false;
    QList<ListedLine> lines;
    if (kind == Kind::SummaryPayer || kind == Kind::SummaryAll) {
        const QString payer = kind == Kind::SummaryPayer ? kSurname : QString();
        Summary::Selection selection = SelectReceiptsForSummary(archive, payer, QString(), kFirstDay, kLastDay);
        whole = selection.outcome == ListScan::Complete;
        lines = std::move(selection.lines);
    } else {
        ListScan found = ReceiptSearch::Search(archive, criteriaOf(kind));
        whole = found.outcome == ListScan::Complete;
        lines = std::move(found.lines);
    }
    if (complete)
        *complete = whole;
    return lines;
}

QList<ListedLine> scan(Kind kind, const QString &archive)
{
    bool complete = false;
    QList<ListedLine> lines = linesOf(kind, archive, &complete);
    if (!complete)
        qFatal("the %s over %s did not complete", nameOf(kind), qUtf8Printable(archive));
    return lines;
}

// --------------------------------------------------- against grep

// Both sides read the archive from the page cache, in turns, each first
// every other time; grep runs in a UTF-8 and in the C locale, x_grep is the
// ratio to the faster of the two.
void againstGrep(benchmark::State &state, Kind kind)
{
    const QString archive = archiveOf(int(state.range(0)));
    GrepBothLocales grep({QStringLiteral("-c"), kSurname, archive});
    qsizetype results = scan(kind, archive).size();
    const int grepCount = grep.count();
    if (results == 0 || grepCount == 0) {
        state.SkipWithError("the filter words are not in the archive");
        return;
    }
    const double scanned = timeInTurns(state, [&] { return secondsOf([&] { results = scan(kind, archive).size(); }); },
                                       [&] { grep.runOnce(); });
    state.counters["archive_MiB"] = QFileInfo(archive).size() / 1048576.0;
    state.counters["results"] = double(results);
    state.counters["grep_count"] = grepCount;
    grep.report(state, scanned);
}
BENCHMARK_CAPTURE(againstGrep, summary_payer, Kind::SummaryPayer)
    ->Arg(kYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(againstGrep, search_six, Kind::SearchSix)
    ->Arg(kYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(againstGrep, search_one, Kind::SearchOne)
    ->Arg(kYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// ------------------------------------------------------- the lines shown

// The scan, its lines in archive order into the list and the first screen
// drawn, against the same scan alone.
void showLines(benchmark::State &state, Kind kind)
{
    const QString archive = archiveOf(int(state.range(0)));
    ShownList shown;
    const qsizetype expected = scan(kind, archive).size();
    double scanning = 0;
    const double showing = timeInTurns(
        state,
        [&] {
            return secondsOf([&] {
                // The lines go to the list as they are, as the windows hand them.
                shown.lines->setLines(scan(kind, archive), false);
                // The view lays its rows out when the event loop comes round.
                QCoreApplication::processEvents();
                shown.host.grab();
            });
        },
        // Both sides time the same steps: the scanned lines are freed after
        // the timer, as the shown ones are freed after theirs.
        [&] {
            decltype(scan(kind, archive)) kept;
            scanning += secondsOf([&] { kept = scan(kind, archive); });
        },
        [&] {
            if (shown.lines->rowCount() != expected
                || (expected > 0 && shown.view->indexAt(QPoint(2, 2)).row() != 0)) {
                state.SkipWithError("the list does not show every line from the first");
                return false;
            }
            // As the window does when it closes.
            shown.lines->setLines({}, false);
            return true;
        });
    state.counters["rows"] = double(expected);
    state.counters["scan_ms"] = scanning * 1000 / state.iterations();
    state.counters["x_scan"] = showing / scanning;
}
BENCHMARK_CAPTURE(showLines, summary_all, Kind::SummaryAll)
    ->Arg(kYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(showLines, summary_payer, Kind::SummaryPayer)
    ->Arg(kYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(showLines, search_six, Kind::SearchSix)
    ->Arg(kYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(showLines, search_one, Kind::SearchOne)
    ->Arg(kYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(showLines, search_all, Kind::SearchAll)
    ->Arg(kYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// --------------------------------------------------------- peak memory

void peakMemory(benchmark::State &state, Kind kind)
{
    const QString archive = archiveOf(int(state.range(0)));
    const QList<ListedLine> found = scan(kind, archive);
    peakBesideStart(state, nameOf(kind), archive);
    state.counters["archive_MiB"] = QFileInfo(archive).size() / 1048576.0;
    state.counters["rows"] = double(found.size());
}
BENCHMARK_CAPTURE(peakMemory, summary_payer, Kind::SummaryPayer)
    ->Arg(kHalfYear)->Arg(kYear)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peakMemory, summary_all, Kind::SummaryAll)
    ->Arg(kHalfYear)->Arg(kYear)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peakMemory, search_six, Kind::SearchSix)
    ->Arg(kHalfYear)->Arg(kYear)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peakMemory, search_one, Kind::SearchOne)
    ->Arg(kHalfYear)->Arg(kYear)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peakMemory, search_all, Kind::SearchAll)
    ->Arg(kHalfYear)->Arg(kYear)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child: one selection or search by its name, or "none" that only
// starts as the others do; false when the scan failed.
bool child(const QString &what, const QString &archive)
{
    if (what != QLatin1String("none")) {
        const std::optional<Kind> kind = kindNamed(what);
        if (!kind)
            return false;
        bool complete = false;
        const QList<ListedLine> lines = linesOf(*kind, archive, &complete);
        if (!complete || lines.isEmpty())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, child);
}
