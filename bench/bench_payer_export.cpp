// The payer export window over a generated payer file, next to the programs
// it is measured against in the same run: showing the first screen against
// reading that screen's records from the payer file (open and read here, and
// `head -c` of as many bytes), the whole export against `cp` (and `cp` +
// `sync`) of the file it wrote. Peak memory is the peak (VmHWM) of a
// child process that does one thing only, reported as peak_MiB; the child
// "empty" shows the window over an empty payer file, Qt's own share.
#include "BenchSupport.h"
#include "PayerFileGenerator.h"

#include "core/archive/ArchiveFiles.h"
#include "core/payers/PayerExport.h"
#include "core/payers/PayerGridModel.h"
#include "gui/kit/Forms.h"
#include "gui/payers/ExpClienti.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

namespace {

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
    showAgainstScreenRead(state, PayerFilePath(folder), "payers_MiB", [&folder] { return showWindow(folder); });
}
BENCHMARK(showFirstScreen)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

QByteArray sha1Of(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        qFatal("cannot read %s", qUtf8Printable(path));
    return hash.result();
}

// What the window's export wrote, per size, to be compared with the whole
// list's file: the streamed route must write the very same bytes.
QMap<int, QByteArray> &exportedSha1()
{
    static QMap<int, QByteArray> sums;
    return sums;
}

void exportAll(benchmark::State &state)
{
    const QString folder = folderOf(int(state.range(0)));
    const QString xls = folder + QStringLiteral("Pagatori.xls");
    auto window = showWindow(folder);
    exportAgainstCp(state, xls, [&] { exportFrom(*window, xls); });
    exportedSha1().insert(int(state.range(0)), sha1Of(xls));
}
BENCHMARK(exportAll)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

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
    // The whole list writes through the general, cell-by-cell route.
    if (std::strcmp(what, "whole") == 0 && exportedSha1().contains(cards)) {
        const bool same = sha1Of(folder + QStringLiteral("Pagatori.xls")) == exportedSha1().value(cards);
        state.counters["same_bytes"] = same;
        if (!same)
            state.SkipWithError("the window's export differs from the whole list's");
    }
}
BENCHMARK_CAPTURE(peakMemory, empty, "show")->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peakMemory, show, "show")->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peakMemory, export, "export")->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
// For contrast: the same export with every row in memory first.
BENCHMARK_CAPTURE(peakMemory, wholeList, "whole")->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child: shows the window, scrolls to the last card and back, and for
// "export" writes the sheet; "whole" only loads every row and writes them.
bool child(const QString &what, const QString &folder)
{
    const QString xls = folder + QStringLiteral("Pagatori.xls");
    if (what == QLatin1String("whole"))
        return ExportPayers(xls, LoadPayerGrid(PayerFilePath(folder)));
    auto window = showWindow(folder);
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
