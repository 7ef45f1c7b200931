#include "gui/kit/ReportPrinter.h"
#include "support/report/ReportFixtures.h"

#include <QApplication>
#include <QFileInfo>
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
    return run("pdfinfo", {pdf}).section("Pages:", 1).section('\n', 0, 0).trimmed().toInt();
}

} // namespace

void TestReportPrint::initTestCase()
{
    if (!haveTool("pdftotext") || !haveTool("pdfinfo"))
        QSKIP("poppler-utils (pdftotext, pdfinfo) are not installed");
    QVERIFY(m_dir.isValid());
}

void TestReportPrint::cleanup()
{
    ReportPrinter::setDialogHook({});
}

void TestReportPrint::printsToAPrinterWithoutADialog_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("firstWord");
    QTest::newRow("receipt") << false << 0 << 0 << 1 << 1 << "Ricevente";
    QTest::newRow("list, all pages") << true << 0 << 0 << 1 << -1 << "Riepilogo";
    QTest::newRow("list, pages 2 to 3") << true << 2 << 3 << 1 << 2 << "Riga";
    QTest::newRow("receipt, two copies") << false << 0 << 0 << 2 << 2 << "Ricevente";
}

void TestReportPrint::printsToAPrinterWithoutADialog()
{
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
    QVERIFY2(ReportPrinter::PrintTo(printer, report, &error), qPrintable(error));

    QCOMPARE(pageCount(path), pages);
    const std::vector<Word> all = words(path);
    QVERIFY(!all.empty());
    QCOMPARE(all.front().text, firstWord);
    if (list) {
        // A landscape sheet, and the lines of the chosen pages only.
        QVERIFY(run("pdfinfo", {path}).contains("842 x 595"));
        if (from == 2)
            QVERIFY(!find(all, "Riepilogo"));
    } else {
        const Word *number = find(all, "12");
        QVERIFY(number);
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

QTEST_MAIN(TestReportPrint)

void TestReportPrint::longPrintShowsProgressAndStops_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("printed whole") << false;
    QTest::newRow("Annulla pressed") << true;
}

// A print that lasts longer than half a second shows its progress; Annulla
// stops it and leaves no half-made file, and without it every page is made.
void TestReportPrint::longPrintShowsProgressAndStops()
{
    QFETCH(bool, cancel);
    Report report = ReportFixtures::list(120000);
    QVERIFY(report.Prepare());
    const int pages = report.sheetCount();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = m_dir.filePath(QTest::currentDataTag() + QString(".pdf"));
    printer.setOutputFileName(path);

    QString shown;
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
    const bool printed = ReportPrinter::PrintTo(printer, report, &error);
    QVERIFY2(shown.startsWith(QStringLiteral("Stampa in corso: pagina ")), qPrintable(shown));
    QVERIFY(shown.endsWith(QStringLiteral(" di %1.").arg(pages)));
    if (cancel) {
        QVERIFY(!printed);
        // Stopped by the user, as a cancelled dialog is: nothing to tell.
        QCOMPARE(error, QString());
        QVERIFY(!QFile::exists(path));
    } else {
        QVERIFY2(printed, qPrintable(error));
        QCOMPARE(pageCount(path), pages);
    }
}

#include "tst_ReportPrint.moc"
