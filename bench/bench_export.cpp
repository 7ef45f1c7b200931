// The receipt export window over a year of receipts, next to the programs it
// is measured against in the same run: showing the first screen against
// reading that screen's records from the archive (open and read here, and
// `head -c` of as many bytes), the whole export against `cp` of the file it
// wrote. Peak memory is the peak (VmHWM) of a child process that does
// one thing only (show, or show and export), reported as peak_MiB; the child
// "empty" shows the window over an empty archive, Qt's own share.
#include "BenchSupport.h"
#include "ReceiptArchiveGenerator.h"

#include "core/receipts/ReceiptExport.h"
#include "core/receipts/ReceiptGridModel.h"
#include "gui/kit/Forms.h"
#include "gui/receipts/ExpRic.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {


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
    const QString archive = GeneratedReceiptArchive(int(state.range(0)));
    showAgainstScreenRead(state, archive, "archive_MiB", [&archive] { return showWindow(archive); });
}
BENCHMARK(showFirstScreen)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void exportAll(benchmark::State &state)
{
    const QString archive = GeneratedReceiptArchive(int(state.range(0)));
    const QString xls = QFileInfo(archive).absolutePath() + QStringLiteral("/Ricevute.xls");
    auto window = showWindow(archive);
    exportAgainstCp(state, xls, [&] { exportFrom(*window, xls); });
}
BENCHMARK(exportAll)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void peakMemory(benchmark::State &state, const char *what)
{
    const int receipts = int(state.range(0));
    const QString archive = receipts > 0 ? GeneratedReceiptArchive(receipts) : workDir().filePath(QStringLiteral("2026.ric"));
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
bool child(const QString &what, const QString &archive)
{
    const QString xls = QFileInfo(archive).absolutePath() + QStringLiteral("/Ricevute.xls");
    if (what == QLatin1String("whole"))
        return ExportReceipts(xls, LoadReceiptGrid(archive));
    auto window = showWindow(archive);
    auto *grid = window->findChild<QTableView *>(QStringLiteral("grdRecords"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    window->grab();
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    window->grab();
    if (what == QLatin1String("export"))
        exportFrom(*window, xls);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, child);
}
