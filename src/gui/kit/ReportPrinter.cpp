#include "gui/kit/ReportPrinter.h"

#include "core/base/LateLibrary.h"
#include "core/report/PagePainter.h"
#include "core/report/PdfWriter.h"
#include "core/report/Report.h"
#include "core/report/ReportModel.h"
#include "gui/kit/WorkProgress.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryDir>

#ifdef QUORVANE_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace {

using ReportPrinter::Route;

std::function<bool(QPrinter &)> &dialogHook()
{
    static std::function<bool(QPrinter &)> hook;
    return hook;
}

QPageLayout pageLayout(const QSizeF &units)
{
    const QSizeF mm = units / ReportUnits::perMm;
    const bool landscape = mm.width() > mm.height();
    const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// The sheets a print takes: first to last, copies times.
struct Walk
{
    int first = 1;
    int last = 1;
    int copies = 1;

    int sheets() const { return copies * (last - first + 1); }
};

enum class Walked { Done, Cancelled, Refused };

// Makes each sheet of the walk, hands it to out and lets it go, showing
// progress after half a second: a long list never stands whole in memory.
// out returns false when the printer refused the sheet.
Walked walkSheets(const Report &report, const Walk &walk, QWidget *parent,
                  const std::function<bool(int printed, PreparedPage &&sheet)> &out)
{
    WorkProgress progress(parent, QStringLiteral("frmStampaInCorso"), QStringLiteral("Stampa"),
                          QStringLiteral("Stampa in corso: pagina %1 di %2."), walk.sheets());
    int printed = 0;
    Walked walked = Walked::Done;
    for (int copy = 0; copy < walk.copies && walked == Walked::Done; ++copy) {
        int sheet = 0;
        const bool made = report.EachSheet([&](PreparedPage &&page) {
            // Sheets before the range are made only to be let go; after it, none.
            if (++sheet < walk.first)
                return true;
            if (!progress.step(printed)) {
                walked = Walked::Cancelled;
                return false;
            }
            if (!out(printed++, std::move(page))) {
                walked = Walked::Refused;
                return false;
            }
            return sheet < walk.last;
        });
        if (!made && walked == Walked::Done && sheet < walk.last)
            walked = Walked::Refused;
    }
    return walked;
}

QString printerOf(const QPrinter &printer)
{
    return printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName();
}

// Draws every sheet on the printer, for printers that take no PDF.
bool paintTo(QPrinter &printer, const Report &report, const Walk &walk, QString *error, QWidget *parent)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(report.sheetSize(walk.first - 1)));
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("Impossibile avviare la stampa su %1.").arg(printerOf(printer));
        return false;
    }
    QString refused = QStringLiteral("Impossibile preparare le pagine da stampare.");
    const Walked walked = walkSheets(report, walk, parent, [&](int printed, PreparedPage &&page) {
        if (printed > 0) {
            printer.setPageLayout(pageLayout(page.size));
            if (!printer.newPage()) {
                refused = QStringLiteral("La stampante non ha accettato una nuova pagina.");
                return false;
            }
        }
        PagePainter::paint(painter, page, QRectF(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size()));
        return true;
    });
    if (walked == Walked::Cancelled) {
        // Nothing half made stays: the job is withdrawn, a file removed.
        printer.abort();
        painter.end();
        if (!printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
        // The user's own choice: nothing to tell.
        return false;
    }
    if (walked == Walked::Refused) {
        painter.end();
        if (error)
            *error = refused;
        return false;
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("La stampa non è stata completata.");
        return false;
    }
    return true;
}

#ifdef QUORVANE_HAVE_CUPS
// The CUPS calls a print job needs. libcups is opened at the first print to
// a queue, not at start: with the twenty libraries it brings, it would add
// a few milliseconds to every start of the program.
struct CupsCalls
{
    decltype(&cupsAddOption) addOption = nullptr;
    decltype(&cupsPrintFile) printFile = nullptr;
    decltype(&cupsFreeOptions) freeOptions = nullptr;
    decltype(&cupsLastErrorString) lastError = nullptr;
    QString missing; // why they could not be had
};

const CupsCalls &cupsCalls()
{
    static const CupsCalls calls = [] {
        CupsCalls found;
        LateLibrary library(QStringLiteral("cups"), 2);
        library.resolve(found.addOption, "cupsAddOption");
        library.resolve(found.printFile, "cupsPrintFile");
        library.resolve(found.freeOptions, "cupsFreeOptions");
        library.resolve(found.lastError, "cupsLastErrorString");
        found.missing = library.missing;
        return found;
    }();
    return calls;
}

// Hands a finished PDF to the CUPS queue with the choices made in the print
// dialog, as Qt's own CUPS printing does.
bool submit(const QPrinter &printer, const QString &pdf, const QSizeF &firstSheet, QString *error)
{
    const CupsCalls &cups = cupsCalls();
    if (!cups.missing.isEmpty()) {
        if (error)
            *error = QStringLiteral("Impossibile stampare su %1: il sistema di stampa CUPS non è disponibile (%2).")
                         .arg(printer.printerName(), cups.missing);
        return false;
    }
    std::vector<std::pair<QByteArray, QByteArray>> choices;
    const QPageLayout layout = pageLayout(firstSheet);
    choices.push_back({"media", layout.pageSize().key().toLatin1()});
    if (printer.copyCount() > 1) {
        choices.push_back({"copies", QByteArray::number(printer.copyCount())});
        if (printer.collateCopies())
            choices.push_back({"Collate", "True"});
    }
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        choices.push_back({"sides", "one-sided"});
        break;
    case QPrinter::DuplexLongSide:
        choices.push_back({"sides", "two-sided-long-edge"});
        break;
    case QPrinter::DuplexShortSide:
        choices.push_back({"sides", "two-sided-short-edge"});
        break;
    case QPrinter::DuplexAuto:
        break;
    }
    if (layout.orientation() == QPageLayout::Landscape)
        choices.push_back({"landscape", ""});
    // What the dialog's own page of CUPS options set, as name and value pairs.
    const QStringList dialogChoices =
        printer.printEngine()->property(QPrintEngine::PrintEnginePropertyKey(0xfe00)).toStringList();
    for (qsizetype i = 0; i + 1 < dialogChoices.size(); i += 2)
        choices.push_back({dialogChoices[i].toLocal8Bit(), dialogChoices[i + 1].toLocal8Bit()});

    cups_option_t *options = nullptr;
    int optionCount = 0;
    for (const auto &[name, value] : choices)
        optionCount = cups.addOption(name.constData(), value.constData(), optionCount, &options);
    const int job = cups.printFile(printer.printerName().toLocal8Bit().constData(), QFile::encodeName(pdf).constData(),
                                   printer.docName().toLocal8Bit().constData(), optionCount, options);
    cups.freeOptions(optionCount, options);
    if (job > 0)
        return true;
    if (error)
        *error = QStringLiteral("La stampante %1 non ha accettato il documento: %2")
                     .arg(printer.printerName(), QString::fromLocal8Bit(cups.lastError()));
    return false;
}
#endif

// Writes the sheets as PDF: into the file chosen for a print to file, or
// into a file of the job's own that goes to the CUPS queue once complete.
// Stopped with Annulla, nothing is left: no file, no job.
bool writeTo(QPrinter &printer, const Report &report, const Walk &walk, Route route, QString *error,
             QWidget *parent)
{
    QTemporaryDir jobFolder;
    const QString path = route == Route::PdfFile ? printer.outputFileName()
                                                 : jobFolder.filePath(QStringLiteral("job.pdf"));
    // A print job is read by CUPS's filters or kept by the user as a file:
    // deflated, it is about a fifth of the size, whatever a layout says for
    // the PDFs it makes itself.
    Report::DocumentInfo info = report.info;
    info.compress = true;
    PdfWriter writer(info);
    const auto writerFailure = [&] {
        return Report::Diagnostic{writer.failure(), path, writer.error()}.message();
    };
    if ((route == Route::PdfJob && !jobFolder.isValid()) || !writer.Begin(path)) {
        if (error)
            *error = QStringLiteral("Impossibile avviare la stampa su %1.").arg(printerOf(printer));
        return false;
    }
    const Walked walked =
        walkSheets(report, walk, parent, [&](int, PreparedPage &&page) { return writer.AddSheet(page); });
    if (walked == Walked::Cancelled)
        return false;
    if (walked == Walked::Refused || !writer.Finish()) {
        if (error)
            *error = writer.failure() != Report::Failure::None
                         ? writerFailure()
                         : QStringLiteral("Impossibile preparare le pagine da stampare.");
        return false;
    }
#ifdef QUORVANE_HAVE_CUPS
    if (route == Route::PdfJob)
        return submit(printer, path, report.sheetSize(walk.first - 1), error);
#endif
    return true;
}

} // namespace

namespace ReportPrinter {

void setDialogHook(std::function<bool(QPrinter &)> hook)
{
    dialogHook() = std::move(hook);
}

bool Print(const Report &report, QWidget *parent, QString *error, const QString &jobName)
{
    if (error)
        error->clear();
    const int sheets = report.sheetCount();
    if (sheets == 0) {
        if (error)
            *error = QStringLiteral("Nessuna pagina da stampare: il documento non è stato preparato.");
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The name the print queue shows for the job.
    printer.setDocName(!jobName.isEmpty() ? jobName : report.info.title.isEmpty() ? report.name : report.info.title);
    printer.setPageLayout(pageLayout(report.sheetSize(0)));
    printer.setFromTo(1, sheets);

    bool accepted = false;
    if (dialogHook()) {
        accepted = dialogHook()(printer);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Stampa"));
        dialog.setMinMax(1, sheets);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        dialog.setOption(QAbstractPrintDialog::PrintToFile);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        return false;
    return PrintTo(printer, report, error, parent);
}

Route RouteFor(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printer.outputFileName().isEmpty() ? Route::Painted : Route::PdfFile;
#ifdef QUORVANE_HAVE_CUPS
    // CUPS takes PDF for every queue and converts it for the printer.
    if (!printer.printerName().isEmpty())
        return Route::PdfJob;
#endif
    return Route::Painted;
}

bool PrintTo(QPrinter &printer, const Report &report, QString *error, QWidget *parent)
{
    return PrintTo(printer, report, RouteFor(printer), error, parent);
}

bool PrintTo(QPrinter &printer, const Report &report, Route route, QString *error, QWidget *parent)
{
    if (error)
        error->clear();
    const auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const int count = report.sheetCount();
    if (count == 0)
        return fail(QStringLiteral("Nessuna pagina da stampare: il documento non è stato preparato."));

    Walk walk;
    walk.first = 1;
    walk.last = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        walk.first = qMax(1, printer.fromPage());
        walk.last = qMin(count, printer.toPage() > 0 ? printer.toPage() : count);
    }
    if (walk.first > walk.last)
        return fail(QStringLiteral("Le pagine da %1 a %2 non esistono: il documento ne ha %3.")
                        .arg(printer.fromPage())
                        .arg(printer.toPage())
                        .arg(count));
    // A job CUPS receives is copied by CUPS; a file or a printer that cannot
    // make copies itself gets every page that many times.
    walk.copies = route == Route::PdfJob || printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    switch (route) {
    case Route::Painted:
        return paintTo(printer, report, walk, error, parent);
    case Route::PdfFile:
    case Route::PdfJob:
        return writeTo(printer, report, walk, route, error, parent);
    }
    return false;
}

} // namespace ReportPrinter
