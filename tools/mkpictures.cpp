// Draws the README's pictures with the program's own windows and report
// engine: the start menu, the receipt editor holding a receipt, and the
// printed receipt as the engine lays it out on A4.
#include "archive/ArchiveFiles.h"
#include "receipts/ReceiptPrint.h"
#include "receipts/ReceiptRules.h"
#include "receipts/Ricevuta.h"
#include "report/PagePainter.h"
#include "shell/Clock.h"
#include "shell/Quorvane.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

TSchedaRicevuta sample()
{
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

bool save(QWidget *window, const QString &path)
{
    window->show();
    QApplication::processEvents();
    // Two thirds of the screen: the size a README shows.
    return window->grab().toImage().scaledToWidth(910, Qt::SmoothTransformation).save(path);
}

} // namespace

int main(int argc, char *argv[])
{
    // An offscreen screen of a common office size, as the windows are drawn for.
    QTemporaryDir config;
    {
        QFile screen(config.filePath(QStringLiteral("screen.json")));
        if (!screen.open(QIODevice::WriteOnly))
            return 1;
        screen.write(R"({"windowFrameMargins": false, "screens": [{"name": "screen", "x": 0, "y": 0,
                        "width": 1366, "height": 900, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.filePath(QStringLiteral("screen.json")).toLocal8Bit());
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: quorvane_mkpictures <folder>\n";
        return 2;
    }
    const QDir out(args.at(1));
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 30)); });
    Quorvane::installItalianTranslation();

    QTemporaryDir folder;
    Quorvane program{ProgramFolder(folder.path())};
    bool saved = save(program.forms().frmAvvio, out.filePath(QStringLiteral("menu.png")));
    program.forms().frmAvvio->hide();

    TfrmRicevuta *editor = program.forms().frmRicevuta;
    editor->setArchive(ReceiptArchivePath(folder.path() + QLatin1Char('/'), QStringLiteral("2026")),
                       QStringLiteral(" Quorvane - Archivio ricevute anno 2026"));
    editor->show();
    editor->loadFields(sample(), QStringLiteral("12"));
    saved = save(editor, out.filePath(QStringLiteral("ricevuta.png"))) && saved;
    editor->hide();

    QString error;
    std::optional<Report> report = LoadReceiptLayout(&error);
    if (!report) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    FillReceiptLayout(*report, sample(), LoadLogo(folder.filePath(QStringLiteral("Logo.bmp"))));
    if (!report->Prepare(&error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    // A4 at 75 dots per inch: as large as a README shows it.
    const PreparedPage &page = report->preparedPages().front();
    QImage sheet((page.size * 75.0 / 96.0).toSize(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::Antialiasing);
        PagePainter::paint(painter, page, QRectF(QPointF(0, 0), sheet.size()));
    }
    saved = sheet.save(out.filePath(QStringLiteral("stampa.png"))) && saved;
    return saved ? 0 : 1;
}
