/*
 * Tests the payer card sheet end to end: filling the layout from a TSchedaPagatore, the exported
 * PDF read back as positioned words, its document info and uncompressed streams, full Windows-1252
 * coverage, and the export, preview and print flows. initTestCase pins Clock to kPrintedAt so
 * every footer equals kFooter, and exported() writes into the shared m_dir. A DesktopLog in each
 * flow test collects the messages shown, the files opened and the answers to give. Tests that read
 * PDFs skip themselves when the poppler tool they call is missing.
 */
#include "core/archive/TSchedaPagatore.h"
#include "core/base/Clock.h"
#include "core/base/Windows1252.h"
#include "core/payers/PayerPrint.h"
#include "gui/kit/ReportPreview.h"
#include "gui/payers/PayerCardOutput.h"

#include "support/DesktopLog.h"
#include "support/GuiTestMain.h"
#include "support/PdfWords.h"
#include "support/PrintDialogAnswer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <vector>

namespace {

using PdfWords::haveTool;
using PdfWords::run;
using PdfWords::textIn;
using PdfWords::Word;

// Fixed print time used both as the Clock source and as the time passed to FillPayerCardLayout, so
// the footer never depends on when the test runs.
const QDateTime kPrintedAt(QDate(2026, 3, 5), QTime(9, 7, 3));
// kPrintedAt written as day/month/year and hours:minutes:seconds, each part with two digits and
// the year with four.
const QString kFooter = QStringLiteral("Stampa eseguita in data 05/03/2026 alle ore 09:07:03");
// The message text is compared exactly, so the CRLF pairs that separate its two paragraphs are
// part of the expected value.
const QString kOpenQuestion =
    QStringLiteral("L'esportazione della scheda in .PDF è terminata con successo.\r\n\r\nSi vuole aprire il file?");

// Layout units of a box given in mm inside the 10 mm margins.
QRectF box(double left, double top, double width, double height)
{
    // 96 layout units per inch over 25.4 mm per inch, about 3.78 units per mm; labelBox(1) =
    // box(3, 24, 52, 6) starts at 13 mm × 3.78 ≈ 49.1 units from the left and 34 mm × 3.78 ≈ 128.5
    // units from the top.
    constexpr double perMm = 96.0 / 25.4;
    return QRectF((10 + left) * perMm, (10 + top) * perMm, width * perMm, height * perMm);
}
// Rows sit 10 mm apart from 24 mm down, so row 24 starts 254 mm inside the margins; labels span 3
// to 55 mm and values 60 to 188 mm across.
QRectF labelBox(int n) { return box(3, 24 + 10 * (n - 1), 52, 6); }
QRectF valueBox(int n) { return box(60, 24 + 10 * (n - 1), 128, 6); }

// The editor's controls hold untrimmed text.
TSchedaPagatore sample()
{
    // Fields not set here stay as a default-constructed card leaves them; the padded Cliente,
    // ComuneRes, ProvRes and Carta values check that the sheet trims what it prints.
    TSchedaPagatore c;
    c.Cliente = QStringLiteral("  Rossi Mario ");
    c.Estremi = QStringLiteral("Via Verdi 3, Torino");
    c.Sesso = QStringLiteral("M");
    c.Recapito = QStringLiteral("Ufficio");
    c.IndirizzoRes = QStringLiteral("Via Verdi 3");
    c.ComuneRes = QStringLiteral(" Torino\t");
    c.ProvRes = QStringLiteral("TO ");
    c.CapRes = QStringLiteral("10121");
    c.DataNasc = QStringLiteral("12/04/1970");
    c.ComuneNasc = QStringLiteral("Forlì");
    c.ProvNasc = QStringLiteral("FC");
    c.TelCasa = QStringLiteral("011 1234567");
    c.TelUff = QStringLiteral("011 7654321");
    c.TelCel = QStringLiteral("333 1234567");
    c.Fax = QStringLiteral("011 1111111");
    c.Email = QStringLiteral("mario.rossi@example.it");
    c.CodFisc = QStringLiteral("RSSMRA70D12L219X");
    c.PartitaIva = QStringLiteral("01234567890");
    c.Carta = QStringLiteral(" 4111111111111111 ");
    c.ScadeCarta = QStringLiteral("12/28");
    c.Iban = QStringLiteral("IT60X0542811101000000123456");
    c.Documento = QStringLiteral("C.I. AB1234567");
    c.CausaleRigo1 = QStringLiteral("Consulenza fiscale");
    c.CausaleRigo2 = QStringLiteral("Anno 2026");
    // Titoli, CapRes, File01 and Ricontatta are filled though the sheet has no row for them;
    // sheetTexts checks that none of them reaches the PDF.
    c.Titoli = QStringLiteral("Dott. Ing.");
    c.Prodotti = QStringLiteral("Dichiarazioni");
    c.Zona = QStringLiteral("Nord");
    c.Questioni = QStringLiteral("Saldo [fattura] <12>");
    c.Note = QStringLiteral("Caffè però già così: 100 €");
    c.Ricontatta = QStringLiteral("Sì");
    c.File01 = QStringLiteral("contratto.pdf");
    return c;
}

// Row labels in order: entry i - 1 is the expected text of titCampoNN for row i, from 1 to 24.
const char *const kLabels[] = {
    "Cognome e nome:", "Dati identificativi:", "Sesso:", "Recapito preferenziale:", "Indirizzo di residenza:",
    "Comune di residenza:", "Data di nascita:", "Comune di nascita:", "Tel. casa:", "Tel. ufficio:",
    "Tel. cellulare:", "Fax:", "E-mail:", "Codice fiscale:", "Partita IVA:", "Carta di credito:", "IBAN:",
    "Estremi documento:", "Causale pagamento (rigo 1):", "Causale pagamento (rigo 2):", "Prodotti e servizi:",
    "Zona di appartenenza:", "Questioni in sospeso:", "Note:",
};

// Every character of Windows-1252 from 0x21 on: the five bytes without a
// character are left out, and so are the no-break space and the soft
// hyphen, which a PDF reader turns into a blank or nothing.
QString everyCharacter()
{
    QString all;
    // 0xFF - 0x21 + 1 = 223 byte values, less the eight skipped below, leaves 215 characters.
    for (int b = 0x21; b <= 0xFF; ++b) {
        if (b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D || b == 0xA0 || b == 0xAD)
            continue;
        // Each byte is decoded on its own, so a one-character string is appended per byte.
        const char byte = char(b);
        all += Windows1252::decode(&byte, 1);
    }
    return all;
}

} // namespace

// Runs as a Qt Test class; each private slot is a test function, and a slot ending in _data
// supplies the rows for the slot of the same name without it.
class TestPayerPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rowsAreFilledAsTheCardShows_data();
    void rowsAreFilledAsTheCardShows();
    void sheetTexts_data();
    void sheetTexts();
    void longValueIsCutAtTheRowEdge();
    void pdfIsUncompressedWithDocumentInfo();
    void everyWindows1252CharacterPrints();
    void exportAsksThenOpens_data();
    void exportAsksThenOpens();
    void failedExportIsNeverAnnounced();
    void previewShowsTheSheet();
    void printGoesThroughThePrintDialog();

private:
    QString exported(const TSchedaPagatore &card, const QString &name);
    // One temporary folder for the whole run; every PDF written by exported() and the printed file
    // go here and are removed with it.
    QTemporaryDir m_dir;
};

void TestPayerPrint::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Every footer the code prints reads this fixed time, which is what lets kFooter be a
    // constant.
    Clock::setSource([] { return kPrintedAt; });
}

void TestPayerPrint::cleanupTestCase()
{
    // Clears the fixed source set in initTestCase.
    Clock::setSource({});
}

QString TestPayerPrint::exported(const TSchedaPagatore &card, const QString &name)
{
    const QString path = m_dir.filePath(name);
    Report::Diagnostic diagnostic;
    // A failed write stops the whole run with qFatal rather than one test, since every caller goes
    // on to read the file at path.
    if (!WritePayerCardPdf(card, path, &diagnostic))
        qFatal("WritePayerCardPdf: %s", qPrintable(diagnostic.detail));
    return path;
}

// pdftotext splits on blanks, so the exact texts are checked on the layout.
void TestPayerPrint::rowsAreFilledAsTheCardShows_data()
{
    // empty selects a default-constructed card instead of sample(); the empty rows show that fixed
    // words and separating blanks survive with no data, e.g. row 6 joins commune and province with
    // a blank and becomes " ".
    QTest::addColumn<bool>("empty");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");
    QTest::newRow("name, trimmed") << false << 1 << "Rossi Mario";
    QTest::newRow("residence and province") << false << 6 << "Torino TO";
    QTest::newRow("birth place and province") << false << 8 << "Forlì FC";
    // The card row keeps its fixed text "N." and "Scadenza:" with two blanks on each side of the
    // dash, which the PDF checks cannot see.
    QTest::newRow("card and expiry") << false << 16 << "N. 4111111111111111  -  Scadenza: 12/28";
    QTest::newRow("reason line 1 from Occupazione") << false << 19 << "Consulenza fiscale";
    QTest::newRow("reason line 2 from Civile") << false << 20 << "Anno 2026";
    QTest::newRow("brackets as typed") << false << 23 << "Saldo [fattura] <12>";
    QTest::newRow("notes") << false << 24 << "Caffè però già così: 100 €";
    QTest::newRow("empty name") << true << 1 << "";
    QTest::newRow("empty residence keeps the blank") << true << 6 << " ";
    QTest::newRow("empty birth place keeps the blank") << true << 8 << " ";
    QTest::newRow("empty card keeps its words") << true << 16 << "N.   -  Scadenza: ";
}

void TestPayerPrint::rowsAreFilledAsTheCardShows()
{
    QFETCH(bool, empty);
    QFETCH(int, row);
    QFETCH(QString, value);
    Report::Diagnostic diagnostic;
    std::optional<Report> report = LoadPayerCardLayout(&diagnostic);
    QVERIFY2(report, qPrintable(diagnostic.detail));
    FillPayerCardLayout(*report, empty ? TSchedaPagatore() : sample(), kPrintedAt);
    // Row number padded to two digits, so row 6 names txtCampo06.
    const QString n = QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
    QCOMPARE(report->Find(QStringLiteral("txtCampo") + n).text(), value);
    // All 24 labels are checked in every data row, whether the card is empty or full.
    for (int i = 1; i <= 24; ++i) {
        QCOMPARE(report->Find(QStringLiteral("titCampo%1").arg(i, 2, 10, QLatin1Char('0'))).text(),
                 QString::fromUtf8(kLabels[i - 1]));
    }
    QCOMPARE(report->Find(QStringLiteral("txtTitolo")).text(), QStringLiteral("SCHEDA ANAGRAFICA PAGATORE"));
    QCOMPARE(report->Find(QStringLiteral("txtCalce")).text(), kFooter);
}

void TestPayerPrint::sheetTexts_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QRectF>("place");
    QTest::addColumn<QString>("expected");
    QTest::newRow("title") << false << box(23, 3, 165, 9) << "SCHEDA ANAGRAFICA PAGATORE";
    QTest::newRow("first label") << false << labelBox(1) << "Cognome e nome:";
    QTest::newRow("first value") << false << valueBox(1) << "Rossi Mario";
    QTest::newRow("residence") << false << valueBox(6) << "Torino TO";
    QTest::newRow("birth date") << false << valueBox(7) << "12/04/1970";
    QTest::newRow("card") << false << valueBox(16) << "N. 4111111111111111 - Scadenza: 12/28";
    QTest::newRow("IBAN") << false << valueBox(17) << "IT60X0542811101000000123456";
    QTest::newRow("reason line 2 label") << false << labelBox(20) << "Causale pagamento (rigo 2):";
    QTest::newRow("brackets") << false << valueBox(23) << "Saldo [fattura] <12>";
    QTest::newRow("last label") << false << labelBox(24) << "Note:";
    QTest::newRow("notes with accents and euro") << false << valueBox(24) << "Caffè però già così: 100 €";
    QTest::newRow("footer") << false << box(3, 269, 185, 6) << kFooter;
    QTest::newRow("empty card: title") << true << box(23, 3, 165, 9) << "SCHEDA ANAGRAFICA PAGATORE";
    QTest::newRow("empty card: label") << true << labelBox(13) << "E-mail:";
    QTest::newRow("empty card: value") << true << valueBox(1) << "";
    QTest::newRow("empty card: card row") << true << valueBox(16) << "N. - Scadenza:";
    QTest::newRow("empty card: footer") << true << box(3, 269, 185, 6) << kFooter;
}

void TestPayerPrint::sheetTexts()
{
    if (!haveTool("pdftotext"))
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(bool, empty);
    QFETCH(QRectF, place);
    QFETCH(QString, expected);
    // Full and empty cards go to different files, so rows of either kind read back the matching
    // sheet.
    const QString pdf = exported(empty ? TSchedaPagatore() : sample(),
                                 empty ? QStringLiteral("empty.pdf") : QStringLiteral("sample.pdf"));
    const std::vector<Word> words = PdfWords::words(pdf);
    // pdftotext collapses the layout's double blanks, which is why the card row here reads with
    // single blanks around the dash.
    QCOMPARE(textIn(words, place), expected);
    // One sheet, and nothing the sheet leaves out: titles, postal code, attachments.
    for (const Word &w : words)
        QCOMPARE(w.page, 0);
    for (const char *absent : {"Dott.", "10121", "contratto.pdf", "Sì"})
        QVERIFY2(!PdfWords::find(words, QString::fromUtf8(absent)), absent);
}

void TestPayerPrint::longValueIsCutAtTheRowEdge()
{
    if (!haveTool("pdftotext"))
        QSKIP("pdftotext (poppler-utils) is not installed");
    TSchedaPagatore card = sample();
    // 25 copies of the word and its blank, trimmed, give 249 characters, far wider than the 128 mm
    // value row.
    card.Note = QString(QStringLiteral("NOTALUNGA ")).repeated(25).trimmed();
    const std::vector<Word> words = PdfWords::words(exported(card, QStringLiteral("long.pdf")));
    const QRectF row = valueBox(24);
    // Right edge of the row scaled by PdfWords::pt(1) into the units of the word boxes; 0.5 of
    // slack horizontally and 1 vertically allow for rounding.
    const double right = row.right() * PdfWords::pt(1);
    int count = 0;
    for (const Word &w : words) {
        if (!w.text.startsWith(QStringLiteral("NOTALUNGA")))
            continue;
        ++count;
        QVERIFY2(w.xMax <= right + 0.5, qPrintable(QStringLiteral("%1 ends at %2").arg(w.xMax).arg(right)));
        QVERIFY2(w.yMin >= row.top() * PdfWords::pt(1) - 1 && w.yMax <= row.bottom() * PdfWords::pt(1) + 1,
                 "the note wrapped out of its row");
    }
    // At least three words show the note is printed, fewer than 25 that it was cut rather than
    // shrunk or wrapped.
    QVERIFY2(count >= 3 && count < 25, qPrintable(QString::number(count)));
    // The label beside the cut row and the footer below it must come through untouched.
    QCOMPARE(textIn(words, labelBox(24)), QStringLiteral("Note:"));
    QCOMPARE(textIn(words, box(3, 269, 185, 6)), kFooter);
}

void TestPayerPrint::pdfIsUncompressedWithDocumentInfo()
{
    if (!haveTool("pdfinfo"))
        QSKIP("pdfinfo (poppler-utils) is not installed");
    const QString pdf = exported(sample(), QStringLiteral("info.pdf"));
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // Each pattern must appear in the pdfinfo output; 595.2 × 841.8 points is the A4 size, with
    // extra digits allowed after each.
    for (const QString &line : {QStringLiteral("Title:\\s+Scheda informativa\n"),
                                QStringLiteral("Subject:\\s+Scheda informativa\n"),
                                QStringLiteral("Author:\\s+Dorvanti Software\n"),
                                QStringLiteral("Creator:\\s+Dorvanti Software\n"), QStringLiteral("Pages:\\s+1\n"),
                                QStringLiteral("Page size:\\s+595.2\\d* x 841.8\\d* pts \\(A4\\)")}) {
        QVERIFY2(QRegularExpression(line).match(info).hasMatch(), qPrintable(line + QStringLiteral(" in\n") + info));
    }
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // No Flate filter means the content streams are stored uncompressed, so the BT operator and
    // the title passed to Tj are searchable as plain bytes.
    QVERIFY(!bytes.contains("/FlateDecode"));
    // The page's drawing commands are readable as they stand.
    QVERIFY(bytes.contains("BT"));
    QVERIFY(bytes.contains("(SCHEDA ANAGRAFICA PAGATORE) Tj"));
}

void TestPayerPrint::everyWindows1252CharacterPrints()
{
    if (!haveTool("pdftotext"))
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString all = everyCharacter();
    // Forty characters fit a row; they go into the rows a card fills.
    QStringList chunks;
    // 215 characters in slices of 40 give five full chunks and a last one of 15, six in all.
    for (qsizetype i = 0; i < all.size(); i += 40)
        chunks << all.mid(i, 40);
    QVERIFY(chunks.size() <= 6);
    TSchedaPagatore card;
    // Each field is paired by position with the row that shows it alone, from Cliente in row 1 to
    // Note in row 24; rows that join two fields are not used.
    QString *fields[] = {&card.Cliente, &card.Estremi, &card.Recapito, &card.IndirizzoRes, &card.Email, &card.Note};
    const int rows[] = {1, 2, 4, 5, 13, 24};
    for (qsizetype i = 0; i < chunks.size(); ++i)
        *fields[i] = chunks[i];
    const std::vector<Word> words = PdfWords::words(exported(card, QStringLiteral("charset.pdf")));
    for (qsizetype i = 0; i < chunks.size(); ++i)
        QCOMPARE(textIn(words, valueBox(rows[i])).remove(QLatin1Char(' ')), chunks[i]);
}

void TestPayerPrint::exportAsksThenOpens_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes opens the file") << true;
    QTest::newRow("No leaves it written") << false;
}

void TestPayerPrint::exportAsksThenOpens()
{
    QFETCH(bool, answer);
    // A folder per data row keeps the file listing below down to the export alone.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Pagatore.pdf"));
    // An earlier export is replaced without a question.
    QFile earlier(path);
    // The file already exists, so this flow also checks that it is overwritten and that no
    // question about it is asked.
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier sheet");
    earlier.close();

    DesktopLog desktop;
    // The single queued answer is consumed by the open-file question.
    desktop.answers = {answer};
    QWidget owner;
    ExportPayerCardPdf(AppContext{ProgramFolder(folder.path()), nullptr}, sample(), &owner);

    // Exactly one message: the success question, with no warning about the file that was already
    // there.
    QCOMPARE(desktop.messages.size(), 1);
    QCOMPARE(desktop.messages[0].kind, Messages::Kind::Question);
    QCOMPARE(desktop.messages[0].text, kOpenQuestion);
    // The file is opened, with native separators, only after a Yes.
    QCOMPARE(desktop.opened, answer ? QStringList{QDir::toNativeSeparators(path)} : QStringList());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("%PDF-"));
    // Hidden files are listed too, so nothing else the export left in the folder goes unnoticed.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Pagatore.pdf")});
    // Content is checked only when pdftotext is available; the header check above always runs.
    if (haveTool("pdftotext"))
        QCOMPARE(textIn(PdfWords::words(path), valueBox(1)), QStringLiteral("Rossi Mario"));
}

void TestPayerPrint::failedExportIsNeverAnnounced()
{
    QTemporaryDir folder;
    // A folder where the file should go cannot be replaced by it.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Pagatore.pdf")));
    DesktopLog desktop;
    QWidget owner;
    ExportPayerCardPdf(AppContext{ProgramFolder(folder.path()), nullptr}, sample(), &owner);
    // One error message and no question, so a failed export never offers to open anything.
    QCOMPARE(desktop.messages.size(), 1);
    QCOMPARE(desktop.messages[0].kind, Messages::Kind::Error);
    QVERIFY2(desktop.messages[0].text.startsWith(QStringLiteral("Impossibile scrivere il file \"")
                                                 + QDir::toNativeSeparators(folder.filePath(QStringLiteral("Pagatore.pdf")))),
             qPrintable(desktop.messages[0].text));
    QVERIFY(desktop.opened.isEmpty());
    // The directory in the way is left where it was.
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("Pagatore.pdf"))).isDir());
}

void TestPayerPrint::previewShowsTheSheet()
{
    DesktopLog desktop;
    QWidget owner;
    bool modal = false;
    bool maximised = false;
    // PreviewPayerCard does not return while its modal preview is open, so this timer, fired every
    // 20 ms from the event loop, records the dialog's state and closes it to let the call return.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget())) {
            modal = preview->isModal();
            maximised = preview->isMaximized();
            preview->close();
        }
    });
    poll.start(20);
    // modal and maximised stay false unless a ReportPreview became the active modal widget during
    // this call.
    PreviewPayerCard(AppContext{ProgramFolder(m_dir.path()), nullptr}, sample(), &owner);
    poll.stop();
    QVERIFY(modal);
    QVERIFY(maximised);
    QVERIFY(desktop.messages.isEmpty());
}

void TestPayerPrint::printGoesThroughThePrintDialog()
{
    if (!haveTool("pdftotext"))
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString path = m_dir.filePath(QStringLiteral("printed.pdf"));
    // The answer given in place of the user sends the printer's output to a PDF file at path and
    // accepts, so the printed page can be read back like an export.
    const PrintDialogAnswer toFile([path](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    DesktopLog desktop;
    QWidget owner;
    PrintPayerCard(AppContext{ProgramFolder(m_dir.path()), nullptr}, sample(), &owner);
    // No message means the print completed without error.
    QVERIFY(desktop.messages.isEmpty());
    const std::vector<Word> words = PdfWords::words(path);
    QCOMPARE(textIn(words, box(23, 3, 165, 9)), QStringLiteral("SCHEDA ANAGRAFICA PAGATORE"));
    QCOMPARE(textIn(words, valueBox(24)), QStringLiteral("Caffè però già così: 100 €"));
    QCOMPARE(textIn(words, box(3, 269, 185, 6)), kFooter);
}

QUORVANE_GUI_TEST_MAIN(TestPayerPrint)
#include "tst_payerprint.moc"
