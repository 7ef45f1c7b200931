/*
 * Sends a prepared report to a printer page by page. Print refuses an unprepared report and sets
 * up a high-resolution printer from the first page's size. It then asks through a print dialog, or
 * through the installed hook when one is set, before handing over to PrintTo. PrintTo narrows the
 * pages to the chosen range and repeats them for copies the printer cannot make itself. It also
 * sets each sheet's paper size from its page before painting it full-page.
 */
#include "report/ReportPrinter.h"

#include "report/PagePainter.h"
#include "report/Report.h"
#include "report/ReportModel.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// A function-local static that exists from first use. While it holds a function, Print calls it
// instead of opening the dialog, and false from it cancels printing.
std::function<bool(QPrinter &)> &dialogHook()
{
    static std::function<bool(QPrinter &)> hook;
    return hook;
}

QPageLayout pageLayout(const PreparedPage &page)
{
    // The page size is in layout units, and dividing by perMm gives millimetres. A 297 x 210 mm
    // page is wider than high, so the paper is given as 210 x 297 and turned to landscape.
    const QSizeF mm = page.size / ReportUnits::perMm;
    const bool landscape = mm.width() > mm.height();
    const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace

namespace ReportPrinter {

void setDialogHook(std::function<bool(QPrinter &)> hook)
{
    dialogHook() = std::move(hook);
}

bool Print(const Report &report, QWidget *parent, QString *error)
{
    // Cleared first so that a cancelled dialog returns false with an empty message, which callers
    // take as nothing to report.
    if (error)
        error->clear();
    const std::vector<PreparedPage> &pages = report.preparedPages();
    if (pages.empty()) {
        if (error)
            *error = QStringLiteral("Nothing to print: the layout has not been prepared");
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.info.title.isEmpty() ? report.name : report.info.title);
    printer.setPageLayout(pageLayout(pages.front()));
    printer.setFromTo(1, int(pages.size()));

    bool accepted = false;
    if (dialogHook()) {
        accepted = dialogHook()(printer);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Stampa"));
        dialog.setMinMax(1, int(pages.size()));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        dialog.setOption(QAbstractPrintDialog::PrintToFile);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        return false;
    return PrintTo(printer, pages, error);
}

bool PrintTo(QPrinter &printer, const std::vector<PreparedPage> &pages, QString *error)
{
    const auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (pages.empty())
        return fail(QStringLiteral("Nothing to print: the layout has not been prepared"));

    int first = 1;
    int last = int(pages.size());
    // Only a chosen range with a positive start narrows the pages, and a zero end means up to the
    // last. With 5 pages, 2-3 prints pages 2 to 3 and 3-0 prints 3 to 5. A range of 7-9 puts first
    // at 7, past last at 5, and fails.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = qMax(1, printer.fromPage());
        last = qMin(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    if (first > last)
        return fail(QStringLiteral("The page range %1-%2 holds none of the %3 pages")
                        .arg(printer.fromPage())
                        .arg(printer.toPage())
                        .arg(pages.size()));
    // A printer that cannot make copies itself gets every page that many times.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());

    // Full-page mode with the zero margins of pageLayout lets each page be painted over the whole
    // paper rectangle.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(pages[first - 1]));
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QStringLiteral("Cannot start printing on %1").arg(printer.printerName().isEmpty()
                                                                          ? printer.outputFileName()
                                                                          : printer.printerName()));
    bool firstSheet = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int number = first; number <= last; ++number) {
            const PreparedPage &page = pages[number - 1];
            // The first sheet's layout is set before begin. Later sheets get theirs just before
            // newPage, so pages of different sizes each get their own paper.
            if (!firstSheet) {
                printer.setPageLayout(pageLayout(page));
                if (!printer.newPage()) {
                    painter.end();
                    return fail(QStringLiteral("The printer refused a new page"));
                }
            }
            firstSheet = false;
            PagePainter::paint(painter, page, QRectF(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size()));
        }
    }
    if (!painter.end())
        return fail(QStringLiteral("Printing did not finish"));
    return true;
}

} // namespace ReportPrinter
