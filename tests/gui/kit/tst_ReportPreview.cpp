/*
 * Drives the report preview window through its buttons and checks the labels and state it shows,
 * finding each widget by object name. One test pages and zooms through a prepared list of several
 * pages. Another checks which toolbar buttons a report's previewButtons list makes visible. The
 * last starts a preview long enough to show a progress window, watching the top-level windows on a
 * timer while the preview call runs.
 */
#include "gui/kit/ReportPreview.h"
#include "support/GuiTestMain.h"
#include "support/UserActions.h"
#include "support/report/ReportFixtures.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ReportFixtures;

class TestReportPreview : public QObject
{
    Q_OBJECT

private slots:
    void navigatesThePages();
    void offersTheButtonsTheLayoutNames_data();
    void offersTheButtonsTheLayoutNames();
    void longPreviewShowsProgressAndStops_data();
    void longPreviewShowsProgressAndStops();
};

namespace {

// Returns 'no <name>' instead of failing when the label is missing, so the comparison that follows
// shows which label was not found.
QString label(const ReportPreview &preview, const char *name)
{
    const QLabel *found = preview.findChild<QLabel *>(name);
    return found ? found->text() : QString("no %1").arg(name);
}

// A missing button stops the run at once, since every caller goes on to use the pointer.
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
    // 200 lines must fill at least three pages, so that first, previous, next and last each lead
    // to a different page.
    Report report = list(200);
    QVERIFY(report.Prepare());
    const int pages = int(report.preparedPages().size());
    QVERIFY(pages >= 3);

    ReportPreview preview(report);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(label(preview, "lblPagina"), QString("Pagina 1 di %1").arg(pages));
    QCOMPARE(label(preview, "lblZoom"), QString("100 %"));
    // On the first page there is nothing before it, so previous starts disabled.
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
    // One zoom step is 25 percent: 1123 × 1.25 = 1403.75, and the width expected is 1403. Two
    // steps down from 125 then give 75.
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
    // The receipt fixture fits on one page, so next stays disabled whichever buttons are offered,
    // and close is present in both rows.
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


void TestReportPreview::longPreviewShowsProgressAndStops_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("made whole") << false;
    QTest::newRow("Annulla pressed") << true;
}

// A preview that takes longer than half a second to make shows its progress
// before the window opens; Annulla gives it up and no preview opens.
void TestReportPreview::longPreviewShowsProgressAndStops()
{
    QFETCH(bool, cancel);
    // Long enough that even a fast machine takes well over half a second.
    Report report = list(800000);
    QVERIFY(report.Prepare());
    const int pages = report.sheetCount();

    QString shown;
    QString previewPage;
    // The watch ends with the test, whether a preview came or not.
    QObject watching;
    // Polls the visible top-level windows every 20 ms. The progress window's text is recorded
    // once, and its button is pressed when the row cancels. When the preview window appears, its
    // page label is read and the window is closed, which ends the polling. The timers belong to
    // watching, so a poll still pending is dropped when the test returns.
    std::function<void()> watch = [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (w->objectName() == QLatin1String("frmAnteprimaInCorso") && shown.isEmpty()) {
                shown = w->findChild<QLabel *>()->text();
                if (cancel)
                    UserActions::clickAt(w->findChild<QPushButton *>());
            } else if (w->objectName() == QLatin1String("frmAnteprima")) {
                previewPage = w->findChild<QLabel *>("lblPagina")->text();
                w->close();
                return;
            }
        }
        QTimer::singleShot(20, &watching, watch);
    };
    QTimer::singleShot(0, &watching, watch);
    // The polls run only while this call processes events, and the checks below depend on them
    // having seen the progress window.
    ReportPreview::Preview(report);

    QVERIFY2(shown.startsWith(QStringLiteral("Preparazione dell'anteprima: pagina ")), qPrintable(shown));
    QVERIFY2(shown.endsWith(QStringLiteral(" di %1.").arg(pages)), qPrintable(shown));
    // When the row cancels, no preview window appears, so previewPage keeps its empty value.
    if (cancel)
        QCOMPARE(previewPage, QString());
    else
        QCOMPARE(previewPage, QStringLiteral("Pagina 1 di %1").arg(pages));
}

QUORVANE_GUI_TEST_MAIN(TestReportPreview)
#include "tst_ReportPreview.moc"
