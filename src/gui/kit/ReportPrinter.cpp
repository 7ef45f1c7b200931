#include "gui/kit/ReportPrinter.h"

#include "core/report/PagePainter.h"
#include "core/report/Report.h"
#include "core/report/ReportModel.h"
#include "gui/kit/WorkProgress.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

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

bool PrintTo(QPrinter &printer, const Report &report, QString *error, QWidget *parent)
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

    int first = 1;
    int last = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = qMax(1, printer.fromPage());
        last = qMin(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    if (first > last)
        return fail(QStringLiteral("Le pagine da %1 a %2 non esistono: il documento ne ha %3.")
                        .arg(printer.fromPage())
                        .arg(printer.toPage())
                        .arg(count));
    // A printer that cannot make copies itself gets every page that many times.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());

    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(report.sheetSize(first - 1)));
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QStringLiteral("Impossibile avviare la stampa su %1.").arg(printer.printerName().isEmpty()
                                                                          ? printer.outputFileName()
                                                                          : printer.printerName()));
    const int sheets = copies * (last - first + 1);
    WorkProgress progress(parent, QStringLiteral("frmStampaInCorso"), QStringLiteral("Stampa"),
                          QStringLiteral("Stampa in corso: pagina %1 di %2."), sheets);
    int printed = 0;
    bool cancelled = false;
    QString refused;
    // Each sheet is made, printed and let go: a long list never stands
    // whole in memory.
    const auto printSheet = [&](PreparedPage &&page) {
        if (!progress.step(printed)) {
            cancelled = true;
            return false;
        }
        if (printed > 0) {
            printer.setPageLayout(pageLayout(page.size));
            if (!printer.newPage()) {
                refused = QStringLiteral("La stampante non ha accettato una nuova pagina.");
                return false;
            }
        }
        ++printed;
        PagePainter::paint(painter, page, QRectF(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size()));
        return true;
    };
    for (int copy = 0; copy < copies && !cancelled && refused.isEmpty(); ++copy) {
        int sheet = 0;
        const bool made = report.EachSheet([&](PreparedPage &&page) {
            ++sheet;
            // Sheets before the range are made only to be let go; after it, none.
            return sheet < first || (printSheet(std::move(page)) && sheet < last);
        });
        if (!made && !cancelled && refused.isEmpty() && sheet < last)
            refused = QStringLiteral("Impossibile preparare le pagine da stampare.");
    }
    if (cancelled) {
        // Nothing half made stays: the job is withdrawn, a file removed.
        printer.abort();
        painter.end();
        if (!printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
        // The user's own choice: nothing to tell.
        return false;
    }
    if (!refused.isEmpty()) {
        painter.end();
        return fail(refused);
    }
    if (!painter.end())
        return fail(QStringLiteral("La stampa non è stata completata."));
    return true;
}

} // namespace ReportPrinter
