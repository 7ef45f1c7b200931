#include "BenchSupport.h"
#include "core/report/Report.h"
#include "gui/kit/ReportPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QPrinter>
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
    state.counters["pages"] = report.sheetCount();
}

// The printed list of the result windows, with lines of a summary.
Report longList(int lines)
{
    Report report = load(QStringLiteral(":/layouts/list.json"));
    ReportObject &memo = report.Find(QStringLiteral("txtRiepilogo"));
    memo.ClearLines();
    for (int i = 1; i <= lines; ++i)
        memo.AddLine(QStringLiteral("%1  ROSSI MARIO                VIA ROMA 1          00100 ROMA (RM)  06 1234567")
                         .arg(i, 6));
    memo.SetHeight(lines * 12.822);
    report.FindBand(QStringLiteral("MasterData")).SetHeight(lines * 12.822 + 10);
    return report;
}

void listOf1000Lines(benchmark::State &state)
{
    Report report = longList(1000);
    prepareAndExport(state, report);
}
BENCHMARK(listOf1000Lines)->Unit(benchmark::kMillisecond);

// Preparing the pages of long lists: each sheet takes its lines from where
// the previous one stopped, so the cost of a line stays the same however
// long the list. s_per_line compares the sizes in the same run.
void prepareLongList(benchmark::State &state)
{
    const int lines = int(state.range(0));
    Report report = longList(lines);
    QString error;
    size_t pages = 0;
    for (auto _ : state) {
        // Every sheet made and held, as the preview holds them.
        if (!report.Prepare(&error) || (pages = report.preparedPages().size()) == 0) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["pages"] = double(pages);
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

// Where a print goes: to a file as a print-to-file printer does, to the
// CUPS queue QUORVANE_CUPS_QUEUE names (scripts/cups-test.sh sets one up;
// the print ends when the job is handed to CUPS), or drawn sheet by sheet
// on a printer writing a file, as printers that take no PDF are served.
enum class Target { File, Queue, Drawn };

// Printing a long list through the print path against the engine's own PDF
// writer on the same prepared report, in turns, in the same run. Both make
// their sheets from the prepared layout.
void printAgainstPdf(benchmark::State &state, Target target)
{
    const int lines = int(state.range(0));
    Report report = longList(lines);
    QString error;
    if (!report.Prepare(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const QString printed = workDir().filePath(QStringLiteral("printed.pdf"));
    const QString written = workDir().filePath(QStringLiteral("written.pdf"));
    double pdfSeconds = 0;
    const double printSeconds = timeInTurns(
        state,
        [&] {
            return secondsOf([&] {
                QPrinter printer(QPrinter::HighResolution);
                if (target == Target::Queue) {
                    printer.setPrinterName(qEnvironmentVariable("QUORVANE_CUPS_QUEUE"));
                } else {
                    printer.setOutputFormat(QPrinter::PdfFormat);
                    printer.setOutputFileName(printed);
                }
                const ReportPrinter::Route route =
                    target == Target::Drawn ? ReportPrinter::Route::Painted : ReportPrinter::RouteFor(printer);
                if (!ReportPrinter::PrintTo(printer, report, route, &error))
                    qFatal("print: %s", qPrintable(error));
            });
        },
        [&] {
            pdfSeconds += secondsOf([&] {
                if (!report.ExportPdf(written, &error))
                    qFatal("pdf: %s", qPrintable(error));
            });
        });
    state.counters["pages"] = double(report.sheetCount());
    state.counters["print_us_per_line"] = printSeconds / double(state.iterations()) / lines * 1e6;
    state.counters["pdf_us_per_line"] = pdfSeconds / double(state.iterations()) / lines * 1e6;
    state.counters["ratio"] = printSeconds / pdfSeconds;
    if (target != Target::Queue) {
        state.counters["print_MB"] = double(QFileInfo(printed).size()) / 1e6;
        state.counters["pdf_MB"] = double(QFileInfo(written).size()) / 1e6;
    }
}
BENCHMARK_CAPTURE(printAgainstPdf, toFile, Target::File)
    ->Arg(20000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(printAgainstPdf, drawn, Target::Drawn)
    ->Arg(20000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// From Stampa to the file a cups-pdf queue makes of the job, which is what
// the user waits for: the job as the layout's own PDF writes it, streams
// not deflated, handed to CUPS as the print route used to (as_written),
// against the print route itself, which deflates its jobs (deflated). The
// queue's folder is QUORVANE_CUPS_OUT; the time ends when the queue has no
// job left and its file is there.
void queueToPrintedFile(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const QString queue = qEnvironmentVariable("QUORVANE_CUPS_QUEUE");
    const QDir out(qEnvironmentVariable("QUORVANE_CUPS_OUT"));
    Report report = longList(lines);
    QString error;
    if (!report.Prepare(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const auto printedFile = [&](const std::function<void(const QString &title)> &hand) {
        static int job = 0;
        const QString title = QStringLiteral("bench-%1").arg(++job);
        return secondsOf([&] {
            hand(title);
            for (;;) {
                QByteArray pending;
                runSeconds(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}, &pending);
                if (pending.trimmed().isEmpty()
                    && !out.entryList({title + QStringLiteral("*.pdf")}, QDir::Files).isEmpty())
                    break;
                QThread::msleep(100);
            }
        });
    };
    const QString asWritten = workDir().filePath(QStringLiteral("as-written.pdf"));
    double writtenSeconds = 0, deflatedSeconds = 0;
    qint64 writtenBytes = 0;
    for (auto _ : state) {
        writtenSeconds += printedFile([&](const QString &title) {
            if (!report.ExportPdf(asWritten, &error))
                qFatal("pdf: %s", qPrintable(error));
            writtenBytes = QFileInfo(asWritten).size();
            runSeconds(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-t"), title, asWritten});
        });
        const double deflated = printedFile([&](const QString &title) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPrinterName(queue);
            printer.setDocName(title);
            if (!ReportPrinter::PrintTo(printer, report, &error))
                qFatal("print: %s", qPrintable(error));
        });
        deflatedSeconds += deflated;
        state.SetIterationTime(deflated);
    }
    const double turns = double(state.iterations());
    state.counters["pages"] = double(report.sheetCount());
    state.counters["as_written_s"] = writtenSeconds / turns;
    state.counters["as_written_MB"] = double(writtenBytes) / 1e6;
    state.counters["deflated_s"] = deflatedSeconds / turns;
    state.counters["ratio"] = deflatedSeconds / writtenSeconds;
}

// The peak memory of a child writing a long list as PDF (pdf), next to that
// of a child that only builds the list (list) and of one that holds every
// sheet before writing them (held). What writing adds, beyond_MiB, stays
// the same from 10,000 to 200,000 lines.
void pdfPeakMemory(benchmark::State &state)
{
    const QString lines = QString::number(state.range(0));
    double written = 0, listed = 0, held = 0;
    for (auto _ : state) {
        written = qMax(written, childPeakMiB("pdf", lines));
        listed = qMax(listed, childPeakMiB("list", lines));
        held = qMax(held, childPeakMiB("held", lines));
    }
    state.counters["peak_MiB"] = written;
    state.counters["list_MiB"] = listed;
    state.counters["beyond_MiB"] = written - listed;
    state.counters["held_beyond_MiB"] = held - listed;
}
BENCHMARK(pdfPeakMemory)->Arg(10000)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A child's work: build a list of `lines` lines, then write it as PDF a
// sheet at a time, or hold every sheet and write them, or nothing more.
bool child(const QString &what, const QString &lines)
{
    Report report = longList(lines.toInt());
    const QString path = workDir().filePath(QStringLiteral("child.pdf"));
    QString error;
    if (what == QLatin1String("list"))
        return true;
    if (!report.Prepare(&error))
        return false;
    // Held: every sheet made and kept, as a preview keeps them, then written.
    if (what == QLatin1String("held") && !report.HoldSheets({}))
        return false;
    return report.ExportPdf(path, &error);
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty("QUORVANE_CUPS_QUEUE"))
        benchmark::RegisterBenchmark("printAgainstPdf/toQueue", printAgainstPdf, Target::Queue)
            ->Arg(20000)
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
    if (!qEnvironmentVariableIsEmpty("QUORVANE_CUPS_QUEUE") && !qEnvironmentVariableIsEmpty("QUORVANE_CUPS_OUT"))
        benchmark::RegisterBenchmark("queueToPrintedFile", queueToPrintedFile)
            ->Arg(20000)
            ->Arg(200000)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    return runBenchmarks(argc, argv, child);
}
