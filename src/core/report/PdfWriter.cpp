#include "core/report/PdfWriter.h"

#include "core/base/WholeFile.h"
#include "core/base/Windows1252.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageWriter>
#include <QPainter>

#include <hpdf.h>

#include <memory>

namespace {

constexpr double pointsPerUnit = 72.0 / 96.0;
constexpr int jpegQuality = 95;

struct HaruErrors
{
    HPDF_STATUS first = HPDF_OK;
    HPDF_STATUS detail = 0;
};

void onHaruError(HPDF_STATUS error, HPDF_STATUS detail, void *data)
{
    auto *errors = static_cast<HaruErrors *>(data);
    if (errors->first == HPDF_OK) {
        errors->first = error;
        errors->detail = detail;
    }
}

QByteArray jpeg(const QImage &image)
{
    // JPEG has no transparency: transparent parts print as white paper.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(jpegQuality);
    writer.write(flat);
    return bytes;
}

class Document
{
public:
    Document()
        : m_pdf(HPDF_New(onHaruError, &m_errors), HPDF_Free)
    {
    }

    HPDF_Doc pdf() const { return m_pdf.get(); }
    const HaruErrors &errors() const { return m_errors; }

    HPDF_Font font(const QString &file)
    {
        auto it = m_fonts.constFind(file);
        if (it != m_fonts.constEnd())
            return *it;
        const char *name = HPDF_LoadTTFontFromFile(pdf(), QFile::encodeName(file).constData(), HPDF_TRUE);
        HPDF_Font font = name ? HPDF_GetFont(pdf(), name, "CP1252") : nullptr;
        m_fonts.insert(file, font);
        return font;
    }

    HPDF_Image image(const QImage &picture)
    {
        // The same picture on several pages is stored once.
        auto it = m_images.constFind(picture.cacheKey());
        if (it != m_images.constEnd())
            return *it;
        const QByteArray bytes = jpeg(picture);
        HPDF_Image image = HPDF_LoadJpegImageFromMem(
            pdf(), reinterpret_cast<const HPDF_BYTE *>(bytes.constData()), HPDF_UINT(bytes.size()));
        m_images.insert(picture.cacheKey(), image);
        return image;
    }

private:
    HaruErrors m_errors;
    std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, decltype(&HPDF_Free)> m_pdf;
    QHash<QString, HPDF_Font> m_fonts;
    QHash<qint64, HPDF_Image> m_images;
};

void setColour(HPDF_Page page, const QColor &colour, bool fill)
{
    const auto r = HPDF_REAL(colour.redF()), g = HPDF_REAL(colour.greenF()),
               b = HPDF_REAL(colour.blueF());
    if (fill)
        HPDF_Page_SetRGBFill(page, r, g, b);
    else
        HPDF_Page_SetRGBStroke(page, r, g, b);
}

class PageWriter
{
public:
    PageWriter(Document &document, HPDF_Page page, double heightUnits)
        : m_document(document)
        , m_page(page)
        , m_height(heightUnits)
    {
    }

    // PDF measures in points from the bottom-left corner.
    HPDF_REAL x(double units) const { return HPDF_REAL(units * pointsPerUnit); }
    HPDF_REAL y(double units) const { return HPDF_REAL((m_height - units) * pointsPerUnit); }
    HPDF_REAL len(double units) const { return HPDF_REAL(units * pointsPerUnit); }

    void operator()(const PreparedBox &box)
    {
        const QRectF &r = box.rect;
        HPDF_Page_SetLineWidth(m_page, len(1));
        if (box.fill.isValid())
            setColour(m_page, box.fill, true);
        if (box.border.isValid())
            setColour(m_page, box.border, false);
        HPDF_Page_Rectangle(m_page, x(r.left()), y(r.bottom()), len(r.width()), len(r.height()));
        if (box.fill.isValid() && box.border.isValid())
            HPDF_Page_FillStroke(m_page);
        else if (box.fill.isValid())
            HPDF_Page_Fill(m_page);
        else if (box.border.isValid())
            HPDF_Page_Stroke(m_page);
        else
            HPDF_Page_EndPath(m_page);
    }

    void operator()(const PreparedLine &line)
    {
        HPDF_Page_SetLineWidth(m_page, len(1));
        setColour(m_page, Qt::black, false);
        HPDF_Page_MoveTo(m_page, x(line.from.x()), y(line.from.y()));
        HPDF_Page_LineTo(m_page, x(line.to.x()), y(line.to.y()));
        HPDF_Page_Stroke(m_page);
    }

    void operator()(const PreparedPicture &picture)
    {
        HPDF_Image image = m_document.image(picture.image);
        if (!image)
            return;
        const QRectF &r = picture.rect;
        HPDF_Page_DrawImage(m_page, image, x(r.left()), y(r.bottom()), len(r.width()), len(r.height()));
    }

    void operator()(const PreparedText &text)
    {
        HPDF_Font font = m_document.font(text.fontFile);
        if (!font)
            return;
        const QRectF &c = text.clip;
        HPDF_Page_GSave(m_page);
        HPDF_Page_Rectangle(m_page, x(c.left()), y(c.bottom()), len(c.width()), len(c.height()));
        HPDF_Page_Clip(m_page);
        HPDF_Page_EndPath(m_page);
        setColour(m_page, text.colour, true);
        HPDF_Page_BeginText(m_page);
        HPDF_Page_SetFontAndSize(m_page, font, len(text.pixelSize));
        const QByteArray bytes = Windows1252::encode(text.text);
        HPDF_Page_TextOut(m_page, x(text.baseline.x()), y(text.baseline.y()), bytes.constData());
        HPDF_Page_EndText(m_page);
        HPDF_Page_GRestore(m_page);
    }

private:
    Document &m_document;
    HPDF_Page m_page;
    double m_height;
};

QString haruError(const HaruErrors &errors)
{
    return QStringLiteral("PDF library error 0x%1 (detail %2)")
        .arg(errors.first, 4, 16, QLatin1Char('0'))
        .arg(errors.detail);
}

} // namespace

PdfWriter::PdfWriter(const Report::DocumentInfo &info)
    : m_info(info)
{
}

bool PdfWriter::write(const std::vector<PreparedPage> &pages, const QString &path,
                      QString *error, Report::Failure *failure) const
{
    Report::Failure kind = Report::Failure::PdfFailed;
    const auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        if (failure)
            *failure = kind;
        return false;
    };
    if (pages.empty()) {
        kind = Report::Failure::NotPrepared;
        return fail(QStringLiteral("Nothing to write: the layout has not been prepared"));
    }

    Document document;
    HPDF_Doc pdf = document.pdf();
    if (!pdf)
        return fail(QStringLiteral("Cannot start a PDF document"));
    HPDF_SetCompressionMode(pdf, m_info.compress ? HPDF_COMP_ALL : HPDF_COMP_NONE);
    const auto setInfo = [&](HPDF_InfoType type, const QString &value) {
        if (!value.isEmpty())
            HPDF_SetInfoAttr(pdf, type, Windows1252::encode(value).constData());
    };
    setInfo(HPDF_INFO_TITLE, m_info.title);
    setInfo(HPDF_INFO_SUBJECT, m_info.subject);
    setInfo(HPDF_INFO_AUTHOR, m_info.author);
    setInfo(HPDF_INFO_CREATOR, m_info.creator);

    std::vector<HPDF_Page> sheets;
    for (const PreparedPage &prepared : pages) {
        HPDF_Page page = HPDF_AddPage(pdf);
        if (!page)
            break;
        sheets.push_back(page);
        HPDF_Page_SetWidth(page, HPDF_REAL(prepared.size.width() * pointsPerUnit));
        HPDF_Page_SetHeight(page, HPDF_REAL(prepared.size.height() * pointsPerUnit));
        PageWriter writer(document, page, prepared.size.height());
        for (const PreparedItem &item : prepared.items)
            std::visit(writer, item);
    }
    if (!m_info.outline.empty() && document.errors().first == HPDF_OK) {
        // Titles in Windows-1252, as the outline's WinAnsi encoding reads them.
        HPDF_Encoder encoder = HPDF_GetEncoder(pdf, "WinAnsiEncoding");
        for (const Report::DocumentInfo::Bookmark &bookmark : m_info.outline) {
            if (bookmark.sheet < 0 || size_t(bookmark.sheet) >= sheets.size())
                continue;
            HPDF_Outline entry =
                HPDF_CreateOutline(pdf, nullptr, Windows1252::encode(bookmark.title).constData(), encoder);
            HPDF_Destination target = HPDF_Page_CreateDestination(sheets[size_t(bookmark.sheet)]);
            if (entry && target)
                HPDF_Outline_SetDestination(entry, target);
        }
        HPDF_SetPageMode(pdf, HPDF_PAGE_MODE_USE_OUTLINE);
    }
    if (document.errors().first != HPDF_OK)
        return fail(haruError(document.errors()));

    if (HPDF_SaveToStream(pdf) != HPDF_OK)
        return fail(haruError(document.errors()));
    QByteArray bytes(qsizetype(HPDF_GetStreamSize(pdf)), Qt::Uninitialized);
    HPDF_UINT32 size = HPDF_UINT32(bytes.size());
    HPDF_ResetStream(pdf);
    // Reading to the very end may report the end of the stream, which is no fault.
    const HPDF_STATUS read =
        HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE *>(bytes.data()), &size);
    if (read != HPDF_OK && read != HPDF_STREAM_EOF)
        return fail(haruError(document.errors()));
    bytes.truncate(size);

    // Written beside the target and renamed only once complete, never
    // through a link.
    kind = Report::Failure::CannotWrite;
    QString reason;
    if (!SaveWholeFile(path, bytes, &reason))
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, reason));
    return true;
}
