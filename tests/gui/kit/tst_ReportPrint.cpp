#include "gui/kit/ReportPrinter.h"
#include "support/report/ReportFixtures.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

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
    QVERIFY2(ReportPrinter::PrintTo(printer, report.preparedPages(), &error), qPrintable(error));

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
#include "tst_ReportPrint.moc"
