/*
 * Builds a print dialog for one receipt. It hands ReceiptPrintDialog its texts and a printer
 * drawing, and overrides output so that the report goes to ReportPrinter::Print under a job name
 * made from the receipt's fields.
 */
#include "gui/receipts/StampaRic.h"

#include "core/receipts/ReceiptPrint.h"
#include "gui/kit/ReportPrinter.h"

#include <QPainter>

namespace {
// A printer putting out a sheet.
void drawPrinter(QPainter &p)
{
    // Order sets the overlap. The back sheet (y 30–60) is partly covered by the grey body (y
    // 56–90). The front sheet (y 84–106) is painted last, so it lies over the body's lower edge.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(78, 30, 40, 30));
    p.setBrush(QColor(190, 190, 195));
    p.drawRoundedRect(QRectF(66, 56, 64, 34), 4, 4);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(78, 84, 40, 22));
}
} // namespace

TfrmStampaRic::TfrmStampaRic(const AppContext &context, const TSchedaRicevuta &fields, QWidget *parent)
    : ReceiptPrintDialog(context, fields,
                         {QStringLiteral("frmStampaRic"), QStringLiteral(" Stampa ricevuta"), QStringLiteral("Stampa"),
                          QStringLiteral("Il documento corrente verrà stampato su carta con i dati che hai digitato.\n\n"
                                         "Premi Stampa per avviare la stampa oppure Annulla per rinunciare."),
                          drawPrinter},
                         parent)
{
}

void TfrmStampaRic::output(Report &report, QString *error)
{
    // The job name comes from fields(), the receipt given to the constructor.
    ReportPrinter::Print(report, this, error, ReceiptJobName(fields()));
}
