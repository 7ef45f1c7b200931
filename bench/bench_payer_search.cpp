// The payer search over generated payer files, next to what it is measured
// against in the same run: two filters against `grep -c -i` of one filter
// word over the payer file; the whole list shown (search, sorted lines and
// the first screen of the list) against the scan alone. Quick find and the
// preparation of the printed list are timed on their own. Peak memory is the
// peak (VmHWM) of a child that only searches, reported as peak_MiB next to a
// child that only starts (base_MiB) and the size of the lines it found.
#include "PayerFileGenerator.h"

#include "archive/ArchiveFiles.h"
#include "payers/PayerSearch.h"
#include "report/Report.h"
#include "shell/ListKit.h"
#include "shell/QuickFind.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;

// Words the generator writes: a surname of one card in 32 and a town of one
// in 22, so that both filters together list one card in some 700.
const QString kSurname = QStringLiteral("Rossi");
const QString kTown = QStringLiteral("Roma");

// The list as the payer search window places it inside its result panel.
const QRect kListPlace(4, 4, 793, 292);

// Height of a line of the printed list, in layout units, as printLines has it.
constexpr double kPrintLineHeight = 12.822;

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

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

// Seconds the program takes from start to exit; output receives what it
// wrote. Its output goes to a pipe, never to /dev/null: GNU grep seeing
// /dev/null stops at the first match, even with -c.
double runSeconds(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        qFatal("%s did not finish", qUtf8Printable(program));
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (output)
        *output = process.readAllStandardOutput();
    return seconds;
}

// Both sides read the payer file from the page cache, in turns, each first
// every other time. grep runs in the user's locale (x_grep) and, stricter,
// in the C locale where -i folds bytes only (x_grep_c).
void searchAgainstGrep(benchmark::State &state)
{
    const QString payers = payersOf(int(state.range(0)));
    const QStringList grepArguments = {QStringLiteral("-c"), QStringLiteral("-i"), kSurname, payers};
    QProcessEnvironment cLocale = QProcessEnvironment::systemEnvironment();
    cLocale.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    const auto grepSeconds = [&](double *grep, double *grepC) {
        *grep += runSeconds(QStringLiteral("grep"), grepArguments);
        *grepC += runSeconds(QStringLiteral("grep"), grepArguments, nullptr, cLocale);
    };
    const PayerSearch::Filters filters = twoFilters();
    qsizetype results = search(payers, filters).lines.size();
    QByteArray grepCount;
    runSeconds(QStringLiteral("grep"), grepArguments, &grepCount);
    if (results == 0 || grepCount.trimmed().toInt() == 0) {
        state.SkipWithError("the filter words are not in the payer file");
        return;
    }
    double searched = 0;
    double grep = 0;
    double grepC = 0;
    bool grepFirst = false;
    for (auto _ : state) {
        if (grepFirst)
            grepSeconds(&grep, &grepC);
        QElapsedTimer timer;
        timer.start();
        const PayerSearch::Result found = search(payers, filters);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!grepFirst)
            grepSeconds(&grep, &grepC);
        grepFirst = !grepFirst;
        state.SetIterationTime(seconds);
        searched += seconds;
        results = found.lines.size();
    }
    state.counters["payers_MiB"] = QFileInfo(payers).size() / 1048576.0;
    state.counters["results"] = double(results);
    state.counters["grep_count"] = grepCount.trimmed().toInt();
    state.counters["grep_ms"] = grep * 1000 / state.iterations();
    state.counters["x_grep"] = searched / grep;
    state.counters["grep_c_ms"] = grepC * 1000 / state.iterations();
    state.counters["x_grep_c"] = searched / grepC;
}
BENCHMARK(searchAgainstGrep)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// ------------------------------------------------------- the whole list

// The found lines handed to the list, as the search window does.
QList<ResultLines::Line> toResultLines(const PayerSearch::Result &found)
{
    QList<ResultLines::Line> lines;
    lines.reserve(found.lines.size());
    for (const PayerSearch::Line &line : found.lines)
        lines.append({line.text, line.record});
    return lines;
}

// The result list as the payer search window builds it, on screen and empty.
struct ShownList
{
    ShownList()
    {
        host.resize(kListPlace.width() + 8, kListPlace.height() + 8);
        view = ListKit::makeList(&host, "lstRecords", kListPlace, lines);
        host.show();
        host.grab();
    }
    QWidget host;
    ResultLines *lines = new ResultLines(&host);
    QListView *view = nullptr;
};

// The search with no filter, its lines sorted into the list and the first
// screen drawn, against the same search alone.
void showEveryCard(benchmark::State &state)
{
    const QString payers = payersOf(int(state.range(0)));
    ShownList shown;
    const PayerSearch::Filters none;
    search(payers, none);
    double showing = 0;
    double scanning = 0;
    bool scanFirst = false;
    for (auto _ : state) {
        QElapsedTimer timer;
        if (scanFirst) {
            timer.start();
            search(payers, none);
            scanning += timer.nsecsElapsed() / 1e9;
        }
        timer.start();
        shown.lines->setLines(toResultLines(search(payers, none)), true);
        // The view lays its rows out when the event loop comes round.
        QCoreApplication::processEvents();
        shown.host.grab();
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!scanFirst) {
            timer.start();
            search(payers, none);
            scanning += timer.nsecsElapsed() / 1e9;
        }
        scanFirst = !scanFirst;
        state.SetIterationTime(seconds);
        showing += seconds;
        if (shown.lines->rowCount() != state.range(0) || shown.view->indexAt(QPoint(2, 2)).row() != 0) {
            state.SkipWithError("the list does not show every card from the first");
            break;
        }
        // As the window does when it closes.
        shown.lines->setLines({}, false);
    }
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

// Runs this program again as a child doing one thing and returns its peak
// resident memory in MiB. The child tells its own VmHWM: ru_maxrss after
// posix_spawn also counts the parent's memory, shared until the exec.
double childPeakMiB(const char *what, const QString &folder)
{
    QByteArray output;
    runSeconds(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--child"), QString::fromLatin1(what), folder}, &output);
    bool read = false;
    const double kib = output.trimmed().toDouble(&read);
    if (!read)
        qFatal("the %s child failed: %s", what, output.constData());
    return kib / 1024.0;
}

// The peak resident memory of this process in KiB, from /proc.
QByteArray peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0);
    }
    return {};
}

// What the found lines hold on the heap: the list of lines and each text's
// block with its header and the allocator's own word or two.
double linesMiB(const PayerSearch::Result &found)
{
    double bytes = double(found.lines.capacity()) * sizeof(PayerSearch::Line);
    for (const PayerSearch::Line &line : found.lines)
        bytes += 16 + (line.text.capacity() + 1) * sizeof(QChar) + 16;
    return bytes / 1048576.0;
}

void peakMemory(benchmark::State &state, const char *what)
{
    const QString folder = folderOf(int(state.range(0)));
    const bool filtered = std::strcmp(what, "two") == 0;
    const double lines = linesMiB(search(PayerFilePath(folder), filtered ? twoFilters() : PayerSearch::Filters{}));
    double peak = 0;
    double base = 0;
    for (auto _ : state) {
        peak = qMax(peak, childPeakMiB(what, folder));
        base = qMax(base, childPeakMiB("none", folder));
    }
    state.counters["payers_MiB"] = QFileInfo(PayerFilePath(folder)).size() / 1048576.0;
    state.counters["peak_MiB"] = peak;
    state.counters["base_MiB"] = base;
    state.counters["lines_MiB"] = lines;
    state.counters["beyond_MiB"] = peak - base - lines;
}
BENCHMARK_CAPTURE(peakMemory, two_filters, "two")->Arg(kSmall)->Arg(kLarge)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peakMemory, no_filter, "all")->Arg(kSmall)->Arg(kLarge)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child: "two" searches with the two filters, "all" with none, "none"
// only starts as the others do. It writes its peak in KiB, or nothing when
// the search failed.
int child(const QString &what, const QString &folder)
{
    if (what != QLatin1String("none")) {
        const PayerSearch::Filters filters = what == QLatin1String("two") ? twoFilters() : PayerSearch::Filters{};
        const PayerSearch::Result found = PayerSearch::Search(PayerFilePath(folder), filters);
        if (found.outcome != PayerSearch::Result::Complete || found.lines.isEmpty())
            return 1;
    }
    std::printf("%s\n", peakKiB().constData());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // The list layout lives in the window kit's resources.
    Q_INIT_RESOURCE(kit);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    everyCardKept().reset();
    return 0;
}
