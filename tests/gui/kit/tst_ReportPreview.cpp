#include "gui/kit/ReportPreview.h"
#include "support/report/ReportFixtures.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace ReportFixtures;

class TestReportPreview : public QObject
{
    Q_OBJECT

private slots:
    void navigatesThePages();
    void offersTheButtonsTheLayoutNames_data();
    void offersTheButtonsTheLayoutNames();
};

namespace {

QString label(const ReportPreview &preview, const char *name)
{
    const QLabel *found = preview.findChild<QLabel *>(name);
    return found ? found->text() : QString("no %1").arg(name);
}

QPushButton *button(const ReportPreview &preview, const char *name)
{
    QPushButton *found = preview.findChild<QPushButton *>(name);
    if (!found)
        qFatal("no button %s", name);
    return found;
}

} // namespace

void TestReportPreview::navigatesThePages()
{
    Report report = list(200);
    QVERIFY(report.Prepare());
    const int pages = int(report.preparedPages().size());
    QVERIFY(pages >= 3);

    ReportPreview preview(report);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(label(preview, "lblPagina"), QString("Pagina 1 di %1").arg(pages));
    QCOMPARE(label(preview, "lblZoom"), QString("100 %"));
    QVERIFY(!button(preview, "btnPaginaPrec")->isEnabled());

    QTest::mouseClick(button(preview, "btnPaginaSucc"), Qt::LeftButton);
    QCOMPARE(label(preview, "lblPagina"), QString("Pagina 2 di %1").arg(pages));
    QVERIFY(button(preview, "btnPaginaPrec")->isEnabled());

    QTest::mouseClick(button(preview, "btnUltimaPagina"), Qt::LeftButton);
    QCOMPARE(preview.currentPage(), pages - 1);
    QVERIFY(!button(preview, "btnPaginaSucc")->isEnabled());
    QTest::mouseClick(button(preview, "btnPaginaPrec"), Qt::LeftButton);
    QCOMPARE(preview.currentPage(), pages - 2);
    QTest::mouseClick(button(preview, "btnPrimaPagina"), Qt::LeftButton);
    QCOMPARE(label(preview, "lblPagina"), QString("Pagina 1 di %1").arg(pages));

    // The sheet is shown at its size in layout units, then zoomed.
    QWidget *sheet = preview.findChild<QWidget *>("pagPagina");
    QVERIFY(sheet);
    QCOMPARE(sheet->size(), QSize(1123, 794));
    QTest::mouseClick(button(preview, "btnZoomPiu"), Qt::LeftButton);
    QCOMPARE(label(preview, "lblZoom"), QString("125 %"));
    QCOMPARE(sheet->width(), 1403);
    QTest::mouseClick(button(preview, "btnZoomMeno"), Qt::LeftButton);
    QTest::mouseClick(button(preview, "btnZoomMeno"), Qt::LeftButton);
    QCOMPARE(preview.zoomPercent(), 75);

    QTest::mouseClick(button(preview, "btnChiudi"), Qt::LeftButton);
    QVERIFY(!preview.isVisible());
}

void TestReportPreview::offersTheButtonsTheLayoutNames_data()
{
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("receipt") << QStringList{"print", "zoom", "fullScreen", "close"};
    QTest::newRow("close only") << QStringList{"close"};
}

void TestReportPreview::offersTheButtonsTheLayoutNames()
{
    QFETCH(QStringList, offered);
    Report report = receipt();
    report.previewButtons = offered;
    QVERIFY(report.Prepare());
    ReportPreview preview(report);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(label(preview, "lblPagina"), QString("Pagina 1 di 1"));
    QVERIFY(!button(preview, "btnPaginaSucc")->isEnabled());
    QCOMPARE(button(preview, "btnStampa")->isVisible(), offered.contains("print"));
    QCOMPARE(button(preview, "btnZoomPiu")->isVisible(), offered.contains("zoom"));
    QCOMPARE(button(preview, "btnSchermoIntero")->isVisible(), offered.contains("fullScreen"));
    QCOMPARE(button(preview, "btnChiudi")->text(), QString("Chiudi"));
    QCOMPARE(preview.windowTitle(), QString("Anteprima di stampa"));
}

QTEST_MAIN(TestReportPreview)
#include "tst_ReportPreview.moc"
