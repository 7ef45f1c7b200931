// The payer export window over a generated payer file, next to the programs
// it is measured against in the same run: showing the first screen against
// `grep -c x` over the payer file, exporting against `cp` (and `cp` + `sync`)
// of a file as large as the export. Peak memory is the ru_maxrss of a child
// process that does one thing only, reported as peak_MiB; the child "empty"
// shows the window over an empty payer file, Qt's own share.
#include "PayerFileGenerator.h"

#include "archive/ArchiveFiles.h"
#include "payers/ExpClienti.h"
#include "payers/PayerExport.h"
#include "payers/PayerGridModel.h"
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

// One program folder per size for the whole run, holding Pagatori.pro.
QString folderOf(int cards)
{
    static QMap<int, QString> made;
    if (!made.contains(cards)) {
        const QString folder = workDir().filePath(QString::number(cards)) + QLatin1Char('/');
        QDir().mkpath(folder);
        QString error;
        if (!GeneratePayerFile(PayerFilePath(folder), cards, &error))
            qFatal("%s", qUtf8Printable(error));
        made.insert(cards, folder);
    }
    return made.value(cards);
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

// The window as the payer card opens it, with its first screen drawn.
std::unique_ptr<TfrmExpClienti> showWindow(const QString &folder)
{
    auto window = std::make_unique<TfrmExpClienti>(AppContext{ProgramFolder(folder), nullptr});
    window->show();
    window->grab();
    return window;
}

PayerGridModel &gridOf(TfrmExpClienti &window)
{
    auto *grid = window.findChild<QTableView *>(QStringLiteral("grdRecords"));
    return *qobject_cast<PayerGridModel *>(grid->model());
}

// The window's own export, as its button runs it once the user said Yes.
void exportFrom(TfrmExpClienti &window, const QString &xlsPath)
{
    QString error;
    if (ExportPayers(xlsPath, gridOf(window), &error) != PayerExport::Outcome::Written)
        qFatal("%s", qUtf8Printable(error));
}

void showFirstScreen(benchmark::State &state)
{
    const QString folder = folderOf(int(state.range(0)));
    const QString payers = PayerFilePath(folder);
    double grep = 0;
    double shown = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto window = showWindow(folder);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        shown += seconds;
        if (gridOf(*window).rowCount() != state.range(0))
            state.SkipWithError("wrong row count");
        window.reset();
        grep += runSeconds(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("x"), payers});
    }
    state.counters["payers_MiB"] = QFileInfo(payers).size() / 1048576.0;
    state.counters["grep_ms"] = grep * 1000 / state.iterations();
    state.counters["x_grep"] = shown / grep;
}
BENCHMARK(showFirstScreen)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void exportAll(benchmark::State &state)
{
    const QString folder = folderOf(int(state.range(0)));
    const QString xls = folder + QStringLiteral("Pagatori.xls");
    const QString copy = folder + QStringLiteral("copia.xls");
    auto window = showWindow(folder);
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

// The reference alone, for the record.
void grepCount(benchmark::State &state)
{
    const QString payers = PayerFilePath(folderOf(int(state.range(0))));
    for (auto _ : state)
        state.SetIterationTime(runSeconds(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("x"), payers}));
}
BENCHMARK(grepCount)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Runs this program again as a child doing one thing and returns its peak
// resident memory in MiB.
double childPeakMiB(const char *what, const QString &folder)
{
    const QByteArray self = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    const QByteArray path = QFile::encodeName(folder);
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
    const int cards = int(state.range(0));
    QString folder = workDir().filePath(QStringLiteral("empty/"));
    if (cards > 0)
        folder = folderOf(cards);
    else
        QDir().mkpath(folder);
    double peak = 0;
    for (auto _ : state)
        peak = qMax(peak, childPeakMiB(what, folder));
    state.counters["peak_MiB"] = peak;
    state.counters["payers_MiB"] = QFileInfo(PayerFilePath(folder)).size() / 1048576.0;
}
BENCHMARK_CAPTURE(peakMemory, empty, "show")->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peakMemory, show, "show")->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peakMemory, export, "export")->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
// For contrast: the same export with every row in memory first.
BENCHMARK_CAPTURE(peakMemory, wholeList, "whole")->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child: shows the window, scrolls to the last card and back, and for
// "export" writes the sheet; "whole" only loads every row and writes them.
int child(const QString &what, const QString &folder)
{
    const QString xls = folder + QStringLiteral("Pagatori.xls");
    if (what == QLatin1String("whole"))
        return ExportPayers(xls, LoadPayerGrid(PayerFilePath(folder))) ? 0 : 1;
    auto window = showWindow(folder);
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
