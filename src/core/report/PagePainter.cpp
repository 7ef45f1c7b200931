#include "core/report/PagePainter.h"

#include "core/report/PreparedPage.h"
#include "core/report/ReportFonts.h"

#include <QGlyphRun>
#include <QPainter>

namespace {

struct ItemPainter
{
    QPainter &painter;

    void operator()(const PreparedBox &box) const
    {
        painter.setPen(box.border.isValid() ? QPen(box.border, 1) : QPen(Qt::NoPen));
        painter.setBrush(box.fill.isValid() ? QBrush(box.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(box.rect);
    }

    void operator()(const PreparedLine &line) const
    {
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(line.from, line.to);
    }

    void operator()(const PreparedPicture &picture) const
    {
        painter.drawImage(picture.rect, picture.image);
    }

    void operator()(const PreparedText &text) const
    {
        // Glyphs placed by the same design metrics that measured them, so the
        // screen and paper cut and align exactly as the PDF does.
        const QRawFont font = ReportFonts::rawFont(text.fontFile, text.pixelSize);
        const QList<quint32> glyphs = font.glyphIndexesForString(text.text);
        const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        double x = 0;
        for (const QPointF &advance : advances) {
            positions.append(QPointF(x, 0));
            x += advance.x();
        }
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.save();
        painter.setClipRect(text.clip, Qt::IntersectClip);
        painter.setPen(text.colour);
        painter.drawGlyphRun(text.baseline, run);
        painter.restore();
    }
};

} // namespace

namespace PagePainter {

void paint(QPainter &painter, const PreparedPage &page, const QRectF &target)
{
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / page.size.width(), target.height() / page.size.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ItemPainter itemPainter{painter};
    for (const PreparedItem &item : page.items)
        std::visit(itemPainter, item);
    painter.restore();
}

} // namespace PagePainter
