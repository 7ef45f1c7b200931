#include "core/report/PagePainter.h"

#include "core/report/PreparedPage.h"
#include "core/report/ReportFonts.h"

#include <QGlyphRun>
#include <QPainter>

namespace {

class ItemPainter
{
public:
    explicit ItemPainter(QPainter &painter)
        : m_painter(painter)
    {
    }

    ~ItemPainter() { flush(); }

    void operator()(const PreparedBox &box)
    {
        flush();
        m_painter.setPen(box.border.isValid() ? QPen(box.border, 1) : QPen(Qt::NoPen));
        m_painter.setBrush(box.fill.isValid() ? QBrush(box.fill) : QBrush(Qt::NoBrush));
        m_painter.drawRect(box.rect);
    }

    void operator()(const PreparedLine &line)
    {
        flush();
        m_painter.setPen(QPen(Qt::black, 1));
        m_painter.drawLine(line.from, line.to);
    }

    void operator()(const PreparedPicture &picture)
    {
        flush();
        m_painter.drawImage(picture.rect, picture.image);
    }

    // Lines that need no clip and share a face, a size and a colour are
    // drawn as one run: a printer's PDF stream pays for every run drawn, and
    // a page of a list is some fifty such lines.
    void operator()(const PreparedText &text)
    {
        if (text.clipped || text.fontFile != m_file || text.pixelSize != m_pixelSize || text.colour != m_colour)
            flush();
        if (m_glyphs.isEmpty()) {
            m_font = ReportFonts::rawFont(text.fontFile, text.pixelSize);
            m_file = text.fontFile;
            m_pixelSize = text.pixelSize;
            m_colour = text.colour;
            m_blank = m_font.glyphIndexesForString(QStringLiteral(" ")).value(0, 0);
        }
        // Glyphs placed by the same design metrics that measured them, so the
        // screen and paper cut and align exactly as the PDF does.
        const QList<quint32> glyphs = m_font.glyphIndexesForString(text.text);
        const QList<QPointF> advances = m_font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        double x = text.baseline.x();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            // Blanks have no ink: a printer's stream takes every glyph one
            // by one, and columned lines are half blanks.
            if (glyphs[i] != m_blank || m_blank == 0) {
                m_glyphs.append(glyphs[i]);
                m_positions.append(QPointF(x, text.baseline.y()));
            }
            x += advances[i].x();
        }
        if (text.clipped) {
            m_painter.save();
            m_painter.setClipRect(text.clip, Qt::IntersectClip);
            flush();
            m_painter.restore();
        }
    }

private:
    void flush()
    {
        if (m_glyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(m_font);
        run.setGlyphIndexes(m_glyphs);
        run.setPositions(m_positions);
        m_painter.setPen(m_colour);
        m_painter.drawGlyphRun(QPointF(0, 0), run);
        m_glyphs.clear();
        m_positions.clear();
    }

    QPainter &m_painter;
    QRawFont m_font;
    QString m_file;
    double m_pixelSize = 0;
    QColor m_colour;
    quint32 m_blank = 0;
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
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
    {
        ItemPainter itemPainter(painter);
        for (const PreparedItem &item : page.items)
            std::visit(itemPainter, item);
    }
    painter.restore();
}

} // namespace PagePainter
