// The payer search over generated payer files, next to what it is measured
// against in the same run: two filters against `grep -c -i` of one filter
// word over the payer file; the whole list shown (search, sorted lines and
// the first screen of the list) against the scan alone. Quick find and the
// preparation of the printed list are timed on their own. Peak memory is the
// peak (VmHWM) of a child that only searches, reported as peak_MiB next to
// that of a child that only starts (start_MiB).
#include "BenchSupport.h"
#include "PayerFileGenerator.h"

#include "core/archive/ArchiveFiles.h"
#include "core/base/QuickFind.h"
#include "core/payers/PayerSearch.h"
#include "core/report/Report.h"
#include "gui/kit/ListKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;

// Words the generator writes: a surname of one card in 32 and a town of one
// in 22, so that both filters together list one card in some 700.
const QString kSurname = QStringLiteral("Rossi");
const QString kTown = QStringLiteral("Roma");

// Height of a line of the printed list, in layout units, as printLines has it.
constexpr double kPrintLineHeight = 12.822;

// One program folder per size for the whole run, holding Pagatori.pro.
QString folderOf(int cards)
{
    static QMap<int, QString> made;
    if (!made.contains(cards)) {
        const QString folder = workDir().filePath(QString::number(cards)) + QLatin1Char('/');
        QDir().mkpath(folder);
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!GeneratePayerFile(PayerFilePath(folder), cards, &error))
            qFatal("%s", qUtf8Printable(error));
        std::fprintf(stderr, "Generated %d payer cards (%.1f MB) in %.2f s\n", cards,
                     QFileInfo(PayerFilePath(folder)).size() / 1e6, timer.nsecsElapsed() / 1e9);
        made.insert(cards, folder);
    }
    return made.value(cards);
}

QString payersOf(int cards)
{
    return PayerFilePath(folderOf(cards));
}

PayerSearch::Filters twoFilters()
{
    PayerSearch::Filters filters;
    filters[0] = kSurname; // Cliente
    filters[1] = kTown;    // ComuneRes
    return filters;
}

// Exits with an error when the search did not read the whole file.
PayerSearch::Result search(const QString &payers, const PayerSearch::Filters &filters)
{
    PayerSearch::Result found = PayerSearch::Search(payers, filters);
    if (found.outcome != PayerSearch::Result::Complete)
        qFatal("the search over %s did not complete", qUtf8Printable(payers));
    return found;
}

// Both sides read the payer file from the page cache, in turns, each first
// every other time. grep runs in a UTF-8 locale, where -i takes its slow
// path, and in the C locale, where -i folds bytes: x_grep is the ratio to
// the faster of the two.
void searchAgainstGrep(benchmark::State &state)
{
    const QString payers = payersOf(int(state.range(0)));
    GrepBothLocales grep({QStringLiteral("-c"), QStringLiteral("-i"), kSurname, payers});
    const PayerSearch::Filters filters = twoFilters();
    qsizetype results = search(payers, filters).lines.size();
    const int grepCount = grep.count();
    if (results == 0 || grepCount == 0) {
        state.SkipWithError("the filter words are not in the payer file");
        return;
    }
    const double searched = timeInTurns(
        state,
        [&] {
            QElapsedTimer timer;
            timer.start();
            const PayerSearch::Result found = search(payers, filters);
            const double seconds = timer.nsecsElapsed() / 1e9;
            results = found.lines.size();
            return seconds;
        },
        [&] { grep.runOnce(); });
    state.counters["payers_MiB"] = QFileInfo(payers).size() / 1048576.0;
    state.counters["results"] = double(results);
    state.counters["grep_count"] = grepCount;
    grep.report(state, searched);
}
BENCHMARK(searchAgainstGrep)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// ------------------------------------------------------- the whole list

// The found lines handed to the list, as the search window does.
QList<ResultLines::Line> toResultLines(const PayerSearch::Result &found)
{
    return found.lines;
}

// The search with no filter, its lines sorted into the list and the first
// screen drawn, against the same search alone.
void showEveryCard(benchmark::State &state)
{
    const QString payers = payersOf(int(state.range(0)));
    ShownList shown;
    const PayerSearch::Filters none;
    search(payers, none);
    double scanning = 0;
    const double showing = timeInTurns(
        state,
        [&] {
            return secondsOf([&] {
                shown.lines->setLines(toResultLines(search(payers, none)), true);
                // The view lays its rows out when the event loop comes round.
                QCoreApplication::processEvents();
                shown.host.grab();
            });
        },
        // Both sides time the same steps: the found cards are freed after
        // the timer, as the shown lines are freed after theirs.
        [&] {
            PayerSearch::Result kept;
            scanning += secondsOf([&] { kept = search(payers, none); });
        },
        [&] {
            if (shown.lines->rowCount() != state.range(0) || shown.view->indexAt(QPoint(2, 2)).row() != 0) {
                state.SkipWithError("the list does not show every card from the first");
                return false;
            }
            // As the window does when it closes.
            shown.lines->setLines({}, false);
            return true;
        });
    state.counters["rows"] = double(state.range(0));
    state.counters["scan_ms"] = scanning * 1000 / state.iterations();
    state.counters["x_scan"] = showing / scanning;
}
BENCHMARK(showEveryCard)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// Its parts, each alone, to tell where the time goes.
void showParts(benchmark::State &state)
{
    const QString payers = payersOf(kLarge);
    ShownList shown;
    const PayerSearch::Result found = search(payers, {});
    double sorting = 0;
    double drawing = 0;
    for (auto _ : state) {
        QList<ResultLines::Line> lines = toResultLines(found);
        QElapsedTimer timer;
        timer.start();
        shown.lines->setLines(std::move(lines), true);
        sorting += timer.nsecsElapsed() / 1e9;
        timer.start();
        QCoreApplication::processEvents();
        shown.host.grab();
        drawing += timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(0);
        shown.lines->setLines({}, false);
    }
    state.counters["sort_ms"] = sorting * 1000 / state.iterations();
    state.counters["draw_ms"] = drawing * 1000 / state.iterations();
}
BENCHMARK(showParts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// --------------------------------------------------------- quick find

// Every card's line, sorted as the window shows them, made once for the
// quick find benchmarks; main drops it before the application ends.
std::unique_ptr<ResultLines> &everyCardKept()
{
    static std::unique_ptr<ResultLines> lines;
    return lines;
}

const ResultLines &everyCard()
{
    std::unique_ptr<ResultLines> &lines = everyCardKept();
    if (!lines) {
        lines = std::make_unique<ResultLines>();
        lines->setLines(toResultLines(search(payersOf(kLarge), {})), true);
    }
    return *lines;
}

// Trova with a new key from the first line: the name of the last line,
// whose cards are the last few of the list, or a key no line holds.
void quickFind(benchmark::State &state, bool present)
{
    const ResultLines &lines = everyCard();
    const int rows = lines.rowCount();
    const QString key = present ? lines.line(rows - 1).text.left(26).trimmed() : QStringLiteral("Quorvane");
    const auto lineOf = [&lines](int row) { return lines.line(row).text; };
    QuickFindResult result{};
    for (auto _ : state) {
        QString lastKey;
        result = QuickFind(rows, lineOf, 0, key, &lastKey);
    }
    const auto wanted = present ? QuickFindResult::Found : QuickFindResult::NotFound;
    if (result.outcome != wanted)
        state.SkipWithError("quick find gave the wrong outcome");
    state.counters["rows"] = rows;
    state.counters["found_row"] = result.select;
}
BENCHMARK_CAPTURE(quickFind, near_end, true)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(quickFind, absent, false)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same through the Trova button's action: the key from its field, the
// found line selected and scrolled to.
void quickFindInList(benchmark::State &state)
{
    ShownList shown;
    shown.lines->setLines(toResultLines(search(payersOf(kLarge), {})), true);
    QCoreApplication::processEvents();
    const int rows = shown.lines->rowCount();
    QLineEdit keyField;
    keyField.setText(shown.lines->line(rows - 1).text.left(26).trimmed());
    for (auto _ : state) {
        state.PauseTiming();
        shown.view->setCurrentIndex(shown.lines->index(0));
        QString lastKey;
        state.ResumeTiming();
        ListKit::quickFind(&shown.host, shown.view, &keyField, &lastKey);
        shown.host.grab();
    }
    state.counters["found_row"] = shown.view->currentIndex().row();
}
BENCHMARK(quickFindInList)->Unit(benchmark::kMillisecond)->Iterations(10);

// ---------------------------------------------------- the printed list

// What printLines does before the print dialog: the list layout filled with
// the lines and laid out into pages.
void preparePrintedList(benchmark::State &state)
{
    QList<ResultLines::Line> found = toResultLines(search(payersOf(int(state.range(0))), {}));
    ResultLines sorted;
    sorted.setLines(std::move(found), true);
    const QStringList lines = sorted.texts();
    qsizetype pages = 0;
    for (auto _ : state) {
        Report::Diagnostic diagnostic;
        std::optional<Report> report = Report::Load(QStringLiteral(":/kit/repElenco.json"), &diagnostic);
        if (!report) {
            state.SkipWithError(qPrintable(diagnostic.message()));
            return;
        }
        report->Find(QStringLiteral("txtTitolo")).SetText(QStringLiteral("Riepilogo Pagatori"));
        report->Find(QStringLiteral("txtPagina")).SetText(QStringLiteral("Stampa eseguita in data [DATE]"));
        ReportObject &memo = report->Find(QStringLiteral("txtRiepilogo"));
        memo.ClearLines();
        for (const QString &line : lines)
            memo.AddLine(line);
        memo.SetHeight(lines.size() * kPrintLineHeight);
        report->FindBand(QStringLiteral("MasterData")).SetHeight(lines.size() * kPrintLineHeight + 10);
        if (!report->Prepare(&diagnostic)) {
            state.SkipWithError(qPrintable(diagnostic.message()));
            return;
        }
        pages = report->preparedPages().size();
    }
    state.counters["lines"] = double(lines.size());
    state.counters["pages"] = double(pages);
}
BENCHMARK(preparePrintedList)->Arg(kSmall)->Unit(benchmark::kMillisecond)->Iterations(5);

// --------------------------------------------------------- peak memory

void peakMemory(benchmark::State &state, const char *what)
{
    const QString folder = folderOf(int(state.range(0)));
    peakBesideStart(state, what, folder);
    state.counters["payers_MiB"] = QFileInfo(PayerFilePath(folder)).size() / 1048576.0;
}
BENCHMARK_CAPTURE(peakMemory, two_filters, "two")->Arg(kSmall)->Arg(kLarge)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peakMemory, no_filter, "all")->Arg(kSmall)->Arg(kLarge)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child: "two" searches with the two filters, "all" with none, "none"
// only starts as the others do; false when the search failed.
bool child(const QString &what, const QString &folder)
{
    if (what != QLatin1String("none")) {
        const PayerSearch::Filters filters = what == QLatin1String("two") ? twoFilters() : PayerSearch::Filters{};
        const PayerSearch::Result found = PayerSearch::Search(PayerFilePath(folder), filters);
        if (found.outcome != PayerSearch::Result::Complete || found.lines.isEmpty())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(
        argc, argv, child,
        // The list layout lives in the window kit's resources.
        [] { Q_INIT_RESOURCE(kit); }, [] { everyCardKept().reset(); });
}
