/*
 * Draws the receipt's pictures with QPainter on white RGB32 canvases of fixed pixel sizes. The
 * euro sign is one routine that scales to whatever box it is given; the default logo and both
 * amount signs use it. The comma and the scissors are drawn at fixed coordinates for their own
 * canvases.
 */
#include "core/receipts/ReceiptArtwork.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kEuroBlue(0, 70, 170);

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A euro sign filling `box`: an open ring cut on the right and two bars.
void drawEuro(QPainter &painter, const QRectF &box, const QColor &colour)
{
    // Every measure below is a share of the shorter side, so a box that is not square still gives
    // an undistorted sign.
    const double side = qMin(box.width(), box.height());
    // The ring is centred vertically, but sits 0.06 of the side to the right of the box centre,
    // which leaves room for the bars that stick out on the left.
    const QRectF ring(box.center().x() - side * 0.36, box.center().y() - side * 0.42,
                      side * 0.84, side * 0.84);
    QPen pen(colour, side * 0.11, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Qt angles are counted in sixteenths of a degree: the arc starts at 45 degrees and sweeps
    // 270, leaving the right-hand quarter open.
    painter.drawArc(ring, 45 * 16, 270 * 16);
    // The bars start 0.16 of the side left of the ring and end 0.16 past its centre, lying 0.10
    // above and below that centre.
    const double left = ring.left() - side * 0.16;
    const double right = ring.center().x() + side * 0.16;
    const double y1 = ring.center().y() - side * 0.10;
    const double y2 = ring.center().y() + side * 0.10;
    pen.setWidthF(side * 0.07);
    painter.setPen(pen);
    painter.drawLine(QPointF(left, y1), QPointF(right, y1));
    painter.drawLine(QPointF(left, y2), QPointF(right, y2));
}

QImage euro(int width, int height)
{
    QImage image = canvas(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawEuro(painter, QRectF(0, 0, width, height), kEuroBlue);
    return image;
}

} // namespace

namespace ReceiptArtwork {

QImage defaultLogo()
{
    QImage image = canvas(297, 184);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 176-pixel square box starting at x 56, so the sign fills the height but leaves white space
    // on both sides of the 297-pixel width.
    drawEuro(painter, QRectF(56, 4, 176, 176), kEuroBlue);
    return image;
}

QImage blankLogo()
{
    return canvas(2, 2);
}

QImage smallEuro()
{
    return euro(97, 91);
}

QImage largeEuro()
{
    return euro(142, 136);
}

QImage comma()
{
    QImage image = canvas(21, 45);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(3, 4, 15, 15));
    QPainterPath tail;
    tail.moveTo(13, 14);
    // The tail is closed from two curves: it starts inside the dot and ends low and to the left,
    // near the bottom of the canvas.
    tail.quadTo(17, 32, 5, 42);
    tail.lineTo(3, 39);
    tail.quadTo(10, 30, 6, 16);
    tail.closeSubpath();
    painter.drawPath(tail);
    return image;
}

QImage scissors()
{
    QImage image = canvas(142, 136);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 8));
    painter.setBrush(Qt::NoBrush);
    // Two finger rings on the left, blades crossing towards the right.
    painter.drawEllipse(QRectF(8, 20, 40, 34));
    painter.drawEllipse(QRectF(8, 82, 40, 34));
    painter.setPen(QPen(Qt::black, 9, Qt::SolidLine, Qt::RoundCap));
    // The blades cross at about 84, 68, where the filled pivot dot is drawn.
    painter.drawLine(QPointF(44, 46), QPointF(134, 96));
    painter.drawLine(QPointF(44, 90), QPointF(134, 40));
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(84, 68), 5, 5);
    return image;
}

} // namespace ReceiptArtwork
