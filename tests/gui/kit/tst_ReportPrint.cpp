/*
 * Prints prepared report fixtures into PDF files through ReportPrinter, then reads the files back
 * with pdfinfo and the fixture word helpers to check page count, paper, text and placement. Each
 * printing test runs on both routes: sheets drawn on a QPrinter, and the engine's own PDF. A hook
 * set by one test takes the place of the print dialog and is cleared after every test. A
 * timer-driven watch finds the progress window of long prints and can press its cancel button.
 */
#include "gui/kit/ReportPrinter.h"
#include "support/GuiTestMain.h"
#include "support/report/ReportFixtures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ReportFixtures;

class TestReportPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void printsToAPrinterWithoutADialog_data();
    void printsToAPrinterWithoutADialog();
    void dialogDecides_data();
    void dialogDecides();
    void longPrintShowsProgressAndStops_data();
    void longPrintShowsProgressAndStops();

private:
    QTemporaryDir m_dir;
};

namespace {

int pageCount(const QString &pdf)
{
    // Reads the number after 'Pages:' in pdfinfo's output; if that line is missing, the conversion
    // gives 0.
    return run("pdfinfo", {pdf}).section("Pages:", 1).section('\n', 0, 0).trimmed().toInt();
}

// Qt rounds the paper to whole points, the engine does not.
bool landscapeA4(const QString &pdf)
{
    // Accepts a width of 841 or 842 points, with any decimals, by 595 points and labelled A4, so
    // both rounded and unrounded paper sizes pass.
    return QRegularExpression(R"(Page size:\s+84[12](\.\d+)? x 595(\.\d+)? pts \(A4\))").match(run("pdfinfo", {pdf})).hasMatch();
}

} // namespace

Q_DECLARE_METATYPE(ReportPrinter::Route)

void TestReportPrint::initTestCase()
{
    // Without both tools the files cannot be read back, so the whole test case is skipped.
    if (!haveTool("pdftotext") || !haveTool("pdfinfo"))
        QSKIP("poppler-utils (pdftotext, pdfinfo) are not installed");
    QVERIFY(m_dir.isValid());
}

void TestReportPrint::cleanup()
{
    // Clearing the hook keeps the one set in dialogDecides from replacing the dialog in later
    // tests.
    ReportPrinter::setDialogHook({});
}

void TestReportPrint::printsToAPrinterWithoutADialog_data()
{
    QTest::addColumn<ReportPrinter::Route>("route");
    QTest::addColumn<bool>("list");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("firstWord");
    // The same sheets drawn on the printer, and written as the engine's PDF.
    for (const auto &[route, name] : {std::pair{ReportPrinter::Route::Painted, "drawn"},
                                      std::pair{ReportPrinter::Route::PdfFile, "written"}}) {
        // Each row starts with its route; the columns after it are list, from, to, copies, pages
        // and the first word expected. A pages value of -1 means the page count of the prepared
        // list is used instead.
        const auto row = [&](const char *what) -> QTestData & { return QTest::addRow("%s, %s", name, what) << route; };
        row("receipt") << false << 0 << 0 << 1 << 1 << "Ricevente";
        row("list, all pages") << true << 0 << 0 << 1 << -1 << "Riepilogo";
        // Pages 2 to 3 give two pages, whose first word is a line rather than the title.
        row("list, pages 2 to 3") << true << 2 << 3 << 1 << 2 << "Riga";
        // Two copies of a one-page receipt give a two-page file.
        row("receipt, two copies") << false << 0 << 0 << 2 << 2 << "Ricevente";
    }
}

void TestReportPrint::printsToAPrinterWithoutADialog()
{
    QFETCH(ReportPrinter::Route, route);
    QFETCH(bool, list);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(int, pages);
    QFETCH(QString, firstWord);

    Report report = list ? ReportFixtures::list(200) : receipt();
    report.Find(list ? "txtTitolo" : "txtNumRic").SetText(list ? "Riepilogo Pagatori" : "Ricevuta n. 12");
    QVERIFY(report.Prepare());
    if (pages < 0)
        pages = int(report.preparedPages().size());

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = m_dir.filePath(QTest::currentDataTag() + QString(".pdf"));
    printer.setOutputFileName(path);
    if (from) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    }
    printer.setCopyCount(copies);
    QString error;
    // RouteFor sends a printer writing a PDF file to PdfFile, but PrintTo is given the row's
    // route, so both routes are tested on the same kind of printer.
    QCOMPARE(ReportPrinter::RouteFor(printer), ReportPrinter::Route::PdfFile);
    QVERIFY2(ReportPrinter::PrintTo(printer, report, route, &error), qPrintable(error));

    QCOMPARE(pageCount(path), pages);
    if (route == ReportPrinter::Route::PdfFile) {
        // Deflated, though the layouts' own PDFs are not.
        QVERIFY(!report.info.compress);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        // Deflated streams are marked /FlateDecode, and no plain ' Tj' text operator is left
        // readable.
        QVERIFY(raw.contains("/FlateDecode"));
        QVERIFY(!raw.contains(" Tj\n"));
    }
    const std::vector<Word> all = words(path);
    QVERIFY(!all.empty());
    QCOMPARE(all.front().text, firstWord);
    if (list) {
        // A landscape sheet, and the lines of the chosen pages only.
        QVERIFY(landscapeA4(path));
        if (from == 2)
            QVERIFY(!find(all, "Riepilogo"));
    } else {
        const Word *number = find(all, "12");
        QVERIFY(number);
        // Placement is checked as well as text: Ricevuta must start within half a unit of
        // pt(457.32).
        QVERIFY(qAbs(find(all, "Ricevuta")->xMin - pt(457.32)) <= 0.5);
    }
}

void TestReportPrint::dialogDecides_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("Cancel prints nothing") << false;
    QTest::newRow("OK prints") << true;
}

void TestReportPrint::dialogDecides()
{
    QFETCH(bool, accept);
    Report report = receipt();
    QVERIFY(report.Prepare());
    const QString path = m_dir.filePath(accept ? "ok.pdf" : "cancel.pdf");
    int firstPage = 0, lastPage = 0;
    // The hook sees the printer before printing; for a one-page receipt its range is 1 to 1, and
    // the hook points the output at a file. Its return value decides whether Print prints. In both
    // cases, the error text that was set to 'untouched' comes back empty.
    ReportPrinter::setDialogHook([&](QPrinter &printer) {
        firstPage = printer.fromPage();
        lastPage = printer.toPage();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return accept;
    });
    QString error = "untouched";
    QCOMPARE(ReportPrinter::Print(report, nullptr, &error), accept);
    QVERIFY(error.isEmpty());
    QCOMPARE(firstPage, 1);
    QCOMPARE(lastPage, 1);
    QCOMPARE(QFileInfo::exists(path), accept);
}

QUORVANE_GUI_TEST_MAIN(TestReportPrint)

void TestReportPrint::longPrintShowsProgressAndStops_data()
{
    QTest::addColumn<ReportPrinter::Route>("route");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("cancel");
    // Enough lines for each way to last longer than half a second.
    QTest::newRow("drawn, printed whole") << ReportPrinter::Route::Painted << 120000 << false;
    QTest::newRow("drawn, Annulla pressed") << ReportPrinter::Route::Painted << 120000 << true;
    QTest::newRow("written, printed whole") << ReportPrinter::Route::PdfFile << 400000 << false;
    QTest::newRow("written, Annulla pressed") << ReportPrinter::Route::PdfFile << 400000 << true;
}

// A print that lasts longer than half a second shows its progress; Annulla
// stops it and leaves no half-made file, and without it every page is made.
void TestReportPrint::longPrintShowsProgressAndStops()
{
    QFETCH(ReportPrinter::Route, route);
    QFETCH(int, lines);
    QFETCH(bool, cancel);
    Report report = ReportFixtures::list(lines);
    QVERIFY(report.Prepare());
    const int pages = report.sheetCount();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = m_dir.filePath(QTest::currentDataTag() + QString(".pdf"));
    printer.setOutputFileName(path);
    {
        // A file already at the path lets the cancelled rows show what each route does with
        // existing output.
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }

    QString shown;
    // Polls every 20 ms until a visible progress window is found. It then records the window's
    // text, presses its button when the row cancels, and stops polling.
    std::function<void()> watch = [&] {
        QWidget *progress = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("frmStampaInCorso") && w->isVisible())
                progress = w;
        }
        if (!progress) {
            QTimer::singleShot(20, watch);
            return;
        }
        shown = progress->findChild<QLabel *>()->text();
        if (cancel) {
            auto *annulla = progress->findChild<QPushButton *>();
            QTest::mouseClick(annulla, Qt::LeftButton);
        }
    };
    QTimer::singleShot(0, watch);
    QString error;
    // The watch can run only while this call processes events, so the progress checks after it
    // depend on that.
    const bool printed = ReportPrinter::PrintTo(printer, report, route, &error);
    QVERIFY2(shown.startsWith(QStringLiteral("Stampa in corso: pagina ")), qPrintable(shown));
    QVERIFY(shown.endsWith(QStringLiteral(" di %1.").arg(pages)));
    if (cancel) {
        QVERIFY(!printed);
        // Stopped by the user, as a cancelled dialog is: nothing to tell.
        QCOMPARE(error, QString());
        // Drawn, the printer had already emptied the file and it goes;
        // written, the earlier file stays as it was.
        if (route == ReportPrinter::Route::Painted) {
            QVERIFY(!QFile::exists(path));
        } else {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::ReadOnly));
            QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        }
        // No temporary file with the .quorvane-tmp suffix may remain, hidden or not.
        QCOMPARE(QDir(m_dir.path()).entryList({"*.quorvane-tmp"}, QDir::Files | QDir::Hidden), QStringList());
    } else {
        QVERIFY2(printed, qPrintable(error));
        // Printed whole, the file holds every page of the report.
        QCOMPARE(pageCount(path), pages);
    }
}

#include "tst_ReportPrint.moc"
