#include "core/report/Report.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

Report load(const QString &resource)
{
    QString error;
    std::optional<Report> report = Report::Load(resource, &error);
    if (!report)
        qFatal("%s", qUtf8Printable(error));
    return std::move(*report);
}

void prepareAndExport(benchmark::State &state, Report &report)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    QString error;
    for (auto _ : state) {
        if (!report.Prepare(&error) || !report.ExportPdf(path, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["pages"] = double(report.preparedPages().size());
}

void listOf1000Lines(benchmark::State &state)
{
    Report report = load(QStringLiteral(":/layouts/list.json"));
    ReportObject &memo = report.Find(QStringLiteral("txtRiepilogo"));
    memo.ClearLines();
    for (int i = 1; i <= 1000; ++i)
        memo.AddLine(QStringLiteral("%1  ROSSI MARIO                VIA ROMA 1          00100 ROMA (RM)  06 1234567")
                         .arg(i, 4));
    memo.SetHeight(1000 * 12.822);
    report.FindBand(QStringLiteral("MasterData")).SetHeight(1000 * 12.822 + 10);
    prepareAndExport(state, report);
}
BENCHMARK(listOf1000Lines)->Unit(benchmark::kMillisecond);

// Preparing the pages of long lists: each sheet takes its lines from where
// the previous one stopped, so the cost of a line stays the same however
// long the list. s_per_line compares the sizes in the same run.
void prepareLongList(benchmark::State &state)
{
    const int lines = int(state.range(0));
    Report report = load(QStringLiteral(":/layouts/list.json"));
    ReportObject &memo = report.Find(QStringLiteral("txtRiepilogo"));
    memo.ClearLines();
    for (int i = 1; i <= lines; ++i)
        memo.AddLine(QStringLiteral("%1  ROSSI MARIO                VIA ROMA 1          00100 ROMA (RM)  06 1234567")
                         .arg(i, 6));
    memo.SetHeight(lines * 12.822);
    report.FindBand(QStringLiteral("MasterData")).SetHeight(lines * 12.822 + 10);
    QString error;
    for (auto _ : state) {
        if (!report.Prepare(&error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["pages"] = double(report.preparedPages().size());
    state.counters["s_per_line"] =
        benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(prepareLongList)->Arg(10000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

void receipt(benchmark::State &state)
{
    Report report = load(QStringLiteral(":/layouts/receipt.json"));
    QImage logo(297, 184, QImage::Format_RGB32);
    logo.fill(QColor(30, 80, 200));
    report.Find(QStringLiteral("imgLogo")).SetPicture(logo);
    report.Find(QStringLiteral("txtNumRic")).SetText(QStringLiteral("Ricevuta n. 125"));
    report.Find(QStringLiteral("txtPagatore01")).SetText(QStringLiteral("ROSSI MARIO, VIA ROMA 1, ROMA"));
    prepareAndExport(state, report);
}
BENCHMARK(receipt)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Measuring text needs the font database of a GUI application, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
