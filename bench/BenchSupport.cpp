#include "BenchSupport.h"

#include "gui/kit/ListKit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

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

} // namespace

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

double runSeconds(const QString &program, const QStringList &arguments, QByteArray *output,
                  const QProcessEnvironment &environment)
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

double timeInTurns(benchmark::State &state, const std::function<double()> &measured,
                   const std::function<void()> &reference, const std::function<bool()> &after)
{
    double total = 0;
    bool referenceFirst = false;
    for (auto _ : state) {
        if (referenceFirst)
            reference();
        const double seconds = measured();
        if (!referenceFirst)
            reference();
        referenceFirst = !referenceFirst;
        state.SetIterationTime(seconds);
        total += seconds;
        if (after && !after())
            break;
    }
    return total;
}

void showAgainstGrep(benchmark::State &state, const QString &file, const char *sizeCounter,
                     const std::function<std::unique_ptr<QWidget>()> &show)
{
    const QStringList grepArguments = {QStringLiteral("-c"), QStringLiteral("x"), file};
    double grep = 0;
    double shown = 0;
    for (auto _ : state) {
        std::unique_ptr<QWidget> window;
        const double seconds = secondsOf([&] { window = show(); });
        state.SetIterationTime(seconds);
        shown += seconds;
        auto *grid = window->findChild<QTableView *>(QStringLiteral("grdRecords"));
        if (grid->model()->rowCount() != state.range(0))
            state.SkipWithError("wrong row count");
        window.reset();
        grep += runSeconds(QStringLiteral("grep"), grepArguments);
    }
    state.counters[sizeCounter] = QFileInfo(file).size() / 1048576.0;
    state.counters["grep_ms"] = grep * 1000 / state.iterations();
    state.counters["x_grep"] = shown / grep;
}

void exportAgainstCp(benchmark::State &state, const QString &xls, const std::function<void()> &exportOnce)
{
    const QString copy = QFileInfo(xls).absolutePath() + QStringLiteral("/copia.xls");
    double cp = 0;
    double cpSync = 0;
    double exported = 0;
    for (auto _ : state) {
        const double seconds = secondsOf(exportOnce);
        state.SetIterationTime(seconds);
        exported += seconds;
        cp += runSeconds(QStringLiteral("cp"), {xls, copy});
        // The export returns once its file is on the disk; cp does not wait
        // for that, so it is also timed with a sync of the copy.
        QFile::remove(copy);
        cpSync += runSeconds(QStringLiteral("cp"), {xls, copy}) + runSeconds(QStringLiteral("sync"), {copy});
    }
    state.counters["xls_MiB"] = QFileInfo(xls).size() / 1048576.0;
    state.counters["cp_ms"] = cp * 1000 / state.iterations();
    state.counters["x_cp"] = exported / cp;
    state.counters["cp_sync_ms"] = cpSync * 1000 / state.iterations();
    state.counters["x_cp_sync"] = exported / cpSync;
}

ShownList::ShownList()
    : lines(new ResultLines(&host))
{
    const QRect place(4, 4, 793, 292);
    host.resize(place.width() + 8, place.height() + 8);
    view = ListKit::makeList(&host, "lstRecords", place, lines);
    host.show();
    host.grab();
}

// The child tells its own VmHWM: the ru_maxrss of a spawned child also
// counts the parent's memory, shared until the exec.
double childPeakMiB(const char *what, const QString &path)
{
    QByteArray output;
    runSeconds(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QString::fromLatin1(what), path},
               &output);
    bool read = false;
    const double kib = output.trimmed().toDouble(&read);
    if (!read)
        qFatal("the %s child failed: %s", what, output.constData());
    return kib / 1024.0;
}

void peakBeyondStart(benchmark::State &state, const char *what, const QString &path, double lines)
{
    double peak = 0;
    double base = 0;
    for (auto _ : state) {
        peak = qMax(peak, childPeakMiB(what, path));
        base = qMax(base, childPeakMiB("none", path));
    }
    state.counters["peak_MiB"] = peak;
    state.counters["base_MiB"] = base;
    state.counters["lines_MiB"] = lines;
    state.counters["beyond_MiB"] = peak - base - lines;
}

double linesMiB(const QList<ListedLine> &lines)
{
    const auto block = [](qsizetype asked) { return qMax<qsizetype>(32, (asked + 8 + 15) & ~qsizetype(15)); };
    double bytes = double(lines.capacity()) * sizeof(ListedLine);
    for (const ListedLine &line : lines)
        bytes += block(16 + (line.text.capacity() + 1) * qsizetype(sizeof(QChar)));
    return bytes / 1048576.0;
}

int runBenchmarks(int argc, char **argv, bool (*child)(const QString &what, const QString &path),
                  const std::function<void()> &beforeRun, const std::function<void()> &afterRun)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        if (!child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])))
            return 1;
        std::printf("%s\n", peakKiB().constData());
        return 0;
    }
    if (beforeRun)
        beforeRun();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (afterRun)
        afterRun();
    return 0;
}
