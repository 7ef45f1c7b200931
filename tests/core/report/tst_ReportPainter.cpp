/*
 * Renders the first prepared page of a fixture report into a white raster image through
 * PagePainter, then reads single pixels back to check the drawing. The tests check three things:
 * that fills and borders land at their layout positions, that pictures keep their proportions
 * inside their frames, and that an over-long text line is cut at its box's right edge instead of
 * spilling over or wrapping. Each test changes a fixture report, calls Prepare and only then
 * renders, because render reads the prepared pages.
 */
#include "core/report/PagePainter.h"
#include "support/report/ReportFixtures.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace ReportFixtures;

class TestReportPainter : public QObject
{
    Q_OBJECT

private slots:
    void coloursStandWhereTheLayoutPutsThem_data();
    void coloursStandWhereTheLayoutPutsThem();
    void picturesKeepTheirProportions_data();
    void picturesKeepTheirProportions();
    void longTextStopsAtTheRightEdge();
};

namespace {

// One layout unit is scale pixels.
QImage render(const Report &report, int scale = 1)
{
    // Only sheet 0 is drawn. at(0) needs a successful Prepare beforehand.
    const PreparedPage &prepared = report.preparedPages().at(0);
    // Both the image and the target rectangle are the page size times scale, so a 100 x 50 unit
    // page at scale 4 becomes a 400 x 200 pixel image.
    QImage image((prepared.size * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PagePainter::paint(painter, prepared, QRectF(QPointF(0, 0), prepared.size * scale));
    return image;
}

bool isDark(QRgb pixel)
{
    // Grey runs from 0 to 255. A cutoff of 160 lets pale antialiased edge pixels count as paper.
    return qGray(pixel) < 160;
}

} // namespace

void TestReportPainter::coloursStandWhereTheLayoutPutsThem_data()
{
    // False picks the receipt fixture and true picks list(3).
    QTest::addColumn<bool>("list");
    // In layout units, sampled at four pixels a unit so that a one-unit border is solid.
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("AliceBlue box") << false << QPointF(730, 125) << QColor(240, 248, 255);
    // 52.91 is the box's top edge. At four pixels a unit it becomes 211.64, which rounds to pixel
    // row 212, on the border.
    QTest::newRow("its black border") << false << QPointF(600, 52.91) << QColor(Qt::black);
    QTest::newRow("white box") << false << QPointF(510, 335) << QColor(Qt::white);
    QTest::newRow("outside every object") << false << QPointF(20, 20) << QColor(Qt::white);
    // Title memo fill, inside the 10 mm margin: 37.8 + 7.56 + 3 across, 37.8 + 3.78 + 3 down.
    QTest::newRow("slate grey title") << true << QPointF(49, 45) << QColor(0x70, 0x80, 0x90);
    QTest::newRow("margin") << true << QPointF(20, 45) << QColor(Qt::white);
}

void TestReportPainter::coloursStandWhereTheLayoutPutsThem()
{
    QFETCH(bool, list);
    QFETCH(QPointF, at);
    QFETCH(QColor, colour);
    Report report = list ? ReportFixtures::list(3) : receipt();
    QVERIFY(report.Prepare());
    // toPoint rounds the scaled position, so (49, 45) is read at pixel (196, 180).
    QCOMPARE(QColor(render(report, 4).pixel((at * 4).toPoint())), colour);
}

void TestReportPainter::picturesKeepTheirProportions_data()
{
    // imgLogo is 148.91 x 83.15 at (52.91, 52.91); a 300 x 100 picture fills its
    // width and 49.6 of its height. Picture2 (24.19 x 22.68 at 64.25, 200.32)
    // centres its 4 x 2 picture: 24.19 x 12.1, from 205.6 down.
    QTest::addColumn<QString>("object");
    QTest::addColumn<QPoint>("inside");
    QTest::addColumn<QPoint>("outside");
    // Scaling 300 wide to 148.91 units makes the picture 49.6 tall, from y 52.91 to 102.5. So y 98
    // is blue, and y 108 is still inside the frame but below the picture.
    QTest::newRow("from the top-left") << "imgLogo" << QPoint(190, 98) << QPoint(100, 108);
    // The 12.1-unit picture is centred in 22.68: (22.68 - 12.1) / 2 = 5.29, so it starts at 205.6.
    // Row 203 lies in the empty band above it.
    QTest::newRow("centred") << "Picture2" << QPoint(76, 212) << QPoint(76, 203);
}

void TestReportPainter::picturesKeepTheirProportions()
{
    QFETCH(QString, object);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, outside);
    Report report = receipt();
    // At 3:1 the picture is wider in proportion than the frame's 148.91 x 83.15, so the width
    // limits its scale.
    QImage blue(300, 100, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    report.Find("imgLogo").SetPicture(blue);
    QVERIFY(report.Prepare());
    // At scale 1 a pixel coordinate equals a layout unit, so the row data is used without scaling.
    const QImage image = render(report);
    QCOMPARE(QColor(image.pixel(inside)), QColor(Qt::blue));
    QCOMPARE(QColor(image.pixel(outside)), QColor(Qt::white));
}

void TestReportPainter::longTextStopsAtTheRightEdge()
{
    Report report = receipt();
    // 300 W's are far wider than the 585.83-unit box.
    report.Find("txtPagatore01").SetText(QString(300, QChar('W')));
    QVERIFY(report.Prepare());
    const QImage image = render(report);
    // txtPagatore01 spans x 147.40 to 733.23, y 154.96 to 171.59.
    int inked = 0;
    // The rows stay inside the box's y range. The first x loop counts ink inside the box, and the
    // second looks just past the 733.23 edge.
    for (int y = 155; y < 171; ++y) {
        for (int x = 150; x < 733; ++x)
            inked += isDark(image.pixel(x, y));
        for (int x = 735; x < 790; ++x)
            QVERIFY2(!isDark(image.pixel(x, y)), qPrintable(QString("ink at %1,%2").arg(x).arg(y)));
    }
    // Enough ink inside the box shows the text was drawn, so the clean strip past the edge is not
    // just an empty render.
    QVERIFY(inked > 1000);
    // Nor does it wrap onto the next line.
    for (int y = 173; y < 190; ++y) {
        for (int x = 150; x < 733; ++x)
            QVERIFY(!isDark(image.pixel(x, y)));
    }
}

QTEST_MAIN(TestReportPainter)
#include "tst_ReportPainter.moc"
