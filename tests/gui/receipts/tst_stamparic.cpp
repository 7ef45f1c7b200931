/*
 * Tests the receipt sheet in three ways: by filling the layout directly, by exporting it to PDF
 * and reading back its words or pixels, and by driving the print, preview and logo windows through
 * their buttons. printed() is the shared path for the sheet checks. It loads the layout, fills it
 * from a TSchedaRicevuta, prepares it and exports a PDF into m_dir. sheetFromStampaRic() produces
 * the same sheet through the printing window, with a PrintDialogAnswer that turns the print job
 * into a PDF file. DesktopLog collects what the windows say to the user, and tests that need
 * poppler-utils skip when the tool is absent.
 */
#include "core/archive/TSchedaRicevuta.h"
#include "core/receipts/ReceiptArtwork.h"
#include "core/receipts/ReceiptPrint.h"
#include "gui/kit/Messages.h"
#include "gui/kit/ReportPreview.h"
#include "gui/kit/ReportPrinter.h"
#include "gui/receipts/AnteprimaRic.h"
#include "gui/receipts/Logo.h"
#include "gui/receipts/StampaRic.h"

#include "support/DesktopLog.h"
#include "support/GuiTestMain.h"
#include "support/PdfWords.h"
#include "support/PrintDialogAnswer.h"

#include <QApplication>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

using PdfWords::haveTool;
using PdfWords::run;
using PdfWords::textIn;
using PdfWords::Word;

// Returns each word of the PDF with its position, which textIn needs to pick the text lying inside
// a box.
std::vector<Word> wordsOf(const QString &pdf)
{
    return PdfWords::words(pdf);
}

// The blanks around the number and the amount in words are deliberate: the filled sheet must show
// them trimmed, so " 7/2026 " prints as "7/2026" and "CENTOVENTI " with " 50" prints as
// "CENTOVENTI/50". Fields not set here stay empty.
TSchedaRicevuta sample()
{
    TSchedaRicevuta r;
    r.NumRic = QStringLiteral(" 7/2026 ");
    r.Data = QStringLiteral("01/03/2026");
    r.Importo = QStringLiteral("120");
    r.Cents = QStringLiteral("50");
    r.ImpLettere = QStringLiteral("CENTOVENTI ");
    r.CentLettere = QStringLiteral(" 50");
    r.Ricevente01 = QStringLiteral("Ditta Rossi");
    r.Ricevente04 = QStringLiteral("Milano");
    r.Pagatore01 = QStringLiteral("Mario Bianchi");
    r.Pagatore02 = QStringLiteral("Via Roma 1");
    r.Causale01 = QStringLiteral("Affitto marzo");
    r.Causale02 = QStringLiteral("Saldo");
    return r;
}

} // namespace

class TestStampaRic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void filledTextsAreExact();
    void sheetTexts_data();
    void sheetTexts();
    void longPayerIsCutAtTheBoxEdge();
    void logoScalesFromTheTopLeft();
    void missingOrDamagedLogoGivesTheDefault();
    void printDialog_data();
    void printDialog();
    void previewShowsTheSheet();
    void logoWindow_data();
    void logoWindow();
    void logoWindowKeepsTheEarlierFile_data();
    void logoWindowKeepsTheEarlierFile();
    void printingWindowsSetTheFormats_data();
    void printingWindowsSetTheFormats();

private:
    // Prints sample() through the printing window, using folder as the program folder so that a
    // Logo.bmp saved there appears on the sheet.
    QString sheetFromStampaRic(const QString &folder, const QString &name);
    // Any failure in loading, preparing or exporting ends the whole run with qFatal, because no
    // sheet check can go on without the PDF.
    QString printed(const TSchedaRicevuta &fields, const QImage &logo, const QString &name);
    // Every PDF and PNG is written here; a file name reused by later rows is simply overwritten.
    QTemporaryDir m_dir;
};

void TestStampaRic::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QString TestStampaRic::printed(const TSchedaRicevuta &fields, const QImage &logo, const QString &name)
{
    QString error;
    std::optional<Report> report = LoadReceiptLayout(&error);
    if (!report)
        qFatal("layout: %s", qPrintable(error));
    FillReceiptLayout(*report, fields, logo);
    if (!report->Prepare(&error))
        qFatal("Prepare: %s", qPrintable(error));
    const QString path = m_dir.filePath(name);
    if (!report->ExportPdf(path, &error))
        qFatal("ExportPdf: %s", qPrintable(error));
    return path;
}

// pdftotext splits on blanks, so the exact texts are checked on the layout.
void TestStampaRic::filledTextsAreExact()
{
    QString error;
    std::optional<Report> report = LoadReceiptLayout(&error);
    QVERIFY2(report, qPrintable(error));
    TSchedaRicevuta fields = sample();
    // Tabs, blanks and the CR LF around the value must all be trimmed away, leaving exactly "Via
    // Roma 1".
    fields.Pagatore02 = QStringLiteral("\t Via Roma 1 \r\n");
    FillReceiptLayout(*report, fields, ReceiptArtwork::defaultLogo());
    // Each text is checked under its plain name and under its "_B" twin, so both copies on the
    // sheet are covered.
    for (const QString &suffix : {QString(), QStringLiteral("_B")}) {
        QCOMPARE(report->Find(QStringLiteral("txtNumRic") + suffix).text(), QStringLiteral("Ricevuta n. 7/2026"));
        // The layout keeps two blanks after "Data:". pdftotext folds them into one, which is why
        // this exact check is done here and not on the PDF.
        QCOMPARE(report->Find(QStringLiteral("txtData") + suffix).text(), QStringLiteral("Data:  01/03/2026"));
        QCOMPARE(report->Find(QStringLiteral("txtImpLettere") + suffix).text(), QStringLiteral("CENTOVENTI/50"));
        QCOMPARE(report->Find(QStringLiteral("txtPagatore02") + suffix).text(), QStringLiteral("Via Roma 1"));
    }
    // Filling the same report again replaces every earlier value. An empty record keeps only the
    // fixed labels, including the trailing blank after "n." and the "/" between the empty words
    // and cents.
    FillReceiptLayout(*report, TSchedaRicevuta{}, ReceiptArtwork::defaultLogo());
    QCOMPARE(report->Find(QStringLiteral("txtNumRic")).text(), QStringLiteral("Ricevuta n. "));
    QCOMPARE(report->Find(QStringLiteral("txtData_B")).text(), QStringLiteral("Data:  "));
    QCOMPARE(report->Find(QStringLiteral("txtImpLettere")).text(), QStringLiteral("/"));
}

void TestStampaRic::sheetTexts_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QString>("expected");
    // Boxes are in layout units. Each receiver's-copy box mostly sits 587.34 lower than its
    // payer's twin, for example 62.74 + 587.34 = 650.08, though a few boxes shift by other amounts
    // or move in x.
    const QRectF numRic(457.32, 62.74, 279.69, 30.24), numRicB(457.32, 650.08, 279.69, 30.24);
    const QRectF data(457.32, 101.29, 279.69, 26.46), dataB(457.32, 688.63, 279.69, 26.46);
    const QRectF words(99.02, 204.09, 631.18, 15.12), wordsB(98.27, 793.70, 631.18, 15.12);
    const QRectF importo(498.90, 337.13, 185.20, 26.46), importoB(498.90, 923.72, 185.20, 26.46);
    const QRectF cents(702.99, 337.13, 34.02, 26.46), centsB(702.99, 923.72, 34.02, 26.46);
    const QRectF bollo(56.69, 362.83, 200.32, 18.90), bolloB(58.58, 950.17, 200.32, 18.90);
    const QRectF payer2(147.40, 173.86, 585.83, 16.63), payer2B(147.40, 763.47, 585.83, 16.63);
    const QRectF causale1(102.05, 249.45, 631.18, 16.63), causale1B(102.05, 837.54, 631.18, 16.63);
    const QRectF ricevente4(207.87, 120.94, 238.11, 15.12), ricevente4B(207.87, 706.77, 238.11, 15.12);
    const QRectF copy(43.46, 476.22, 706.77, 16.63), copyB(43.46, 1062.05, 706.77, 16.63);

    QTest::newRow("number, payer's copy") << false << numRic << "Ricevuta n. 7/2026";
    QTest::newRow("number, receiver's copy") << false << numRicB << "Ricevuta n. 7/2026";
    QTest::newRow("date, payer's copy") << false << data << "Data: 01/03/2026";
    QTest::newRow("date, receiver's copy") << false << dataB << "Data: 01/03/2026";
    QTest::newRow("words, payer's copy") << false << words << "CENTOVENTI/50";
    QTest::newRow("words, receiver's copy") << false << wordsB << "CENTOVENTI/50";
    QTest::newRow("euros, payer's copy") << false << importo << "120";
    QTest::newRow("euros, receiver's copy") << false << importoB << "120";
    QTest::newRow("cents, payer's copy") << false << cents << "50";
    QTest::newRow("cents, receiver's copy") << false << centsB << "50";
    // The stamp line is the only filled text that differs between the two copies.
    QTest::newRow("stamp, payer's copy") << false << bollo << "BOLLO VIGENTE";
    QTest::newRow("stamp, receiver's copy") << false << bolloB << "BOLLO APPOSTO SULL'ORIGINALE";
    QTest::newRow("payer line 2") << false << payer2 << "Via Roma 1";
    QTest::newRow("payer line 2, receiver's copy") << false << payer2B << "Via Roma 1";
    QTest::newRow("reason line 1") << false << causale1 << "Affitto marzo";
    QTest::newRow("reason line 1, receiver's copy") << false << causale1B << "Affitto marzo";
    QTest::newRow("receiver line 4") << false << ricevente4 << "Milano";
    QTest::newRow("receiver line 4, receiver's copy") << false << ricevente4B << "Milano";
    QTest::newRow("payer's copy heading") << false << copy << "COPIA PER IL PAGATORE";
    QTest::newRow("receiver's copy heading") << false << copyB << "COPIA PER IL RICEVENTE";
    // pdftotext drops the trailing blank, so the empty number reads "Ricevuta n." and a field with
    // no label reads as "".
    QTest::newRow("empty number") << true << numRicB << "Ricevuta n.";
    QTest::newRow("empty date") << true << data << "Data:";
    QTest::newRow("empty words") << true << words << "/";
    QTest::newRow("empty euros") << true << importo << "";
    QTest::newRow("empty cents") << true << centsB << "";
    QTest::newRow("empty payer") << true << payer2 << "";
}

void TestStampaRic::sheetTexts()
{
    if (!haveTool("pdftotext"))
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(bool, empty);
    QFETCH(QRectF, box);
    QFETCH(QString, expected);
    // Each row exports again, to empty.pdf or sample.pdf depending on the row.
    const QString pdf = printed(empty ? TSchedaRicevuta() : sample(), ReceiptArtwork::defaultLogo(),
                                empty ? QStringLiteral("empty.pdf") : QStringLiteral("sample.pdf"));
    QCOMPARE(textIn(wordsOf(pdf), box), expected);
}

void TestStampaRic::longPayerIsCutAtTheBoxEdge()
{
    if (!haveTool("pdftotext"))
        QSKIP("pdftotext (poppler-utils) is not installed");
    TSchedaRicevuta fields = sample();
    // Thirty "NOMELUNGO " pieces, trimmed, give 299 characters, far wider than the payer box.
    fields.Pagatore01 = QString(QStringLiteral("NOMELUNGO ")).repeated(30).trimmed();
    const std::vector<Word> words = wordsOf(printed(fields, ReceiptArtwork::defaultLogo(), QStringLiteral("long.pdf")));
    // The right edge of the payer box is 147.40 + 585.83 = 733.23 layout units, scaled by
    // PdfWords::pt(1) into the coordinates of the word positions. Half a unit of slack is allowed.
    const double right = (147.40 + 585.83) * PdfWords::pt(1);
    bool any = false;
    for (const Word &w : words) {
        if (!w.text.startsWith(QStringLiteral("NOMELUNGO")))
            continue;
        any = true;
        QVERIFY2(w.xMax <= right + 0.5, qPrintable(QStringLiteral("%1 ends at %2").arg(w.xMax).arg(right)));
    }
    // This guards against a vacuous pass in which no piece of the name was printed at all.
    QVERIFY(any);
}

void TestStampaRic::logoScalesFromTheTopLeft()
{
    if (!haveTool("pdftoppm"))
        QSKIP("pdftoppm (poppler-utils) is not installed");
    // A wide red logo fills the width of its box from the top-left corner.
    QImage logo(400, 100, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const QString pdf = printed(sample(), logo, QStringLiteral("logo.pdf"));
    const QString prefix = m_dir.filePath(QStringLiteral("logo"));
    // With -singlefile, pdftoppm writes exactly prefix + ".png". At 96 dpi the test uses layout
    // units directly as pixel positions.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, prefix});
    QImage page(prefix + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    const auto isRed = [&](double x, double y) {
        const QColor c = page.pixelColor(int(x), int(y));
        return c.red() > 200 && c.green() < 80 && c.blue() < 80;
    };
    // Box 52.91, 52.91, 148.91 x 83.15; the logo is 148.91 x 37.23 at its top.
    for (const double top : {52.91, 638.74}) {
        // The first two points lie inside the scaled logo, near its top-left and its bottom-right
        // (198 < 201.82 and 34 < 37.23). The last two lie below it, which shows the logo was
        // neither stretched to the full height nor centred vertically.
        QVERIFY(isRed(56, top + 3));
        QVERIFY(isRed(198, top + 34));
        QVERIFY(!isRed(120, top + 45));
        QVERIFY(!isRed(120, top + 78));
    }
}

void TestStampaRic::missingOrDamagedLogoGivesTheDefault()
{
    // The parent folder "none" does not exist, so this file cannot be found.
    const QString missing = m_dir.filePath(QStringLiteral("none/Logo.bmp"));
    const QString damaged = m_dir.filePath(QStringLiteral("Logo.bmp"));
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file starts like a bitmap but cannot be decoded.
    file.write("BM not really a bitmap");
    file.close();
    const QImage fallback = ReceiptArtwork::defaultLogo();
    // 297 × 184 is the default logo's size, which later tests use to recognise it.
    QCOMPARE(fallback.size(), QSize(297, 184));
    QCOMPARE(LoadLogo(missing), fallback);
    QCOMPARE(LoadLogo(damaged), fallback);

    // A readable file is loaded at its own size, not replaced by the default.
    QImage own(30, 20, QImage::Format_RGB32);
    own.fill(Qt::green);
    QVERIFY(own.save(damaged, "BMP"));
    QCOMPARE(LoadLogo(damaged).size(), QSize(30, 20));
}

// Prints through the printing dialog to a PDF file instead of a printer.
QString TestStampaRic::sheetFromStampaRic(const QString &folder, const QString &name)
{
    const QString path = m_dir.filePath(name);
    // The answer lives until this function returns, which covers the click below. Returning true
    // accepts the dialog.
    const PrintDialogAnswer toFile([path](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    TfrmStampaRic dialog(AppContext{ProgramFolder(folder), nullptr}, sample());
    dialog.show();
    // The PDF is read straight after this returns, so printing has to finish within the click.
    dialog.findChild<QPushButton *>(QStringLiteral("btnStampa"))->click();
    return path;
}

void TestStampaRic::printDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("answer"); // of the engine's print dialog
    QTest::addColumn<bool>("printed");
    QTest::addColumn<bool>("reachable"); // the printer
    QTest::newRow("Stampa, printed") << "btnStampa" << true << true << true;
    QTest::newRow("Stampa, print dialog cancelled") << "btnStampa" << false << false << true;
    QTest::newRow("Annulla") << "btnAnnulla" << true << false << true;
    // Here the output path lies inside a "missing/" folder that does not exist, so the file cannot
    // be written and the print cannot start.
    QTest::newRow("Stampa, printer unreachable") << "btnStampa" << true << false << false;
}

void TestStampaRic::printDialog()
{
    if (!haveTool("pdftotext"))
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(QString, button);
    QFETCH(bool, answer);
    QFETCH(bool, printed);
    QFETCH(bool, reachable);
    // The row tag becomes the file name with blanks turned into underscores, for example
    // "dialog-Stampa,_printed.pdf". The replace applies only to this part, not to the "missing/"
    // prefix.
    const QString path = m_dir.filePath((reachable ? QString() : QStringLiteral("missing/"))
                                        + QStringLiteral("dialog-%1.pdf").arg(QTest::currentDataTag()).replace(' ', '_'));
    // Only btnStampa may reach the engine's print dialog; Annulla must close without asking.
    bool asked = false;
    const PrintDialogAnswer toFile([&](QPrinter &printer) {
        asked = true;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return answer;
    });
    DesktopLog desktop;
    TfrmStampaRic dialog(AppContext{ProgramFolder(m_dir.path()), nullptr}, sample());
    // The title starts with a blank.
    QCOMPARE(dialog.windowTitle(), QStringLiteral(" Stampa ricevuta"));
    dialog.show();
    dialog.findChild<QPushButton *>(button)->click();
    const QStringList messages = desktop.texts();

    // The window hides in all four cases, whether or not anything was printed.
    QVERIFY(!dialog.isVisible());
    // A printer that cannot be reached is said in Italian, naming it.
    QCOMPARE(messages, reachable ? QStringList()
                                 : QStringList{QStringLiteral("Impossibile avviare la stampa su %1.").arg(path)});
    QCOMPARE(asked, button == QLatin1String("btnStampa"));
    QCOMPARE(QFile::exists(path), printed);
    if (printed) {
        const std::vector<Word> words = wordsOf(path);
        // The boxes sample both copies: the number of the payer's copy, and the words and stamp of
        // the receiver's copy.
        QCOMPARE(textIn(words, QRectF(457.32, 62.74, 279.69, 30.24)), QStringLiteral("Ricevuta n. 7/2026"));
        QCOMPARE(textIn(words, QRectF(98.27, 793.70, 631.18, 15.12)), QStringLiteral("CENTOVENTI/50"));
        QCOMPARE(textIn(words, QRectF(58.58, 950.17, 200.32, 18.90)), QStringLiteral("BOLLO APPOSTO SULL'ORIGINALE"));
    }
}

void TestStampaRic::previewShowsTheSheet()
{
    TfrmAnteprimaRic dialog(AppContext{ProgramFolder(m_dir.path()), nullptr}, sample());
    QCOMPARE(dialog.windowTitle(), QStringLiteral(" Anteprima di stampa"));
    dialog.show();
    auto *btnStampa = dialog.findChild<QPushButton *>(QStringLiteral("btnStampa"));
    // In the preview window, btnStampa carries the label "Mostra anteprima".
    QCOMPARE(btnStampa->text(), QStringLiteral("Mostra anteprima"));

    // The preview is modal, so the click below blocks until it closes. The timer runs inside that
    // loop, records the preview's modality and closes it, which lets the click return.
    bool modal = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget())) {
            modal = preview->isModal();
            preview->close();
        }
    });
    poll.start(20);
    btnStampa->click();
    poll.stop();
    // modal is set only if a ReportPreview actually became the active modal widget, so this checks
    // both that the preview opened and that it was modal.
    QVERIFY(modal);
    QVERIFY(!dialog.isVisible());
}

void TestStampaRic::logoWindow_data()
{
    // What the user does in the logo window, and the colour then printed in
    // the logo box's top-left corner and lower part in both copies.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("picked"); // content of the file the user picks
    QTest::addColumn<QSize>("savedSize");
    QTest::addColumn<QString>("corner");
    QTest::addColumn<QString>("lower");
    // The euro and damaged-file rows save the 297 × 184 default. The eraser saves a 2 × 2 white
    // picture, and a picked file is saved at its own 60 × 20.
    QTest::newRow("euro button") << "imgEuro" << "" << QSize(297, 184) << "white" << "blue";
    QTest::newRow("eraser button") << "btnCancLogo" << "" << QSize(2, 2) << "white" << "white";
    QTest::newRow("picked bitmap") << "btnSfoglia" << "red bmp" << QSize(60, 20) << "red" << "white";
    QTest::newRow("picked jpeg") << "btnSfoglia" << "red jpg" << QSize(60, 20) << "red" << "white";
    QTest::newRow("picked damaged file") << "btnSfoglia" << "damaged" << QSize(297, 184) << "white" << "blue";
}

void TestStampaRic::logoWindow()
{
    if (!haveTool("pdftoppm") || !haveTool("pdftotext"))
        QSKIP("poppler-utils are not installed");
    QFETCH(QString, action);
    QFETCH(QString, picked);
    QFETCH(QSize, savedSize);
    QFETCH(QString, corner);
    QFETCH(QString, lower);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString pickedPath;
    if (!picked.isEmpty()) {
        // The extension chooses the format QImage saves in; the damaged file takes a .bmp name but
        // holds no picture.
        pickedPath = folder.filePath(picked == QLatin1String("red jpg") ? QStringLiteral("pick.jpg")
                                                                        : QStringLiteral("pick.bmp"));
        if (picked == QLatin1String("damaged")) {
            QFile file(pickedPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        } else {
            QImage red(60, 20, QImage::Format_RGB32);
            red.fill(Qt::red);
            QVERIFY(red.save(pickedPath));
        }
    }
    {
        DesktopLog desktop;
        // This is the path the file chooser returns. It is empty for rows that never open the
        // chooser.
        desktop.files = {pickedPath};
        TfrmLogo window(AppContext{ProgramFolder(folder.path()), nullptr});
        QCOMPARE(window.windowTitle(), QStringLiteral(" Impostazione logo"));
        window.show();
        // A new folder has no Logo.bmp, so the window starts from the default.
        QCOMPARE(window.logo(), ReceiptArtwork::defaultLogo()); // no Logo.bmp yet
        if (action == QLatin1String("btnSfoglia")) {
            window.findChild<QPushButton *>(action)->click();
            QCOMPARE(desktop.chooserTitles, QStringList{QStringLiteral("Selezionare il logo della Ditta in formato Jpeg o Bitmap.")});
        } else {
            // The euro and eraser controls are looked up as plain widgets and clicked with the
            // mouse, so these rows do not depend on them being push buttons.
            auto *button = window.findChild<QWidget *>(action);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Applica saves Logo.bmp into the program folder and closes the window. The block then
        // ends, before a separate printing window reads the saved file.
        window.findChild<QPushButton *>(QStringLiteral("btnApplica"))->click();
        QVERIFY(!window.isVisible());
    }

    const QImage saved(folder.filePath(QStringLiteral("Logo.bmp")), "BMP");
    QCOMPARE(saved.size(), savedSize);

    // The name joins action and picked, for example "logo-btnSfogliared_bmp.pdf".
    const QString pdf = sheetFromStampaRic(folder.path(), QStringLiteral("logo-%1.pdf").arg(action + picked).replace(' ', '_'));
    const QString prefix = pdf + QStringLiteral("-page");
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    const auto colourAt = [&](double x, double y) {
        const QColor c = page.pixelColor(int(x), int(y));
        // Any colour outside the three classes is returned as its hex name, so a failed comparison
        // shows the pixel actually found.
        if (c.red() > 200 && c.green() > 200 && c.blue() > 200)
            return QStringLiteral("white");
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
            return QStringLiteral("red");
        if (c.blue() > c.red() + 60)
            return QStringLiteral("blue");
        return c.name();
    };
    // Box 148.91 x 83.15: a corner just inside its top-left, and a row below a
    // wide logo scaled to the box width, which the default euro ring crosses.
    for (const double top : {52.91, 638.74}) {
        QCOMPARE(colourAt(55, top + 3), corner);
        bool blue = false, white = true;
        // A 60 × 20 logo scaled to width 148.91 is about 49.64 high, so the row at top + 60 runs
        // below it and must be all white. The default logo must show at least one blue pixel on
        // that row.
        for (int x = 90; x < 160; ++x) {
            const QString c = colourAt(x, top + 60);
            blue = blue || c == QLatin1String("blue");
            white = white && c == QLatin1String("white");
        }
        QCOMPARE(lower == QLatin1String("blue") ? blue : white, true);
    }
}

void TestStampaRic::logoWindowKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("defaultShown"); // after the button
    QTest::newRow("Annulla") << "btnAnnulla" << true << false;
    // A folder that cannot take the file: Logo.bmp is a folder itself.
    QTest::newRow("Applica e chiudi, save fails") << "btnApplica" << false << true;
}

void TestStampaRic::logoWindowKeepsTheEarlierFile()
{
    QFETCH(QString, button);
    QFETCH(bool, writable);
    QFETCH(bool, defaultShown);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString logoPath = folder.filePath(QStringLiteral("Logo.bmp"));
    QImage earlier(30, 20, QImage::Format_RGB32);
    earlier.fill(Qt::green);
    if (writable)
        QVERIFY(earlier.save(logoPath, "BMP"));
    else
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Logo.bmp")));
    DesktopLog desktop;
    TfrmLogo window(AppContext{ProgramFolder(folder.path()), nullptr});
    window.show();
    // The eraser changes only the shown picture; the button clicked next decides whether it is
    // saved.
    QTest::mouseClick(window.findChild<QWidget *>(QStringLiteral("btnCancLogo")), Qt::LeftButton);
    window.findChild<QPushButton *>(button)->click();
    const QStringList messages = desktop.texts();

    QVERIFY(!window.isVisible());
    // A save that failed is said, so nobody expects the new logo in print.
    if (writable) {
        QCOMPARE(messages, QStringList());
    } else {
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.at(0).startsWith(QStringLiteral("Attenzione: il sistema non permette di salvare il logo.")));
    }
    // In the unwritable row the window starts from the default, because the folder cannot be read
    // as a logo. After the failed save it shows the default again, not the erased picture.
    QCOMPARE(window.logo() == ReceiptArtwork::defaultLogo(), defaultShown);
    if (writable)
        QCOMPARE(QImage(logoPath, "BMP").convertToFormat(QImage::Format_RGB32), earlier);
    else
        QVERIFY(QFileInfo(logoPath).isDir());
}

QUORVANE_GUI_TEST_MAIN(TestStampaRic)
void TestStampaRic::printingWindowsSetTheFormats_data()
{
    QTest::addColumn<bool>("preview");
    QTest::newRow("TfrmAnteprimaRic") << true;
    QTest::newRow("TfrmStampaRic") << false;
}

// Like the start menu and the editor, the two receipt printing windows fix
// the program's formats whatever the system's locale says.
void TestStampaRic::printingWindowsSetTheFormats()
{
    QFETCH(bool, preview);
    // The default locale is set to US English first, so the comma decimal point checked below can
    // only come from building the window.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const AppContext context{ProgramFolder(m_dir.path()), nullptr};
    // The window must stay alive while the locale is checked.
    std::unique_ptr<QDialog> window;
    if (preview)
        window = std::make_unique<TfrmAnteprimaRic>(context, sample());
    else
        window = std::make_unique<TfrmStampaRic>(context, sample());
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    QCOMPARE(QLocale().toString(12.5), QStringLiteral("12,5"));
}

#include "tst_stamparic.moc"
