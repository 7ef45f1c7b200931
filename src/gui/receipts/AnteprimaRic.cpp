/*
 * Runs the on-screen preview form of the receipt print dialog. The constructor gives the shared
 * ReceiptPrintDialog this window's name, title, button text, explanation and drawScreen, and
 * output sends the prepared report to the preview instead of a printer.
 */
#include "gui/receipts/AnteprimaRic.h"

#include "gui/kit/ReportPreview.h"

#include <QPainter>

namespace {
// A screen showing a sheet.
void drawScreen(QPainter &p)
{
    // Draws a dark rounded monitor, a white sheet on it, and a grey stand and base below, all in
    // the painter's coordinates.
    p.setBrush(QColor(40, 50, 70));
    p.drawRoundedRect(QRectF(66, 26, 66, 50), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(88, 31, 22, 40));
    p.setBrush(QColor(190, 190, 195));
    p.drawRect(QRectF(92, 76, 14, 10));
    p.drawRect(QRectF(80, 86, 38, 5));
}
} // namespace

TfrmAnteprimaRic::TfrmAnteprimaRic(const AppContext &context, const TSchedaRicevuta &fields, QWidget *parent)
    : ReceiptPrintDialog(
          context, fields,
          {QStringLiteral("frmAnteprimaRic"), QStringLiteral(" Anteprima di stampa"), QStringLiteral("Mostra anteprima"),
           QStringLiteral("L'anteprima mostra i dati così come appariranno in stampa.\n\n"
                          "Fai clic su Mostra anteprima per vedere il documento sullo schermo prima di stamparlo."),
           drawScreen},
          parent)
{
}

void TfrmAnteprimaRic::output(Report &report, QString *)
{
    ReportPreview::Preview(report, this);
}
