#include "gui/kit/ReportPrinter.h"

#include "core/report/PagePainter.h"
#include "core/report/Report.h"
#include "core/report/ReportModel.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace {

std::function<bool(QPrinter &)> &dialogHook()
{
    static std::function<bool(QPrinter &)> hook;
    return hook;
}

QPageLayout pageLayout(const PreparedPage &page)
{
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

bool Print(const Report &report, QWidget *parent, QString *error, const QString &jobName)
{
    if (error)
        error->clear();
    const std::vector<PreparedPage> &pages = report.preparedPages();
    if (pages.empty()) {
        if (error)
            *error = QStringLiteral("Nessuna pagina da stampare: il documento non è stato preparato.");
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The name the print queue shows for the job.
    printer.setDocName(!jobName.isEmpty() ? jobName : report.info.title.isEmpty() ? report.name : report.info.title);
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
    return PrintTo(printer, pages, error, parent);
}

bool PrintTo(QPrinter &printer, const std::vector<PreparedPage> &pages, QString *error, QWidget *parent)
{
    if (error)
        error->clear();
    const auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (pages.empty())
        return fail(QStringLiteral("Nessuna pagina da stampare: il documento non è stato preparato."));

    int first = 1;
    int last = int(pages.size());
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = qMax(1, printer.fromPage());
        last = qMin(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    if (first > last)
        return fail(QStringLiteral("Le pagine da %1 a %2 non esistono: il documento ne ha %3.")
                        .arg(printer.fromPage())
                        .arg(printer.toPage())
                        .arg(pages.size()));
    // A printer that cannot make copies itself gets every page that many times.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());

    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(pages[first - 1]));
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QStringLiteral("Impossibile avviare la stampa su %1.").arg(printer.printerName().isEmpty()
                                                                          ? printer.outputFileName()
                                                                          : printer.printerName()));
    // Shown only once the print has lasted half a second.
    const int sheets = copies * (last - first + 1);
    QProgressDialog progress(QStringLiteral("Stampa in corso..."), QStringLiteral("Annulla"), 0, sheets, parent);
    progress.setObjectName(QStringLiteral("frmStampaInCorso"));
    progress.setWindowTitle(QStringLiteral("Stampa"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    int printed = 0;
    bool firstSheet = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int number = first; number <= last; ++number) {
            progress.setLabelText(QStringLiteral("Stampa in corso: pagina %1 di %2.").arg(printed + 1).arg(sheets));
            progress.setValue(printed++);
            if (progress.wasCanceled()) {
                // Nothing half made stays: the job is withdrawn, a file removed.
                printer.abort();
                painter.end();
                if (!printer.outputFileName().isEmpty())
                    QFile::remove(printer.outputFileName());
                // The user's own choice: nothing to tell.
                return false;
            }
            const PreparedPage &page = pages[number - 1];
            if (!firstSheet) {
                printer.setPageLayout(pageLayout(page));
                if (!printer.newPage()) {
                    painter.end();
                    return fail(QStringLiteral("La stampante non ha accettato una nuova pagina."));
                }
            }
            firstSheet = false;
            PagePainter::paint(painter, page, QRectF(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size()));
        }
    }
    if (!painter.end())
        return fail(QStringLiteral("La stampa non è stata completata."));
    return true;
}

} // namespace ReportPrinter
