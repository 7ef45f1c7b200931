/*
 * Paints the program's pictures in code at the screen's pixel scale: small icons, banners,
 * coloured bands, buttons, information boxes, the program title and a few illustrations. Each
 * Painted value pairs a pixmap with the text it shows and a fits flag; drawText clears that flag
 * whenever a text needs more room than it was given, and show puts the pixmap on a label with the
 * text as its accessible name and the flag as a property. The private draw functions each paint
 * one icon inside the box they get, in proportions of its size.
 */
#include "gui/kit/Artwork.h"

#include "gui/kit/WindowFonts.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace {

// Shared by the banner's frame and titles and the program title's gradient.
const QColor kSteelBlue(70, 130, 180);
const QColor kNavy(20, 40, 110);



// Arial unless a family is given, resolved through WindowFonts.
QFont font(int pointSize, bool bold = false, const QString &family = QStringLiteral("Arial"))
{
    return WindowFonts::font(family, pointSize, bold);
}

// Every part is a fraction of the box: the shackle is the top half of an arc (0 to 180 degrees, in
// sixteenths) above a gold body over the lower 55 %, with a keyhole in its upper part.
void drawPadlock(QPainter &p, const QRectF &box)
{
    const qreal w = box.width();
    const qreal h = box.height();
    const QRectF body(box.left() + w * 0.1, box.top() + h * 0.45, w * 0.8, h * 0.55);
    QPen shackle(QColor(120, 120, 130), w * 0.12);
    p.setPen(shackle);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(box.left() + w * 0.22, box.top() + h * 0.05, w * 0.56, h * 0.7), 0, 180 * 16);
    p.setPen(QPen(QColor(140, 100, 10), 1.5));
    QLinearGradient gold(body.topLeft(), body.bottomRight());
    gold.setColorAt(0, QColor(255, 215, 90));
    gold.setColorAt(1, QColor(200, 150, 30));
    p.setBrush(gold);
    p.drawRoundedRect(body, w * 0.08, w * 0.08);
    p.setBrush(QColor(60, 40, 10));
    p.setPen(Qt::NoPen);
    const QPointF hole(body.center().x(), body.top() + body.height() * 0.4);
    p.drawEllipse(hole, w * 0.07, w * 0.07);
    p.drawRect(QRectF(hole.x() - w * 0.03, hole.y(), w * 0.06, body.height() * 0.35));
}

// The gradient is lightest up and to the left of the centre; an empty glyph leaves just the shaded
// disc.
void drawRoundIcon(QPainter &p, const QRectF &box, const QColor &colour, const QString &glyph,
                   const QFont &glyphFont)
{
    p.setPen(QPen(colour.darker(130), 1));
    QRadialGradient shade(box.center() - QPointF(box.width() / 5, box.height() / 5), box.width());
    shade.setColorAt(0, colour.lighter(150));
    shade.setColorAt(1, colour);
    p.setBrush(shade);
    p.drawEllipse(box.adjusted(1, 1, -1, -1));
    p.setPen(Qt::white);
    p.setFont(glyphFont);
    p.drawText(box, Qt::AlignCenter, glyph);
}

// The flap is a V from the top corners down to just below the centre of the envelope.
void drawEnvelope(QPainter &p, const QRectF &box)
{
    const QRectF r = box.adjusted(1, box.height() * 0.2, -1, -box.height() * 0.15);
    p.setPen(QPen(QColor(90, 90, 90), 1.2));
    p.setBrush(QColor(250, 245, 225));
    p.drawRect(r);
    QPainterPath flap;
    flap.moveTo(r.topLeft());
    flap.lineTo(r.center().x(), r.center().y() + r.height() * 0.1);
    flap.lineTo(r.topRight());
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

// An ellipse 40 % as wide as the globe stands for a meridian, with the equator and axis drawn
// across.
void drawGlobe(QPainter &p, const QRectF &box)
{
    const QRectF r = box.adjusted(1, 1, -1, -1);
    QRadialGradient sea(r.center() - QPointF(r.width() / 5, r.height() / 5), r.width() * 0.8);
    sea.setColorAt(0, QColor(120, 190, 255));
    sea.setColorAt(1, QColor(20, 80, 170));
    p.setPen(QPen(QColor(10, 50, 120), 1));
    p.setBrush(sea);
    p.drawEllipse(r);
    p.setPen(QPen(QColor(230, 240, 255), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(r.width() * 0.3, 0, -r.width() * 0.3, 0));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
}

void drawMagnifier(QPainter &p, const QRectF &box)
{
    // A glass ring up and left, its handle down to the right.
    const qreal d = qMin(box.width(), box.height());
    // d is the smaller side, so the glass stays round in a box that is not square. The handle is
    // drawn first, so the glass covers its inner end.
    const QRectF glass(box.left() + d * 0.08, box.top() + d * 0.08, d * 0.58, d * 0.58);
    p.setPen(QPen(QColor(60, 40, 20), d * 0.14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(glass.center() + QPointF(d * 0.22, d * 0.22), QPointF(box.left() + d * 0.9, box.top() + d * 0.9));
    QRadialGradient lens(glass.center() - QPointF(d * 0.08, d * 0.08), d * 0.35);
    lens.setColorAt(0, QColor(235, 248, 255));
    lens.setColorAt(1, QColor(140, 190, 230));
    p.setPen(QPen(QColor(70, 70, 80), d * 0.08));
    p.setBrush(lens);
    p.drawEllipse(glass);
}

void drawPdf(QPainter &p, const QRectF &box)
{
    const QRectF page = box.adjusted(box.width() * 0.15, 1, -box.width() * 0.15, -1);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::white);
    p.drawRect(page);
    const QRectF label(box.left() + 1, page.center().y(), box.width() - 2, page.height() * 0.35);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 20, 20));
    p.drawRect(label);
    p.setPen(Qt::white);
    QFont f = font(6, true);
    // The label text is 80 % of the red strip's height in pixels, never below 6.
    f.setPixelSize(qMax(6, int(label.height() * 0.8)));
    p.setFont(f);
    p.drawText(label, Qt::AlignCenter, QStringLiteral("PDF"));
}

} // namespace

namespace Artwork {

// Drawn at the screen's scale, so pictures stay sharp on a 200 % screen;
// painters still work in the window's units.
QPixmap canvas(int width, int height, const QColor &fill)
{
    // With no application the scale is 1. At 2.0, a 100 x 40 canvas holds 200 x 80 pixels while
    // painters still draw in 100 x 40.
    const qreal scale = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(width, height) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(fill);
    return pixmap;
}

void drawText(QPainter &p, const QRect &room, int flags, const QString &text, bool &fits)
{
    // fits is only ever cleared, so one flag gathers the result of every call on a picture; an
    // empty text leaves it as it is.
    if (text.isEmpty())
        return;
    QRect needed;
    p.drawText(room, flags, text, &needed);
    if (!room.contains(needed))
        fits = false;
}

QPixmap icon(Icon which, int width, int height)
{
    QPixmap pixmap = canvas(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box(0, 0, width, height);
    QFont glyph = font(8, true, QStringLiteral("DejaVu Serif"));
    // The glyph is 70 % of the icon's height in pixels, at least 8.
    glyph.setPixelSize(qMax(8, int(height * 0.7)));
    switch (which) {
    case Icon::Information:
        drawRoundIcon(p, box, QColor(30, 100, 200), QStringLiteral("i"), glyph);
        break;
    case Icon::Question:
        drawRoundIcon(p, box, QColor(30, 100, 200), QStringLiteral("?"), glyph);
        break;
    case Icon::Copyright:
        drawRoundIcon(p, box, QColor(90, 90, 90), QStringLiteral("C"), glyph);
        break;
    // A red disc with no glyph, then a white cross over its middle 40 %.
    case Icon::Exit: {
        drawRoundIcon(p, box, QColor(200, 20, 20), QString(), glyph);
        p.setPen(QPen(Qt::white, qMax(2.0, width / 7.0), Qt::SolidLine, Qt::RoundCap));
        const QRectF x = box.adjusted(width * 0.3, height * 0.3, -width * 0.3, -height * 0.3);
        p.drawLine(x.topLeft(), x.bottomRight());
        p.drawLine(x.topRight(), x.bottomLeft());
        break;
    }
    case Icon::Pdf:
        drawPdf(p, box);
        break;
    case Icon::Envelope:
        drawEnvelope(p, box);
        break;
    case Icon::Globe:
        drawGlobe(p, box);
        break;
    case Icon::Padlock:
        drawPadlock(p, box);
        break;
    case Icon::Magnifier:
        drawMagnifier(p, box);
        break;
    }
    return pixmap;
}

Painted banner(Icon which, int width, int height, const QString &title, const QStringList &lines,
               const QString &redLine)
{
    // The text becomes the title, then the lines joined by spaces, then the red line, each on a
    // line of its own, empty parts skipped. Three layouts follow: short with body, title alone,
    // and tall.
    Painted made{canvas(width, height, Qt::white), title, true};
    const QString body = lines.join(QLatin1Char(' '));
    for (const QString &more : {body, redLine}) {
        if (!more.isEmpty())
            made.text += QLatin1Char('\n') + more;
    }
    QPainter p(&made.pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(kSteelBlue, 2));
    p.drawRect(QRectF(1, 1, width - 2, height - 2));
    // A short band keeps everything beside the icon; a tall one puts the text below it.
    if (height < 110 && redLine.isEmpty() && !lines.isEmpty()) {
        // The icon is at most 48 and 16 less than the height, centred: height 80 gives 48, height
        // 50 gives 34.
        const int iconSize = qMin(48, height - 16);
        p.drawPixmap(8, (height - iconSize) / 2, icon(which, iconSize, iconSize));
        const int left = iconSize + 18;
        p.setPen(kNavy);
        p.setFont(font(13, true));
        drawText(p, QRect(left, 4, width - left - 8, 24), Qt::AlignVCenter | Qt::AlignLeft, title, made.fits);
        p.setPen(Qt::black);
        p.setFont(font(8));
        drawText(p, QRect(left, 28, width - left - 8, height - 32), Qt::TextWordWrap | Qt::AlignLeft, body,
                 made.fits);
        return made;
    }
    // A title alone stands beside the icon, centred in the band's height.
    if (lines.isEmpty() && redLine.isEmpty()) {
        const int iconSize = qMin(48, height - 16);
        p.drawPixmap(8, (height - iconSize) / 2, icon(which, iconSize, iconSize));
        const int left = iconSize + 18;
        p.setPen(kNavy);
        p.setFont(font(18, true));
        drawText(p, QRect(left, 2, width - left - 8, height - 4), Qt::AlignVCenter | Qt::AlignLeft, title, made.fits);
        return made;
    }
    // Reached with a red line, or with lines in a band at least 110 high: icon top left, title
    // beside it, wrapped body below, the red line in a strip at the bottom.
    const int iconSize = qMin(48, height / 2);
    p.drawPixmap(12, 12, icon(which, iconSize, iconSize));
    p.setPen(kNavy);
    p.setFont(font(18, true));
    drawText(p, QRect(iconSize + 24, 12, width - iconSize - 32, iconSize), Qt::AlignVCenter | Qt::AlignLeft, title,
             made.fits);
    const int top = iconSize + 18;
    const int bottomRoom = redLine.isEmpty() ? 8 : 40;
    p.setPen(Qt::black);
    p.setFont(font(9));
    drawText(p, QRect(12, top, width - 24, height - top - bottomRoom), Qt::TextWordWrap | Qt::AlignLeft, body,
             made.fits);
    if (!redLine.isEmpty()) {
        p.setPen(QColor(200, 0, 0));
        p.setFont(font(9, true));
        drawText(p, QRect(12, height - bottomRoom, width - 24, bottomRoom - 6),
                 Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, redLine, made.fits);
    }
    return made;
}

Painted band(int width, int height, const QString &text, const QColor &background,
             const QColor &foreground, int pointSize, bool bold)
{
    // One line of text centred on a plain background.
    Painted made{canvas(width, height, background), text, true};
    QPainter p(&made.pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(foreground);
    p.setFont(font(pointSize, bold));
    drawText(p, QRect(0, 0, width, height), Qt::AlignCenter, text, made.fits);
    return made;
}

void show(QLabel *label, const Painted &painted)
{
    label->setPixmap(painted.pixmap);
    label->setAccessibleName(painted.text);
    // The property lets other code check whether the painted text fitted.
    label->setProperty("paintedTextFits", painted.fits);
}

QPixmap programTitle(int width, int height)
{
    QPixmap pixmap = canvas(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = font(10, true);
    f.setPixelSize(int(height * 0.8));
    f.setLetterSpacing(QFont::PercentageSpacing, 112);
    QPainterPath path;
    path.addText(0, 0, f, QStringLiteral("QUORVANE"));
    // Shrunk to fit a narrow picture, never stretched.
    const QRectF natural = path.boundingRect();
    // Scaled to 95 % of the width only when wider: a natural width of 300 in a 200 picture gives
    // 0.633. It is then centred by its bounding box.
    const qreal scale = qMin<qreal>(1.0, width * 0.95 / natural.width());
    path = QTransform::fromScale(scale, scale).map(path);
    const QRectF bounds = path.boundingRect();
    path.translate((width - bounds.width()) / 2 - bounds.left(), (height - bounds.height()) / 2 - bounds.top());
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, QColor(40, 110, 200));
    fill.setColorAt(1, kNavy);
    p.setPen(QPen(QColor(10, 20, 60), 1.5));
    p.setBrush(fill);
    p.drawPath(path);
    return pixmap;
}

QPixmap workAreaIcon(WorkArea area, int width, int height)
{
    QPixmap pixmap = canvas(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Each drawing sits in a box inset 10 % at the sides and 8 % top and bottom.
    const QRectF box(width * 0.1, height * 0.08, width * 0.8, height * 0.84);
    p.setPen(QPen(QColor(90, 90, 110), 2));
    switch (area) {
    case WorkArea::Payers: {
        // An address book with a person on its cover.
        p.setBrush(QColor(40, 120, 60));
        p.drawRoundedRect(box, 12, 12);
        p.setBrush(QColor(245, 235, 200));
        const QPointF c = box.center();
        p.drawEllipse(QPointF(c.x(), c.y() - box.height() * 0.15), box.width() * 0.14, box.width() * 0.14);
        p.drawChord(QRectF(c.x() - box.width() * 0.28, c.y(), box.width() * 0.56, box.height() * 0.5),
                    0, 180 * 16);
        p.setBrush(QColor(220, 220, 220));
        // Five index tabs straddle the book's left edge.
        for (int i = 0; i < 5; ++i)
            p.drawRect(QRectF(box.left() - 8, box.top() + 20 + i * box.height() / 5.5, 16, 8));
        break;
    }
    case WorkArea::Receipts: {
        // A receipt sheet with a large euro sign.
        p.setBrush(Qt::white);
        p.drawRect(box);
        p.setPen(QPen(QColor(170, 170, 190), 2));
        for (int i = 1; i < 8; ++i) {
            const qreal y = box.top() + i * box.height() / 8;
            p.drawLine(QPointF(box.left() + 14, y), QPointF(box.right() - 14, y));
        }
        QFont f = font(10, true);
        f.setPixelSize(int(box.height() * 0.5));
        p.setFont(f);
        p.setPen(QColor(20, 70, 180));
        p.drawText(box, Qt::AlignCenter, QStringLiteral("\u20AC"));
        break;
    }
    case WorkArea::Summary: {
        // A bar chart of the income.
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(box);
        // Fixed bar heights as fractions of the usable height; the width is cut into one slot more
        // than there are bars, and each bar's hue steps 40 from 20.
        const QList<qreal> bars = {0.35, 0.55, 0.45, 0.75, 0.9};
        const qreal slot = box.width() / (bars.size() + 1);
        for (int i = 0; i < bars.size(); ++i) {
            const qreal h = (box.height() - 30) * bars.at(i);
            p.setBrush(QColor::fromHsv(20 + i * 40, 180, 220));
            p.drawRect(QRectF(box.left() + slot * (i + 0.6), box.bottom() - 15 - h, slot * 0.7, h));
        }
        break;
    }
    }
    return pixmap;
}

Painted workAreaButton(const QString &caption, int width, int height)
{
    Painted made{canvas(width, height), caption, true};
    QPainter p(&made.pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, QColor(90, 150, 230));
    fill.setColorAt(1, QColor(20, 60, 150));
    p.setPen(QPen(QColor(10, 30, 90), 1));
    p.setBrush(fill);
    // The corners are rounded by a third of the height.
    p.drawRoundedRect(QRectF(1, 1, width - 2, height - 2), height / 3.0, height / 3.0);
    p.setPen(Qt::white);
    p.setFont(font(13, true));
    drawText(p, QRect(0, 0, width, height), Qt::AlignCenter, caption, made.fits);
    return made;
}

Painted infoBox(const QString &text, int width, int height)
{
    Painted made{canvas(width, height), text, true};
    QPainter p(&made.pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 170, 200), 1));
    p.setBrush(QColor(240, 245, 255));
    p.drawRoundedRect(QRectF(1, 1, width - 2, height - 2), 8, 8);
    p.setPen(QColor(30, 30, 60));
    p.setFont(font(8));
    // Text wraps inside an 8 by 6 margin, centred vertically; fits is cleared if it overflows.
    drawText(p, QRect(8, 6, width - 16, height - 12), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text,
             made.fits);
    return made;
}

QPixmap makerPicture(int width, int height)
{
    QPixmap pixmap = canvas(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, width, height);
    fill.setColorAt(0, QColor(255, 250, 240));
    fill.setColorAt(1, QColor(190, 160, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0, 0, width, height), 16, 16);
    // The program title, 160 x 40, is centred horizontally 40 from the top, above the centred
    // texts.
    p.drawPixmap(width / 2 - 80, 40, programTitle(160, 40));
    p.setPen(QColor(80, 50, 20));
    p.setFont(font(26, true));
    p.drawText(QRect(0, height / 2 - 40, width, 60), Qt::AlignCenter, kMaker);
    p.setFont(font(14));
    p.drawText(QRect(0, height / 2 + 30, width, 30), Qt::AlignCenter, kWebSite);
    p.setFont(font(10));
    p.drawText(QRect(0, height - 50, width, 30), Qt::AlignCenter,
               QStringLiteral("Software per ricevute generiche di pagamento"));
    return pixmap;
}

// A sheet with rows and columns and a green "X" badge, the usual sign of a spreadsheet.
QPixmap spreadsheet(int width, int height)
{
    QPixmap pixmap = canvas(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The sheet fills the right part; the badge drawn afterwards covers its left edge.
    const QRectF sheet(width * 0.3, height * 0.08, width * 0.64, height * 0.84);
    p.setPen(QPen(QColor(16, 110, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.setPen(QPen(QColor(16, 110, 60, 140), 1));
    for (int i = 1; i < 5; ++i)
        p.drawLine(QPointF(sheet.left(), sheet.top() + sheet.height() * i / 5),
                   QPointF(sheet.right(), sheet.top() + sheet.height() * i / 5));
    p.drawLine(QPointF(sheet.center().x(), sheet.top()), QPointF(sheet.center().x(), sheet.bottom()));
    const QRectF badge(width * 0.04, height * 0.26, width * 0.52, height * 0.48);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(16, 124, 65));
    p.drawRoundedRect(badge, 3, 3);
    QFont font = WindowFonts::font(QStringLiteral("Arial"), 10, true);
    font.setPixelSize(qRound(height * 0.34));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, QStringLiteral("X"));
    return pixmap;
}

// A hand whose forefinger points right, at the export button.
QPixmap pointingHand(int width, int height)
{
    QPixmap pixmap = canvas(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 80, 40), 1.5));
    p.setBrush(QColor(250, 215, 170));
    const qreal w = width;
    const qreal h = height;
    // A palm, a long forefinger to the right, three folded fingers below it, then a blue cuff at
    // the left.
    p.drawRoundedRect(QRectF(w * 0.08, h * 0.3, w * 0.42, h * 0.55), 6, 6);
    p.drawRoundedRect(QRectF(w * 0.4, h * 0.3, w * 0.56, h * 0.16), 4, 4);
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(w * 0.4, h * (0.47 + i * 0.13), w * 0.17, h * 0.12), 3, 3);
    p.setBrush(QColor(70, 110, 170));
    p.drawRect(QRectF(0, h * 0.35, w * 0.1, h * 0.45));
    return pixmap;
}

} // namespace Artwork
