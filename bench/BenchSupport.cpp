/*
 * Helpers for the benchmark programs, built on Google Benchmark and Qt. They time other programs
 * through QProcess and in-process work with QElapsedTimer, then fill a benchmark's counters with
 * the ratio of the measured code to a reference such as head, grep, cp or a plain read. Memory
 * peaks come from rerunning this same executable with --child: runBenchmarks recognises that mode
 * before any benchmark starts, and childPeakMiB parses what the child prints. workDir is one
 * folder for the whole process, and GrepBothLocales carries its summed grep times from its runOnce
 * calls to report.
 */
#include "BenchSupport.h"

#include "core/archive/RecordGridModel.h"
#include "gui/kit/ListKit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// The peak resident memory of this process in KiB, from /proc.
QByteArray peakKiB()
{
    // If the status text cannot be opened, the empty result makes the child print an empty line,
    // which childPeakMiB treats as a failed child.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line reads like "VmHWM:     51200 kB". mid(6) skips the label, trimming drops the
        // padding, and the first blank-separated word (51200 here) is returned.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0);
    }
    return {};
}

} // namespace

QTemporaryDir &workDir()
{
    // Created on the first call and destroyed at program exit, so every caller shares one folder
    // for the whole run.
    static QTemporaryDir dir;
    return dir;
}

double runSeconds(const QString &program, const QStringList &arguments, QByteArray *output,
                  const QProcessEnvironment &environment)
{
    QElapsedTimer timer;
    // The timer starts before QProcess is set up, so the seconds include starting the program as
    // well as running it.
    timer.start();
    QProcess process;
    process.setProcessEnvironment(environment);
    // Standard error goes straight to this process's stderr, so only standard output is kept for
    // the caller.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    // There is no timeout, so this waits as long as the program runs. Only a failure to finish or
    // an abnormal exit is fatal. A nonzero exit code passes, such as grep's when nothing matches.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        qFatal("%s did not finish", qUtf8Printable(program));
    // Taken before the output is read, so collecting stdout is not timed.
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (output)
        *output = process.readAllStandardOutput();
    return seconds;
}

double timeInTurns(benchmark::State &state, const std::function<double()> &measured,
                   const std::function<void()> &reference, const std::function<bool()> &after)
{
    double total = 0;
    // This flag flips every iteration. The first iteration runs measured then reference, the
    // second runs reference then measured, and so on.
    bool referenceFirst = false;
    for (auto _ : state) {
        if (referenceFirst)
            reference();
        const double seconds = measured();
        if (!referenceFirst)
            reference();
        referenceFirst = !referenceFirst;
        // Only measured's own seconds become the iteration's time; the reference runs outside it.
        state.SetIterationTime(seconds);
        total += seconds;
        // Checked after both runs, so a stop still leaves the last iteration with its pair
        // complete.
        if (after && !after())
            break;
    }
    return total;
}

void showAgainstScreenRead(benchmark::State &state, const QString &file, const char *sizeCounter,
                           const std::function<std::unique_ptr<QWidget>()> &show)
{
    const QByteArray fileName = QFile::encodeName(file);
    double shown = 0;
    double read = 0;
    double head = 0;
    qint64 screenRows = 0;
    qint64 screenBytes = 0;
    for (auto _ : state) {
        std::unique_ptr<QWidget> window;
        // Only building and showing the window is timed. The checks and the reference reads below
        // stay outside the iteration's time.
        const double seconds = secondsOf([&] { window = show(); });
        state.SetIterationTime(seconds);
        shown += seconds;
        auto *grid = window->findChild<QTableView *>(QStringLiteral("grdRecords"));
        auto *model = qobject_cast<RecordGridModel *>(grid->model());
        // If the model is not a RecordGridModel, or its row count differs from the benchmark's
        // argument, the benchmark is skipped. Returning here leaves its counters unset.
        if (!model || model->rowCount() != state.range(0)) {
            state.SkipWithError("wrong row count");
            return;
        }
        // The rows the first screen shows, and their records' bytes.
        const int first = grid->rowAt(0);
        // rowAt gives -1 below the last row, which happens when the records do not fill the
        // viewport; the screen then ends at the model's last row. For example, rows 0 to 24
        // visible with 512-byte records give 25 rows and 12800 bytes.
        int last = grid->rowAt(grid->viewport()->height() - 1);
        if (last < 0)
            last = model->rowCount() - 1;
        screenRows = last - first + 1;
        screenBytes = screenRows * model->recordSize();
        // The window is destroyed before the reference reads, so they do not run beside it.
        window.reset();
        read += secondsOf([&] {
            QByteArray bytes(screenBytes, Qt::Uninitialized);
            const int fd = ::open(fileName.constData(), O_RDONLY | O_CLOEXEC);
            qint64 got = 0;
            // Reads from the file's start until screenBytes are in; n starts at 1 only to enter
            // the loop. A read of 0 or -1 ends the loop, and -1 also lowers got. Either way got
            // then differs from screenBytes and the run stops fatally.
            for (ssize_t n = 1; fd >= 0 && got < screenBytes && n > 0; got += n)
                n = ::read(fd, bytes.data() + got, size_t(screenBytes - got));
            if (fd >= 0)
                ::close(fd);
            if (got != screenBytes)
                qFatal("cannot read the first screen of %s", fileName.constData());
        });
        // head gets the same byte count, so both references cover as many bytes as the shown
        // screen.
        head += runSeconds(QStringLiteral("head"), {QStringLiteral("-c"), QString::number(screenBytes), file});
    }
    // Rows and bytes come from the last iteration, and times are averaged per iteration. Each x_
    // ratio divides summed display time by summed reference time, so a value above 1 means the
    // window is slower.
    state.counters[sizeCounter] = QFileInfo(file).size() / 1048576.0;
    state.counters["screen_rows"] = double(screenRows);
    state.counters["screen_KiB"] = screenBytes / 1024.0;
    state.counters["read_us"] = read * 1e6 / state.iterations();
    state.counters["x_read"] = shown / read;
    state.counters["head_ms"] = head * 1000 / state.iterations();
    state.counters["x_head"] = shown / head;
}

GrepBothLocales::GrepBothLocales(QStringList arguments)
    : m_arguments(std::move(arguments))
    , m_utf8(QProcessEnvironment::systemEnvironment())
    , m_c(QProcessEnvironment::systemEnvironment())
{
    // Both environments copy the system's and differ only in LC_ALL, which overrides the other
    // locale variables.
    m_utf8.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    m_c.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
}

int GrepBothLocales::count() const
{
    QByteArray output;
    // The time is discarded: count is for checking results, not for timing.
    runSeconds(QStringLiteral("grep"), m_arguments, &output, m_c);
    return output.trimmed().toInt();
}

void GrepBothLocales::runOnce()
{
    // Each call adds one run in each locale. report divides by state.iterations(), so runOnce must
    // be called once per iteration for the per-iteration times to hold.
    m_utf8Seconds += runSeconds(QStringLiteral("grep"), m_arguments, nullptr, m_utf8);
    m_cSeconds += runSeconds(QStringLiteral("grep"), m_arguments, nullptr, m_c);
}

void GrepBothLocales::report(benchmark::State &state, double measuredSeconds) const
{
    state.counters["grep_utf8_ms"] = m_utf8Seconds * 1000 / state.iterations();
    state.counters["x_grep_utf8"] = measuredSeconds / m_utf8Seconds;
    state.counters["grep_c_ms"] = m_cSeconds * 1000 / state.iterations();
    state.counters["x_grep_c"] = measuredSeconds / m_cSeconds;
    // Compared with the faster locale's total, so x_grep is the ratio against grep's better case.
    state.counters["x_grep"] = measuredSeconds / qMin(m_utf8Seconds, m_cSeconds);
}

void exportAgainstCp(benchmark::State &state, const QString &xls, const std::function<void()> &exportOnce)
{
    // The copy goes beside the exported file, in the same folder and so on the same file system.
    const QString copy = QFileInfo(xls).absolutePath() + QStringLiteral("/copia.xls");
    double cp = 0;
    double cpSync = 0;
    double exported = 0;
    for (auto _ : state) {
        const double seconds = secondsOf(exportOnce);
        state.SetIterationTime(seconds);
        exported += seconds;
        // From the second iteration on, this cp overwrites the copy left by the previous one. The
        // copy is removed before the synced run, so that run always writes a new file.
        cp += runSeconds(QStringLiteral("cp"), {xls, copy});
        // The export returns once its file is on the disk; cp does not wait
        // for that, so it is also timed with a sync of the copy.
        QFile::remove(copy);
        cpSync += runSeconds(QStringLiteral("cp"), {xls, copy}) + runSeconds(QStringLiteral("sync"), {copy});
    }
    state.counters["xls_MiB"] = QFileInfo(xls).size() / 1048576.0;
    state.counters["cp_ms"] = cp * 1000 / state.iterations();
    // A ratio above 1 means the export takes longer than copying the file it wrote.
    state.counters["x_cp"] = exported / cp;
    state.counters["cp_sync_ms"] = cpSync * 1000 / state.iterations();
    state.counters["x_cp_sync"] = exported / cpSync;
}

ShownList::ShownList()
    : lines(new ResultLines(&host))
{
    // The list's rectangle inside the host. The host is 8 pixels larger each way, which leaves a
    // 4-pixel margin on every side, 805 by 304 in all.
    const QRect place(4, 4, 793, 292);
    host.resize(place.width() + 8, place.height() + 8);
    view = ListKit::makeList(&host, "lstRecords", place, lines);
    host.show();
    // grab renders the widget once into a pixmap, so the list is laid out and painted before any
    // benchmark uses it.
    host.grab();
}

// The child tells its own VmHWM: the ru_maxrss of a spawned child also
// counts the parent's memory, shared until the exec.
double childPeakMiB(const char *what, const QString &path)
{
    QByteArray output;
    // Reruns this same executable in child mode, where runBenchmarks does only the work and prints
    // the peak in KiB.
    runSeconds(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QString::fromLatin1(what), path},
               &output);
    bool read = false;
    const double kib = output.trimmed().toDouble(&read);
    // A failed child prints nothing, so empty or non-numeric output is fatal. For example, output
    // 51200 gives 50 MiB.
    if (!read)
        qFatal("the %s child failed: %s", what, output.constData());
    return kib / 1024.0;
}

void peakBesideStart(benchmark::State &state, const char *what, const QString &path)
{
    double peak = 0;
    double start = 0;
    for (auto _ : state) {
        // Each iteration starts two children. The counters keep the largest peak of each over all
        // iterations, not an average.
        peak = qMax(peak, childPeakMiB(what, path));
        start = qMax(start, childPeakMiB("none", path));
    }
    state.counters["peak_MiB"] = peak;
    state.counters["start_MiB"] = start;
}

int runBenchmarks(int argc, char **argv, bool (*child)(const QString &what, const QString &path),
                  const std::function<void()> &beforeRun, const std::function<void()> &afterRun)
{
    // With no platform set, widgets render offscreen so the benchmarks need no display; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication removes the arguments Qt recognises, so argc and argv are checked afterwards.
    // Children also have this application object before their work.
    QApplication app(argc, argv);
    // Child mode needs exactly three arguments: --child, what and path. Anything else runs the
    // benchmarks.
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        if (!child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])))
            return 1;
        // Printed after child returns, so the peak covers the program's start as well as the work.
        std::printf("%s\n", peakKiB().constData());
        return 0;
    }
    if (beforeRun)
        beforeRun();
    // Initialize removes the benchmark library's own flags from argv before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (afterRun)
        afterRun();
    return 0;
}
