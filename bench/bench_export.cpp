// The receipt export window over a year of receipts, next to the programs it
// is measured against in the same run: showing the first screen against
// `grep -c x` over the archive, exporting against `cp` of a file as large as
// the export. Peak memory is the ru_maxrss of a child process that does one
// thing only (show, or show and export), reported as peak_MiB; the child
// "empty" shows the window over an empty archive, Qt's own share.
#include "ReceiptArchiveGenerator.h"

#include "receipts/ExpRic.h"
#include "receipts/ReceiptExport.h"
#include "receipts/ReceiptGridModel.h"
#include "shell/Forms.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <memory>

extern char **environ;

namespace {

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// One archive per size for the whole run; the year's archive file name.
QString archiveOf(int receipts)
{
    static QMap<int, QString> made;
    if (!made.contains(receipts)) {
        const QString folder = workDir().filePath(QString::number(receipts));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/2026.ric");
        QString error;
        if (!GenerateReceiptArchive(path, receipts, &error))
            qFatal("%s", qUtf8Printable(error));
        made.insert(receipts, path);
    }
    return made.value(receipts);
}

double runSeconds(const QString &program, const QStringList &arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        qFatal("%s did not finish", qUtf8Printable(program));
    return timer.nsecsElapsed() / 1e9;
}

AppContext contextFor(const QString &archive)
{
    return {ProgramFolder(QFileInfo(archive).absolutePath() + QLatin1Char('/')), nullptr};
}

// The window as the receipt editor opens it, with its first screen drawn.
std::unique_ptr<TfrmExpRic> showWindow(const QString &archive)
{
    auto window = std::make_unique<TfrmExpRic>(contextFor(archive), archive);
    window->show();
    window->grab();
    return window;
}

ReceiptGridModel &gridOf(TfrmExpRic &window)
{
    auto *grid = window.findChild<QTableView *>(QStringLiteral("grdRecords"));
    return *qobject_cast<ReceiptGridModel *>(grid->model());
}

// The window's own export, as its button runs it once the user said Yes.
void exportFrom(TfrmExpRic &window, const QString &xlsPath)
{
    QString error;
    if (!ExportReceipts(xlsPath, gridOf(window), &error))
        qFatal("%s", qUtf8Printable(error));
}

void showFirstScreen(benchmark::State &state)
{
    const QString archive = archiveOf(int(state.range(0)));
    double grep = 0;
    double shown = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto window = showWindow(archive);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        shown += seconds;
        if (gridOf(*window).rowCount() != state.range(0))
            state.SkipWithError("wrong row count");
        window.reset();
        grep += runSeconds(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("x"), archive});
    }
    state.counters["archive_MiB"] = QFileInfo(archive).size() / 1048576.0;
    state.counters["grep_ms"] = grep * 1000 / state.iterations();
    state.counters["x_grep"] = shown / grep;
}
BENCHMARK(showFirstScreen)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void exportAll(benchmark::State &state)
{
    const QString archive = archiveOf(int(state.range(0)));
    const QString xls = QFileInfo(archive).absolutePath() + QStringLiteral("/Ricevute.xls");
    const QString copy = QFileInfo(archive).absolutePath() + QStringLiteral("/copia.xls");
    auto window = showWindow(archive);
    double cp = 0;
    double cpSync = 0;
    double exported = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        exportFrom(*window, xls);
        const double seconds = timer.nsecsElapsed() / 1e9;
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
BENCHMARK(exportAll)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The references alone, for the record.
void grepCount(benchmark::State &state)
{
    const QString archive = archiveOf(int(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(runSeconds(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("x"), archive}));
}
BENCHMARK(grepCount)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Runs this program again as a child doing one thing and returns its peak
// resident memory in MiB.
double childPeakMiB(const char *what, const QString &archive)
{
    const QByteArray self = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    const QByteArray path = QFile::encodeName(archive);
    char *argv[] = {const_cast<char *>(self.constData()), const_cast<char *>("--child"), const_cast<char *>(what),
                    const_cast<char *>(path.constData()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.constData(), nullptr, nullptr, argv, environ) != 0)
        qFatal("cannot start the child: %s", std::strerror(errno));
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("the %s child failed", what);
    return usage.ru_maxrss / 1024.0;
}

void peakMemory(benchmark::State &state, const char *what)
{
    const int receipts = int(state.range(0));
    const QString archive = receipts > 0 ? archiveOf(receipts) : workDir().filePath(QStringLiteral("2026.ric"));
    double peak = 0;
    for (auto _ : state)
        peak = qMax(peak, childPeakMiB(what, archive));
    state.counters["peak_MiB"] = peak;
    state.counters["archive_MiB"] = QFileInfo(archive).size() / 1048576.0;
}
BENCHMARK_CAPTURE(peakMemory, empty, "show")->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peakMemory, show, "show")->Arg(100000)->Arg(300000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peakMemory, export, "export")->Arg(100000)->Arg(300000)->Iterations(1)->Unit(benchmark::kMillisecond);
// For contrast: the same export with every row in memory first.
BENCHMARK_CAPTURE(peakMemory, wholeList, "whole")->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child: shows the window, scrolls to the last receipt and back, and
// for "export" writes the sheet; "whole" only loads every row and writes them.
int child(const QString &what, const QString &archive)
{
    const QString xls = QFileInfo(archive).absolutePath() + QStringLiteral("/Ricevute.xls");
    if (what == QLatin1String("whole"))
        return ExportReceipts(xls, LoadReceiptGrid(archive)) ? 0 : 1;
    auto window = showWindow(archive);
    auto *grid = window->findChild<QTableView *>(QStringLiteral("grdRecords"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    window->grab();
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    window->grab();
    if (what == QLatin1String("export"))
        exportFrom(*window, xls);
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
