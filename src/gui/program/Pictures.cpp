/*
 * Draws the program's own pictures, using a fixed clock and a fresh program instance in a
 * temporary folder. Take forces every window into existence and grabs the start menu, the receipt
 * editor holding the sample receipt, the payer window and the summary menu. It then renders the
 * sample receipt through the report engine into a sheet at 75 dpi. ScreenConfig describes the
 * offscreen screen that these sizes assume.
 */
#include "gui/program/Pictures.h"

#include "core/archive/ArchiveFiles.h"
#include "core/base/Clock.h"
#include "core/receipts/ReceiptPrint.h"
#include "core/receipts/ReceiptRules.h"
#include "core/report/PagePainter.h"
#include "gui/payers/Clienti.h"
#include "gui/program/Quorvane.h"
#include "gui/receipts/Ricevuta.h"
#include "gui/summary/MenuRiepCosti.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

namespace {

TSchedaRicevuta sample()
{
    // The sample receipt is the same for every picture. The amount in words is derived from
    // Importo, and NormalizeAmount runs only once all fields are set.
    TSchedaRicevuta r;
    r.NumRic = QStringLiteral("12");
    r.Data = QStringLiteral("12/12/2026");
    r.Importo = QStringLiteral("350");
    r.Cents = QStringLiteral("00");
    r.ImpLettere = ReceiptRules::WordsOfEuros(r.Importo);
    r.CentLettere = QStringLiteral("00");
    r.Ricevente01 = QStringLiteral("Studio di Musica Bianchi");
    r.Ricevente02 = QStringLiteral("Via Garibaldi 24");
    r.Ricevente03 = QStringLiteral("47121 Forlì (FC)");
    r.Ricevente04 = QStringLiteral("P. IVA 01234567890");
    r.Pagatore01 = QStringLiteral("Rossi Mario");
    r.Pagatore02 = QStringLiteral("Via Emilia 10, 47121 Forlì");
    r.Causale01 = QStringLiteral("Lezioni di pianoforte, mese di dicembre");
    r.Causale02 = QStringLiteral("Otto lezioni individuali");
    ReceiptRules::NormalizeAmount(r);
    return r;
}

QImage shot(QWidget *window)
{
    window->show();
    // Processing events lets the window lay itself out and paint before it is grabbed.
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    window->hide();
    return image;
}

QImage printedReceipt(const QString &folder)
{
    std::optional<Report> report = LoadReceiptLayout();
    if (!report)
        return {};
    FillReceiptLayout(*report, sample(), LoadLogo(folder + QStringLiteral("/Logo.bmp")));
    // If the layout cannot be loaded or prepared, the result is a null image and no "stampa"
    // picture is drawn.
    if (!report->Prepare())
        return {};
    const PreparedPage &page = report->preparedPages().front();
    // The page size is in 96-per-inch units and is scaled to 75 dpi. A width of 794 becomes 794 ×
    // 75 / 96 ≈ 620 pixels.
    QImage sheet((page.size * 75.0 / 96.0).toSize(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    PagePainter::paint(painter, page, QRectF(QPointF(0, 0), sheet.size()));
    return sheet;
}

} // namespace

namespace Pictures {

QByteArray ScreenConfig()
{
    return R"({"windowFrameMargins": false, "screens": [{"name": "screen", "x": 0, "y": 0,
               "width": 1366, "height": 900, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
}

QMap<QString, QImage> Take()
{
    // The same day in every picture, whenever they are drawn.
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 30)); });
    QMap<QString, QImage> pictures;
    QTemporaryDir folder;
    // If the temporary folder cannot be made, Take returns an empty map.
    if (!folder.isValid())
        return pictures;
    {
        // The braces destroy the program and its windows before the receipt is printed, while the
        // temporary folder still exists.
        Quorvane program{ProgramFolder(folder.path())};
        // Calling forms() creates every window that has not been made yet.
        const Forms &forms = program.forms();
        pictures.insert(QStringLiteral("menu"), shot(forms.frmAvvio));

        TfrmRicevuta *editor = forms.frmRicevuta;
        editor->setArchive(ReceiptArchivePath(folder.path() + QLatin1Char('/'), QStringLiteral("2026")),
                           QStringLiteral(" Quorvane - Archivio ricevute anno 2026"));
        editor->show();
        editor->loadFields(sample(), QStringLiteral("12"));
        pictures.insert(QStringLiteral("ricevuta"), shot(editor));
        pictures.insert(QStringLiteral("clienti"), shot(forms.frmClienti));
        pictures.insert(QStringLiteral("riepilogo"), shot(forms.frmMenuRiepCosti));
    }
    pictures.insert(QStringLiteral("stampa"), printedReceipt(folder.path()));
    // The empty source is set once all pictures are taken, which leaves the fixed day in force
    // only for their drawing.
    Clock::setSource({});
    return pictures;
}

} // namespace Pictures
