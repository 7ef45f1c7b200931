#include "core/report/PagePreparer.h"

#include "core/report/ReportFonts.h"
#include "core/report/ReportModel.h"

#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct TextLine
{
    QString text;
    double width = 0;
};

// A text object measured: its lines as they print and their places in the box.
struct LaidText
{
    QString fontFile;
    QRawFont font;
    double pixelSize = 0;
    double ascent = 0;
    double lineHeight = 0;
    // Lines that neither wrap nor hold fields are those of the object, cut
    // and measured only when a sheet shows them: a list of any length costs
    // no memory of its own. Others are laid out in lines.
    const QStringList *source = nullptr;
    std::vector<TextLine> lines;
    double firstLineTop = 0; // from the top of the box, after vertical alignment

    size_t count() const { return source ? size_t(source->size()) : lines.size(); }
    TextLine line(size_t i) const
    {
        if (!source)
            return lines[i];
        const QString &text = source->at(qsizetype(i));
        const QString cut = text.left(ReportFonts::fittingLength(font, text, width));
        return {cut, ReportFonts::textWidth(font, cut)};
    }
    double width = 0; // of the box
};

// The lines of a laid text in a box whose top is boxTop that may start
// between from and to, or cross them: those a line's height around them.
// With fromTheStart, every line from the first, as lines above the box's
// top count from there.
std::pair<size_t, size_t> linesAround(const LaidText &laid, double boxTop, double from, double to, bool fromTheStart)
{
    const auto count = double(laid.count());
    if (laid.lineHeight <= 0)
        return {0, laid.count()};
    const double base = boxTop + laid.firstLineTop;
    const double first = fromTheStart ? 0 : std::floor((from - base) / laid.lineHeight) - 1;
    const double last = std::ceil((to - base) / laid.lineHeight) + 2;
    return {size_t(qBound(0.0, first, count)), size_t(qBound(0.0, last, count))};
}

std::vector<QString> wrap(const QRawFont &font, const QString &line, double width)
{
    std::vector<QString> out;
    QString rest = line;
    while (true) {
        const qsizetype fit = ReportFonts::fittingLength(font, rest, width);
        if (fit >= rest.size()) {
            out.push_back(rest);
            return out;
        }
        const qsizetype space = rest.lastIndexOf(QLatin1Char(' '), fit);
        if (space > 0) {
            out.push_back(rest.left(space));
            rest = rest.mid(space + 1);
        } else {
            // A word longer than the box breaks where the box ends.
            const qsizetype cut = qMax<qsizetype>(fit, 1);
            out.push_back(rest.left(cut));
            rest = rest.mid(cut);
        }
    }
}

// The values a footer's fields take on one sheet.
struct FieldValues
{
    QDateTime now;
    int page = 0;  // 0: no page numbers
    int pages = 0; // 0: not known
};

QString substituteFields(const QString &text, const FieldValues &values)
{
    // One pass, so that nothing put in place is read again as a field.
    const std::pair<QString, QString> fields[] = {
        {QStringLiteral("[DATE]"), values.now.toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("[TIME]"), values.now.toString(QStringLiteral("hh:mm:ss"))},
        {QStringLiteral("[PAGES]"), values.pages > 0 ? QString::number(values.pages) : QString()},
        {QStringLiteral("[PAGE]"), values.page > 0 ? QString::number(values.page) : QString()},
    };
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        bool replaced = false;
        for (const auto &[field, value] : fields) {
            if (QStringView(text).mid(i, field.size()) == field) {
                out += value;
                i += field.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

// values is null for texts that hold no fields.
bool layoutText(const ReportObject &object, const FieldValues *values, LaidText &laid, QString *error)
{
    laid.fontFile = ReportFonts::fileFor(object.font);
    if (laid.fontFile.isEmpty()) {
        if (error)
            *error = QStringLiteral("No font file for \"%1\" (object \"%2\")")
                         .arg(object.font.family, object.name);
        return false;
    }
    laid.pixelSize = object.font.points * ReportUnits::perPoint;
    const QRawFont font = ReportFonts::rawFont(laid.fontFile, laid.pixelSize);
    if (!font.isValid()) {
        if (error)
            *error = QStringLiteral("Cannot read the font file %1").arg(laid.fontFile);
        return false;
    }
    laid.font = font;
    laid.ascent = font.ascent();
    laid.lineHeight = font.ascent() + font.descent();

    const double width = object.rect.width();
    laid.width = width;
    if (!object.wordWrap && !values)
        laid.source = &object.lines;
    else if (!object.wordWrap)
        laid.lines.reserve(size_t(object.lines.size()));
    for (const QString &source : laid.source ? QStringList() : object.lines) {
        const QString line = values ? substituteFields(source, *values) : source;
        if (object.wordWrap) {
            for (const QString &part : wrap(font, line, width))
                laid.lines.push_back({part, ReportFonts::textWidth(font, part)});
        } else {
            const QString cut = line.left(ReportFonts::fittingLength(font, line, width));
            laid.lines.push_back({cut, ReportFonts::textWidth(font, cut)});
        }
    }

    const double block = laid.count() * laid.lineHeight;
    if (object.alignment & Qt::AlignVCenter)
        laid.firstLineTop = (object.rect.height() - block) / 2;
    else if (object.alignment & Qt::AlignBottom)
        laid.firstLineTop = object.rect.height() - block;
    return true;
}

double lineX(const ReportObject &object, double width)
{
    if (object.alignment & Qt::AlignRight)
        return object.rect.right() - width;
    if (object.alignment & Qt::AlignHCenter)
        return object.rect.left() + (object.rect.width() - width) / 2;
    return object.rect.left();
}

QRectF fitPicture(const QImage &image, const QRectF &box, bool centred)
{
    const double scale = qMin(box.width() / image.width(), box.height() / image.height());
    const QSizeF size(image.width() * scale, image.height() * scale);
    if (!centred)
        return QRectF(box.topLeft(), size);
    return QRectF(box.left() + (box.width() - size.width()) / 2,
                  box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
}

// Past the end of any block: the last part of a block takes all that is left.
constexpr double everything = 1e9;

} // namespace

// Objects of a page or a band, measured, in band coordinates; texts in the
// master data grow downwards to hold all their lines.
struct PagePreparer::Block
{
    struct Entry
    {
        const ReportObject *object;
        QRectF rect;
        LaidText text;
    };
    std::vector<Entry> entries;
    double height = 0;
};

PagePreparer::PagePreparer(const ReportPage &page, const Fields &fields)
    : m_page(page)
    , m_fields(fields)
{
    const QSizeF paperMm = page.paperMm();
    m_paper = QSizeF(paperMm.width() * ReportUnits::perMm, paperMm.height() * ReportUnits::perMm);
    const QMarginsF &m = page.marginsMm;
    m_origin = QPointF(m.left() * ReportUnits::perMm, m.top() * ReportUnits::perMm);
    m_room = m_paper.height() - (m.top() + m.bottom()) * ReportUnits::perMm;
}

bool PagePreparer::layoutBlock(const ReportBand *band, const std::vector<ReportObject> &objects,
                               Block &block, QString *error, int sheetNumber) const
{
    const bool footer =
        band && (band->kind == ReportBand::Kind::Footer || band->kind == ReportBand::Kind::PageFooter);
    const FieldValues values{m_fields.now, sheetNumber, m_fields.pages};
    const bool grows = band && band->kind == ReportBand::Kind::MasterData;
    block.height = band ? band->height : 0;
    for (const ReportObject &object : objects) {
        Block::Entry entry{&object, object.rect, {}};
        if (object.kind == ReportObject::Kind::Text) {
            if (!layoutText(object, footer ? &values : nullptr, entry.text, error))
                return false;
            const double needed = entry.text.count() * entry.text.lineHeight;
            if (grows && needed > entry.rect.height()) {
                entry.rect.setHeight(needed);
                entry.text.firstLineTop = 0;
            }
        }
        block.height = qMax(block.height, entry.rect.bottom());
        block.entries.push_back(std::move(entry));
    }
    return true;
}

// Whether anything of the block shows at or below offset at: a line of
// text, a filled text box, or another object.
bool PagePreparer::holdsSomethingFrom(const Block &block, double at) const
{
    for (const Block::Entry &entry : block.entries) {
        if (entry.object->kind != ReportObject::Kind::Text) {
            if (entry.rect.top() >= at)
                return true;
            continue;
        }
        if (entry.object->fill.isValid() && entry.rect.bottom() > at)
            return true;
        const LaidText &laid = entry.text;
        const double lastTop = entry.rect.top() + laid.firstLineTop + (double(laid.count()) - 1) * laid.lineHeight;
        if (laid.count() > 0 && lastTop >= at && lastTop < entry.rect.bottom())
            return true;
    }
    return false;
}

// Hands the sheet made so far to the sink, its page footer added, and
// starts the next one.
bool PagePreparer::newSheet(QString *error)
{
    if (!finishSheet(error))
        return false;
    m_sheet = PreparedPage{m_paper, {}};
    ++m_number;
    m_y = 0;
    return true;
}

bool PagePreparer::finishSheet(QString *error)
{
    if (m_pageFooter) {
        Block block;
        if (!layoutBlock(m_pageFooter, m_pageFooter->objects, block, error, m_number))
            return false;
        emitSlice(block, 0, everything, m_room);
    }
    ++m_done;
    return (*m_sink)(std::move(m_sheet));
}

// Emits the part of a block between band offsets from and to, placing
// offset from at pageY. A text line belongs to the part that holds its top;
// any other object to the part that holds its top edge.
void PagePreparer::emitSlice(const Block &block, double from, double to, double pageY)
{
    if (!m_drawing)
        return;
    std::vector<PreparedItem> &items = m_sheet.items;
    const QPointF shift = m_origin + QPointF(0, pageY - from);
    const auto starts = [&](double top) { return top >= from && top < to; };

    for (const Block::Entry &entry : block.entries) {
        const ReportObject &object = *entry.object;
        const QRectF box = entry.rect.translated(shift);
        switch (object.kind) {
        case ReportObject::Kind::Rectangle:
            if (starts(entry.rect.top()))
                items.push_back(PreparedBox{box, object.fill, QColor(Qt::black)});
            break;
        case ReportObject::Kind::Line:
            if (starts(entry.rect.top()))
                items.push_back(PreparedLine{box.topLeft(), box.bottomRight()});
            break;
        case ReportObject::Kind::Picture:
            if (starts(entry.rect.top()) && !object.picture.isNull() && !box.isEmpty())
                items.push_back(PreparedPicture{fitPicture(object.picture, box, object.centred),
                                                object.picture});
            break;
        case ReportObject::Kind::Text: {
            const QRectF visible =
                box.intersected(QRectF(box.left(), from + shift.y(), box.width(), to - from));
            if (visible.isEmpty())
                break;
            if (object.fill.isValid())
                items.push_back(PreparedBox{visible, object.fill, QColor()});
            const LaidText &laid = entry.text;
            // Only the lines near the slice can start in it: a long list
            // costs each sheet its own lines, not the whole list again.
            const auto [first, last] = linesAround(laid, entry.rect.top(), from, to, starts(entry.rect.top()));
            const QRectF room = visible.adjusted(-0.01, -0.01, 0.01, 0.01);
            for (size_t i = first; i < last; ++i) {
                const double top = entry.rect.top() + laid.firstLineTop + i * laid.lineHeight;
                if (!starts(qMax(top, entry.rect.top())) || top >= entry.rect.bottom())
                    continue;
                const TextLine line = laid.line(i);
                if (line.text.isEmpty())
                    continue;
                const QPointF baseline = QPointF(lineX(object, line.width), top + laid.ascent) + shift;
                // Most lines lie whole in their box: the outputs skip the clip for them.
                const bool inside = room.contains(QRectF(baseline.x(), baseline.y() - laid.ascent, line.width,
                                                         laid.lineHeight));
                items.push_back(PreparedText{line.text, laid.fontFile, laid.pixelSize, object.colour, baseline,
                                             visible, !inside});
            }
            break;
        }
        }
    }
}

bool PagePreparer::run(int firstNumber, const SheetSink &sink, QString *error, int *sheets)
{
    if (sheets)
        *sheets = 0;
    if (m_room < 1 || m_paper.width() - m_origin.x() < 1) {
        if (error)
            *error = QStringLiteral("The margins of page \"%1\" leave no room").arg(m_page.name);
        return false;
    }
    m_sink = &sink;
    m_number = firstNumber - 1;
    const bool made = layOut(error);
    if (sheets)
        *sheets = m_done;
    return made;
}

bool PagePreparer::count(QString *error, int *sheets)
{
    m_drawing = false;
    const SheetSink counted = [](PreparedPage &&) { return true; };
    return run(1, counted, error, sheets);
}

bool PagePreparer::layOut(QString *error)
{
    for (const ReportBand &band : m_page.bands) {
        if (band.kind == ReportBand::Kind::PageFooter)
            m_pageFooter = &band;
    }
    // The foot of every sheet is kept for the page footer.
    if (m_pageFooter) {
        if (m_pageFooter->height >= m_room) {
            if (error)
                *error = QStringLiteral("The page footer of page \"%1\" leaves no room").arg(m_page.name);
            return false;
        }
        m_room -= m_pageFooter->height;
    }
    m_sheet = PreparedPage{m_paper, {}};
    ++m_number;

    Block pageBlock;
    if (!layoutBlock(nullptr, m_page.objects, pageBlock, error))
        return false;
    // Objects on the page print once, at their place, whatever their size.
    emitSlice(pageBlock, 0, everything, 0);

    for (const ReportBand &band : m_page.bands) {
        if (band.kind == ReportBand::Kind::PageFooter)
            continue;
        Block block;
        if (!layoutBlock(&band, band.objects, block, error))
            return false;
        if (band.kind != ReportBand::Kind::MasterData) {
            if (block.height > m_room - m_y && m_y > 0 && !newSheet(error))
                return false;
            emitSlice(block, 0, everything, m_y);
            m_y += block.height;
            continue;
        }

        double from = 0;
        while (block.height - from > m_room - m_y) {
            double to = from + (m_room - m_y);
            // Pull the break up to the top of the first line or object that
            // would cross it, so that nothing is cut in half.
            for (const Block::Entry &entry : block.entries) {
                if (entry.object->kind == ReportObject::Kind::Text) {
                    const LaidText &laid = entry.text;
                    const auto [first, last] = linesAround(laid, entry.rect.top(), to, to, false);
                    for (size_t i = first; i < last; ++i) {
                        const double top = entry.rect.top() + laid.firstLineTop + i * laid.lineHeight;
                        if (top >= from && top < to && top + laid.lineHeight > to) {
                            to = top;
                            break;
                        }
                    }
                } else if (entry.rect.top() > from && entry.rect.top() < to
                           && entry.rect.bottom() > to) {
                    to = entry.rect.top();
                }
            }
            if (to <= from) {
                if (m_y > 0) {
                    if (!newSheet(error))
                        return false;
                    continue;
                }
                // Taller than a whole sheet: cut it rather than loop for ever.
                to = from + m_room;
            }
            emitSlice(block, from, to, m_y);
            from = to;
            // Blank space at the end of a band makes no sheets of its own: a
            // list whose box was sized at more than its lines need would
            // otherwise end in pages of nothing.
            if (!holdsSomethingFrom(block, from)) {
                from = block.height;
                m_y = m_room;
                break;
            }
            if (!newSheet(error))
                return false;
        }
        emitSlice(block, from, everything, m_y);
        m_y += block.height - from;
    }
    return finishSheet(error);
}
