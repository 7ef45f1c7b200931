/*
 * Writes a PDF file piece by piece. Begin opens the file and reserves objects 1 to 3, AddSheet
 * turns each prepared sheet's items into a content stream and a page object, and Finish writes the
 * fonts, page tree, catalog with an optional outline, the information dictionary and the
 * cross-reference table before committing the writer. File holds the state these calls share:
 * buffered output, object offsets by number, the page objects in order, the fonts in use and the
 * picture caches. SheetStream converts layout units to points with y flipped and tracks text state
 * so repeated operators are skipped. Fonts are embedded only in Finish, as TrueType subsets,
 * because only then are all the codes the document shows known; any failure keeps the first reason
 * and drops the file.
 */
#include "core/report/PdfWriter.h"

#include "core/base/WholeFile.h"
#include "core/base/Windows1252.h"
#include "core/report/ReportFonts.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QRawFont>
#include <QtEndian>

#include <zlib.h>

#include <bitset>
#include <map>
#include <set>

namespace {

constexpr double pointsPerUnit = 72.0 / 96.0;
// QImageWriter quality on its 0 to 100 scale.
constexpr int jpegQuality = 95;
// Pieces smaller than this wait in memory and go to the disk together.
constexpr qsizetype flushSize = 256 * 1024;

// When the image writer fails, the returned bytes stay empty, which image() treats as a failure.
QByteArray jpeg(const QImage &image)
{
    // JPEG has no transparency: transparent parts print as white paper.
    QImage flat(image.size(), QImage::Format_RGB32);
    // Filling white before drawing makes any alpha blend onto white, not black.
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

// Numbers with three decimals at most, written by hand: the page streams
// are mostly numbers and this is their hottest path.
void appendNumber(QByteArray &out, double value)
{
    // Rounding to thousandths happens first, so 1.9996 becomes 2000 and prints "2"; -12.3456 gives
    // 12346 after the sign, whole 12 and fraction 346, so "-12.346". A value that rounds to zero
    // prints "0" with no minus sign.
    qint64 thousandths = qRound64(value * 1000);
    if (thousandths < 0) {
        out += '-';
        thousandths = -thousandths;
    }
    // Digits of the whole part come out lowest first and are written back in reverse.
    char digits[24];
    int n = 0;
    qint64 whole = thousandths / 1000;
    int fraction = int(thousandths % 1000);
    do {
        digits[n++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole);
    while (n)
        out += digits[--n];
    // Trailing zeros are dropped: fraction 500 prints ".5", while 50 prints "0" then "5", giving
    // ".05".
    if (fraction) {
        out += '.';
        int scale = 100;
        while (fraction) {
            out += char('0' + fraction / scale);
            fraction %= scale;
            scale /= 10;
        }
    }
}

// Values are joined by single spaces, as operands before an operator.
QByteArray numbers(std::initializer_list<double> values)
{
    QByteArray out;
    for (double value : values) {
        if (!out.isEmpty())
            out += ' ';
        appendNumber(out, value);
    }
    return out;
}

// A text string the reader shows as is: UTF-16 with its byte order mark.
QByteArray textString(const QString &text)
{
    // Each UTF-16 code unit becomes four upper-case hex digits, so "é" gives <FEFF00E9>; a
    // character outside the BMP passes as its two surrogate units.
    QByteArray out = "<FEFF";
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

// Windows-1252 bytes as a literal string: only the delimiters, the escape
// and line ends need escaping.
void appendLiteral(QByteArray &out, const QByteArray &bytes)
{
    // Every other byte, high ones included, is written unchanged between the parentheses.
    out += '(';
    for (const char c : bytes) {
        switch (c) {
        case '(':
        case ')':
        case '\\':
            out += '\\';
            out += c;
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    out += ')';
}

// The op decides which colour is set: "rg" for filling, "RG" for stroking.
void appendColour(QByteArray &out, const QColor &colour, const char *op)
{
    out += numbers({colour.redF(), colour.greenF(), colour.blueF()});
    out += ' ';
    out += op;
    out += '\n';
}

// The fastest level: page streams are so repetitive that it keeps within
// a tenth of the best size, at about half the time.
QByteArray deflated(const QByteArray &bytes)
{
    // compressBound gives zlib's worst-case size, so one call always has room; on a zlib error the
    // result is empty.
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(bytes.constData()),
                  uLong(bytes.size()), Z_BEST_SPEED)
        != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

// Big-endian reads that return 0 instead of reading past the end, so short or missing font tables
// yield zeros rather than overruns.
quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return at + 2 <= bytes.size() ? qFromBigEndian<quint16>(bytes.constData() + at) : 0;
}

quint32 u32(const QByteArray &bytes, qsizetype at)
{
    return at + 4 <= bytes.size() ? qFromBigEndian<quint32>(bytes.constData() + at) : 0;
}

// The characters behind a font's codes, so that readers which search, copy
// or read aloud find them without guessing from the encoding's name.
QByteArray unicodeMap(const std::bitset<256> &codes)
{
    // Only codes the document used and that decode to a single non-control character get an entry.
    std::vector<std::pair<int, QString>> entries;
    for (int code = 0; code < 256; ++code) {
        if (!codes.test(size_t(code)))
            continue;
        const char byte = char(code);
        const QString character = Windows1252::decode(&byte, 1);
        // The bytes Windows-1252 leaves empty stand for no character.
        if (character.size() == 1 && character.front().category() != QChar::Other_Control)
            entries.emplace_back(code, character);
    }
    // The code space is one byte, 00 to FF, matching the simple font's codes.
    QByteArray out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    // A block holds at most 100 entries.
    for (size_t from = 0; from < entries.size(); from += 100) {
        // With 230 entries the blocks hold 100, 100 and 30.
        const size_t to = std::min(entries.size(), from + 100);
        out += QByteArray::number(qsizetype(to - from)) + " beginbfchar\n";
        // Each entry maps a two-digit code to a four-digit UTF-16 value, e.g. 'A' gives <41>
        // <0041>.
        for (size_t i = from; i < to; ++i)
            out += '<' + QByteArray::number(entries[i].first, 16).rightJustified(2, '0').toUpper() + "> <"
                   + QByteArray::number(entries[i].second.front().unicode(), 16).rightJustified(4, '0').toUpper()
                   + ">\n";
        out += "endbfchar\n";
    }
    return out + "endcmap\nCMapName currentdict /defineresource pop\nend\nend\n";
}

// A TrueType font cut down to the glyphs a document uses: every other glyph
// is left empty, so the file keeps its glyph numbers and metrics and the
// reader finds each glyph where the layout measured it.
class FontSubset
{
public:
    // Keeps its own QRawFont to read the tables from.
    explicit FontSubset(const QRawFont &font)
        : m_font(font)
    {
    }

    // The font file, or nothing when its tables cannot be read.
    QByteArray build(const std::set<quint32> &used) const
    {
        const QByteArray head = m_font.fontTable("head");
        const QByteArray maxp = m_font.fontTable("maxp");
        const QByteArray loca = m_font.fontTable("loca");
        const QByteArray glyf = m_font.fontTable("glyf");
        // head must reach offset 50 for the loca format and maxp offset 4 for the glyph count;
        // anything shorter yields an empty result and writeFont fails.
        if (head.size() < 54 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty())
            return {};
        // Format 1 means 32-bit loca entries; otherwise entries are 16-bit and hold half the byte
        // offset.
        const bool longOffsets = u16(head, 50) == 1;
        const quint32 glyphCount = u16(maxp, 4);
        // Gives a glyph's byte range in glyf, or {0, 0} for an empty, out-of-range or inconsistent
        // entry, which the callers skip.
        const auto glyphAt = [&](quint32 glyph) -> std::pair<quint32, quint32> {
            if (glyph >= glyphCount)
                return {0, 0};
            // A short entry of 0x0040 stands for byte 128.
            const quint32 from = longOffsets ? u32(loca, glyph * 4) : u16(loca, glyph * 2) * 2u;
            const quint32 to = longOffsets ? u32(loca, (glyph + 1) * 4) : u16(loca, (glyph + 1) * 2) * 2u;
            return to > from && to <= quint32(glyf.size()) ? std::pair{from, to} : std::pair{0u, 0u};
        };

        // A composite glyph is made of others, which come along.
        std::set<quint32> kept = used;
        // Glyph 0, the missing-character glyph, is always kept.
        kept.insert(0);
        std::vector<quint32> pending(kept.begin(), kept.end());
        while (!pending.empty()) {
            const quint32 glyph = pending.back();
            pending.pop_back();
            const auto [from, to] = glyphAt(glyph);
            // A glyph header is 10 bytes and a negative contour count marks a composite; simple
            // glyphs need no further walk.
            if (to - from < 10 || qint16(u16(glyf, from)) >= 0)
                continue;
            qsizetype at = from + 10;
            // Each component record holds flags, a glyph index, arguments as words (flag 0x01) or
            // bytes, then one, two or four scale values (0x08, 0x40, 0x80); flag 0x20 says another
            // follows. Flags 0x0021 step 4 + 4 = 8 bytes.
            for (quint16 flags = 0x20; (flags & 0x20) && at + 4 <= qsizetype(to);) {
                flags = u16(glyf, at);
                const quint32 part = u16(glyf, at + 2);
                // Only newly kept components are queued, so nested composites are followed and
                // each glyph is walked once.
                if (kept.insert(part).second)
                    pending.push_back(part);
                at += 4 + ((flags & 0x01) ? 4 : 2) + ((flags & 0x08) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
            }
        }

        QByteArray newGlyf;
        // The new loca always uses long offsets and has glyphCount + 1 entries; a dropped glyph
        // gets the same offset as the next, so it is empty but keeps its number.
        QByteArray newLoca(qsizetype(glyphCount + 1) * 4, Qt::Uninitialized);
        for (quint32 glyph = 0; glyph <= glyphCount; ++glyph) {
            qToBigEndian<quint32>(quint32(newGlyf.size()), newLoca.data() + glyph * 4);
            if (glyph == glyphCount || !kept.count(glyph))
                continue;
            const auto [from, to] = glyphAt(glyph);
            newGlyf += glyf.mid(from, to - from);
            // Padding to four bytes keeps every following glyph offset aligned.
            while (newGlyf.size() % 4)
                newGlyf += '\0';
        }
        // The copy is patched so it matches the long-offset loca written above.
        QByteArray newHead = head;
        qToBigEndian<quint16>(1, newHead.data() + 50);        // long loca offsets
        qToBigEndian<quint32>(0, newHead.data() + 8);         // checksum adjustment, not kept

        // std::map keeps the tables ordered by tag, the order the table directory lists them in.
        std::map<QByteArray, QByteArray> tables{
            {"head", newHead}, {"loca", newLoca}, {"glyf", newGlyf}, {"maxp", maxp}};
        // Optional tables are copied whole when present; hmtx stays, so advances match what the
        // layout measured.
        for (const char *tag : {"cmap", "cvt ", "fpgm", "hhea", "hmtx", "prep", "OS/2", "post"}) {
            const QByteArray table = m_font.fontTable(tag);
            if (!table.isEmpty())
                tables.emplace(tag, table);
        }
        return assemble(tables);
    }

private:
    // Sum of big-endian 32-bit words over the table padded with zeros, wrapping on overflow.
    static quint32 checksum(const QByteArray &table)
    {
        quint32 sum = 0;
        QByteArray padded = table;
        while (padded.size() % 4)
            padded += '\0';
        for (qsizetype at = 0; at < padded.size(); at += 4)
            sum += u32(padded, at);
        return sum;
    }

    // With 12 tables, power is 8 and log 3, giving searchRange 128 and rangeShift 192 - 128 = 64.
    static QByteArray assemble(const std::map<QByteArray, QByteArray> &tables)
    {
        const auto count = quint16(tables.size());
        quint16 power = 1, log = 0;
        while (power * 2 <= count) {
            power *= 2;
            ++log;
        }
        // The directory starts zeroed; each record takes its offset from the current size just
        // before its table is appended.
        QByteArray out(12 + 16 * count, '\0');
        qToBigEndian<quint32>(0x00010000, out.data());
        qToBigEndian<quint16>(count, out.data() + 4);
        qToBigEndian<quint16>(quint16(power * 16), out.data() + 6);
        qToBigEndian<quint16>(log, out.data() + 8);
        qToBigEndian<quint16>(quint16(count * 16 - power * 16), out.data() + 10);
        qsizetype record = 12;
        for (const auto &[tag, table] : tables) {
            memcpy(out.data() + record, tag.constData(), 4);
            qToBigEndian<quint32>(checksum(table), out.data() + record + 4);
            qToBigEndian<quint32>(quint32(out.size()), out.data() + record + 8);
            qToBigEndian<quint32>(quint32(table.size()), out.data() + record + 12);
            record += 16;
            out += table;
            while (out.size() % 4)
                out += '\0';
        }
        return out;
    }

    QRawFont m_font;
};

} // namespace

// State shared by PdfWriter's calls and SheetStream while one file is being written.
struct PdfWriter::File
{
    explicit File(const QString &path)
        : writer(path)
    {
    }

    WholeFileWriter writer;
    QString reason;
    QByteArray pending;
    qint64 written = 0;
    std::vector<qint64> offsets{0}; // by object number; 0 is the free head
    std::vector<int> sheets;        // page objects, in order

    struct Font
    {
        int object = 0;
        int index = 0;   // in the order of first use
        QByteArray name; // resource name
        QRawFont face;
        double pixelSize = 0;
        std::bitset<256> codes; // the Windows-1252 bytes the document shows
    };
    std::map<QString, Font> fonts; // by file: the same file, the same bytes
    QHash<qint64, int> images;     // picture cache key → XObject
    QHash<QByteArray, int> samePixels; // digest of a picture's pixels → XObject

    // Numbers are handed out in order; the offset stays -1 until object() writes that object.
    int reserve()
    {
        offsets.push_back(-1);
        return int(offsets.size()) - 1;
    }

    // Counts bytes still buffered, so offsets are right before any flush.
    qint64 position() const { return written + pending.size(); }

    bool put(const QByteArray &bytes)
    {
        pending += bytes;
        // Writes to the disk only once the buffer reaches flushSize; false means the writer
        // failed, with reason set.
        return pending.size() < flushSize || flush();
    }

    // On failure the pending bytes stay buffered and written is unchanged.
    bool flush()
    {
        if (!writer.Write(pending, &reason))
            return false;
        written += pending.size();
        pending.clear();
        return true;
    }

    bool object(int number, const QByteArray &body)
    {
        // The offset is taken before the bytes are added, so it points at "n 0 obj".
        offsets[size_t(number)] = position();
        return put(QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n");
    }

    // The Length is that of the bytes as stored, after compression when it is asked for.
    bool stream(int number, QByteArray dictionary, const QByteArray &data, bool compress)
    {
        QByteArray bytes = data;
        if (compress) {
            bytes = deflated(data);
            dictionary += " /Filter /FlateDecode";
        }
        return object(number, "<< /Length " + QByteArray::number(bytes.size()) + dictionary + " >>\nstream\n" + bytes
                                  + "\nendstream");
    }

    // Fonts are keyed by file only: the face is made at the first requested pixel size and reused
    // for later sizes. Names run F1, F2 in order of first use; a face that cannot load gives
    // nullptr.
    Font *font(const QString &file, double pixelSize)
    {
        auto it = fonts.find(file);
        if (it == fonts.end()) {
            const QRawFont face = ReportFonts::rawFont(file, pixelSize);
            if (!face.isValid())
                return nullptr;
            const int index = int(fonts.size());
            it = fonts.emplace(file, Font{reserve(), index, "F" + QByteArray::number(index + 1), face, pixelSize, {}})
                     .first;
        }
        return &it->second;
    }

    // The font's dictionary, its descriptor and its glyphs, once every sheet
    // is written and the document's characters are known.
    bool writeFont(const Font &font, bool compress)
    {
        const QRawFont &face = font.face;
        const QByteArray head = face.fontTable("head");
        const QByteArray hhea = face.fontTable("hhea");
        const QByteArray os2 = face.fontTable("OS/2");
        // unitsPerEm is at head offset 18; a missing head reads as 0 and the font fails.
        const double perEm = u16(head, 18);
        if (perEm <= 0)
            return false;
        // Converts font units to thousandths of an em: with 2048 per em, 1434 gives 700.
        const auto thousandths = [&](qint16 fontUnits) { return QByteArray::number(qRound(fontUnits * 1000 / perEm)); };

        QByteArray widths;
        std::set<quint32> glyphs;
        // Widths for codes 32 to 255 are in thousandths of an em, the design advance over the
        // pixel size: 6.5 pixels at 13 pixels gives 500.
        for (int code = 32; code < 256; ++code) {
            const char byte = char(code);
            const QList<quint32> glyph = face.glyphIndexesForString(Windows1252::decode(&byte, 1));
            const QList<QPointF> advance =
                face.advancesForGlyphIndexes(glyph.mid(0, 1), QRawFont::UseDesignMetrics);
            appendNumber(widths, advance.isEmpty() ? 0 : advance.front().x() * 1000 / font.pixelSize);
            widths += ' ';
            // Only glyphs for codes actually shown go into the subset; the widths still cover
            // every code.
            if (font.codes.test(size_t(code)) && !glyph.isEmpty())
                glyphs.insert(glyph.front());
        }

        const int index = font.index;
        // The subset tag is QRV plus three letters from the index, so index 0 gives QRVAAA and 27
        // gives QRVABB, then "+" and the family with spaces removed.
        QByteArray tagged = QByteArray("QRV") + char('A' + index / 676 % 26) + char('A' + index / 26 % 26)
                            + char('A' + index % 26) + '+' + face.familyName().toLatin1().replace(' ', "");
        const QString style = face.styleName();
        if (!style.isEmpty() && style != QLatin1String("Regular"))
            tagged += '-' + style.toLatin1().replace(' ', "");
        // Flag 32 marks a nonsymbolic font; 96 adds the italic bit.
        const bool italic = style.contains(QLatin1String("Italic")) || style.contains(QLatin1String("Oblique"));
        // hhea holds the ascender at offset 4 and the descender at 6, both signed.
        const qint16 ascent = qint16(u16(hhea, 4)), descent = qint16(u16(hhea, 6));
        // The cap height comes from OS/2 version 2 or later at offset 88; otherwise the ascent
        // stands in for it.
        const qint16 capHeight = u16(os2, 0) >= 2 && os2.size() >= 90 ? qint16(u16(os2, 88)) : ascent;

        const QByteArray glyphFile = FontSubset(face).build(glyphs);
        if (glyphFile.isEmpty())
            return false;
        // These numbers are reserved after the font's own, which was taken on first use, and
        // filled in by the chain below, which stops at the first failed write.
        const int descriptor = reserve();
        const int fontFile = reserve();
        const int toUnicode = reserve();
        return object(font.object, "<< /Type /Font /Subtype /TrueType /BaseFont /" + tagged
                                       + " /FirstChar 32 /LastChar 255 /Widths [" + widths.trimmed()
                                       + "] /Encoding /WinAnsiEncoding /FontDescriptor "
                                       + QByteArray::number(descriptor) + " 0 R /ToUnicode "
                                       + QByteArray::number(toUnicode) + " 0 R >>")
               && stream(toUnicode, {}, unicodeMap(font.codes), compress)
               && object(descriptor, "<< /Type /FontDescriptor /FontName /" + tagged + " /Flags "
                                         + QByteArray(italic ? "96" : "32") + " /FontBBox ["
                                         + thousandths(qint16(u16(head, 36))) + ' ' + thousandths(qint16(u16(head, 38)))
                                         + ' ' + thousandths(qint16(u16(head, 40))) + ' '
                                         + thousandths(qint16(u16(head, 42))) + "] /ItalicAngle "
                                         + QByteArray(italic ? "-12" : "0") + " /Ascent " + thousandths(ascent)
                                         + " /Descent " + thousandths(descent) + " /CapHeight "
                                         + thousandths(capHeight) + " /StemV 80 /FontFile2 "
                                         + QByteArray::number(fontFile) + " 0 R >>")
               && stream(fontFile, " /Length1 " + QByteArray::number(glyphFile.size()), glyphFile, compress);
    }

    // Returns the image's object number, or 0 when it cannot be stored.
    int image(const QImage &picture)
    {
        // The same picture is stored once however often it is drawn: each
        // copy of a receipt loads its own, so equal pixels count, not only
        // the same image object.
        auto it = images.constFind(picture.cacheKey());
        // The same QImage drawn again is found by its cache key without hashing.
        if (it != images.constEnd())
            return *it;
        QCryptographicHash digest(QCryptographicHash::Sha256);
        // Size, format and row length enter the digest, so equal bytes in a different shape never
        // match.
        const qint64 shape[] = {picture.width(), picture.height(), picture.format(), picture.bytesPerLine()};
        digest.addData(QByteArrayView(reinterpret_cast<const char *>(shape), sizeof shape));
        digest.addData(QByteArrayView(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes()));
        const QList<QRgb> palette = picture.colorTable();
        digest.addData(QByteArrayView(reinterpret_cast<const char *>(palette.constData()),
                                      palette.size() * qsizetype(sizeof(QRgb))));
        const QByteArray pixels = digest.result();
        // A picture with equal pixels reuses the stored object, and its cache key is remembered
        // for next time.
        if (const auto same = samePixels.constFind(pixels); same != samePixels.constEnd()) {
            images.insert(picture.cacheKey(), *same);
            return *same;
        }
        const int number = reserve();
        const QByteArray bytes = jpeg(picture);
        // The JPEG bytes are stored uncompressed, as DCTDecode already compresses them.
        if (bytes.isEmpty() || !stream(number,
                                       " /Type /XObject /Subtype /Image /Width " + QByteArray::number(picture.width())
                                           + " /Height " + QByteArray::number(picture.height())
                                           + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
                                       bytes, false))
            return 0;
        images.insert(picture.cacheKey(), number);
        samePixels.insert(pixels, number);
        return number;
    }
};

namespace {

// One sheet's drawing operators, from the top-left layout units of the
// prepared page to PDF points from the bottom-left corner.
class SheetStream
{
public:
    // The sheet height in layout units is needed to flip y to PDF's bottom-up axis.
    SheetStream(double heightUnits, PdfWriter::File &file)
        : m_height(heightUnits)
        , m_file(file)
    {
    }

    QByteArray content;
    QByteArray fonts;    // resource entries
    QByteArray pictures; // resource entries
    bool failed = false;

    double x(double units) const { return units * pointsPerUnit; }
    // On a sheet 1123 units high, y = 100 gives (1123 - 100) × 0.75 = 767.25 points.
    double y(double units) const { return (m_height - units) * pointsPerUnit; }
    double len(double units) const { return units * pointsPerUnit; }

    void rectangle(const QRectF &r)
    {
        // "re" takes the lower-left corner; the rect's bottom edge, flipped, is the lowest PDF y.
        content += numbers({x(r.left()), y(r.bottom()), len(r.width()), len(r.height())});
        content += " re\n";
    }

    void operator()(const PreparedBox &box)
    {
        // Boxes are paths, which may not appear inside a text object.
        endText();
        // A line width of one unit, 0.75 points, is set before every box.
        content += numbers({len(1)}) + " w\n";
        if (box.fill.isValid())
            setFill(box.fill);
        if (box.border.isValid())
            appendColour(content, box.border, "RG");
        rectangle(box.rect);
        const bool fill = box.fill.isValid(), border = box.border.isValid();
        // B fills and strokes, f only fills, S only strokes and n ends the path unpainted.
        content += fill && border ? "B\n" : fill ? "f\n" : border ? "S\n" : "n\n";
    }

    void operator()(const PreparedLine &line)
    {
        endText();
        // Lines are always black and one unit wide.
        content += numbers({len(1)}) + " w\n0 0 0 RG\n";
        content += numbers({x(line.from.x()), y(line.from.y())}) + " m\n";
        content += numbers({x(line.to.x()), y(line.to.y())}) + " l\nS\n";
    }

    void operator()(const PreparedPicture &picture)
    {
        // Zero from image() marks the sheet failed; AddSheet then reports it.
        const int number = m_file.image(picture.image);
        if (!number) {
            failed = true;
            return;
        }
        endText();
        const QByteArray name = "I" + QByteArray::number(number);
        // The trailing space in the search keeps /I1 from matching /I12; each picture is listed
        // once per sheet.
        if (!pictures.contains("/" + name + " "))
            pictures += "/" + name + " " + QByteArray::number(number) + " 0 R ";
        const QRectF &r = picture.rect;
        // The matrix stretches the unit square over the rectangle and moves it to its lower-left
        // corner; q and Q keep the change local.
        content += "q\n" + numbers({len(r.width()), 0, 0, len(r.height()), x(r.left()), y(r.bottom())}) + " cm\n/"
                   + name + " Do\nQ\n";
    }

    void operator()(const PreparedText &text)
    {
        // A font that cannot load leaves the text out without failing the sheet.
        PdfWriter::File::Font *font = m_file.font(text.fontFile, text.pixelSize);
        if (!font)
            return;
        const QByteArray bytes = Windows1252::encode(text.text);
        // The codes gathered here decide the subset and the ToUnicode map written in Finish.
        for (const char c : bytes)
            font->codes.set(uchar(c));
        // The trailing space keeps /F1 from matching /F12.
        if (!fonts.contains("/" + font->name + " "))
            fonts += "/" + font->name + " " + QByteArray::number(font->object) + " 0 R ";
        if (text.clipped) {
            // A clip lasts until Q, which also takes back what was set
            // inside it: the state kept outside stays as it was.
            endText();
            content += "q\n";
            rectangle(text.clip);
            content += "W n\n";
            appendColour(content, text.colour, "rg");
            content += "BT\n";
            // m_font and m_fontSize are left alone here, because Q restores the font set inside.
            setFont(*font, text.pixelSize);
            place(text.baseline);
            appendLiteral(content, bytes);
            content += " Tj\nET\nQ\n";
            return;
        }
        // Texts in a row share one text object, and a font or a colour is
        // set only when it changes: long lists are mostly lines of text,
        // and every reader and print filter pays for each operator.
        if (!m_inText) {
            content += "BT\n";
            m_inText = true;
        }
        setFill(text.colour);
        // Tf is written whenever either the font or the size differs from the last one set in this
        // stream.
        if (m_font != font || m_fontSize != text.pixelSize) {
            setFont(*font, text.pixelSize);
            m_font = font;
            m_fontSize = text.pixelSize;
        }
        // Every text gets its own absolute position, so its placement does not rest on the
        // previous one.
        place(text.baseline);
        appendLiteral(content, bytes);
        content += " Tj\n";
    }

    // Closes the text object in progress, before anything that is not text
    // and at the end of the sheet.
    void endText()
    {
        if (m_inText)
            content += "ET\n";
        m_inText = false;
    }

private:
    // Skips the operator when the colour already in effect is asked for again.
    void setFill(const QColor &colour)
    {
        if (colour == m_fill)
            return;
        appendColour(content, colour, "rg");
        m_fill = colour;
    }

    // The size is given in points, converted from layout pixels.
    void setFont(const PdfWriter::File::Font &font, double pixelSize)
    {
        content += '/' + font.name + ' ';
        appendNumber(content, len(pixelSize));
        content += " Tf\n";
    }

    // Where a text begins, given whole: moves relative to the previous line
    // would add up their rounding.
    void place(const QPointF &baseline)
    {
        // An identity text matrix whose translation is the baseline's start.
        content += "1 0 0 1 ";
        appendNumber(content, x(baseline.x()));
        content += ' ';
        appendNumber(content, y(baseline.y()));
        content += " Tm\n";
    }

    double m_height;
    PdfWriter::File &m_file;
    bool m_inText = false;
    QColor m_fill = Qt::black; // a page starts filling in black
    // Null until the first unclipped text sets a font on this sheet.
    const PdfWriter::File::Font *m_font = nullptr;
    double m_fontSize = 0;
};

} // namespace

// Keeps the document information, including the compress setting and the outline, for AddSheet and
// Finish.
PdfWriter::PdfWriter(const Report::DocumentInfo &info)
    : m_info(info)
{
}

PdfWriter::~PdfWriter() = default;

// Only the first failure is kept; dropping the file makes every later AddSheet or Finish return
// false.
bool PdfWriter::fail(Report::Failure kind, const QString &detail)
{
    if (m_failure == Report::Failure::None) {
        m_failure = kind;
        m_error = detail;
    }
    m_file.reset();
    return false;
}

bool PdfWriter::Begin(const QString &path)
{
    // A new File replaces any previous one, and object numbering starts afresh at 1.
    m_file = std::make_unique<File>(path);
    // Objects 1 to 3 are the catalog, the page tree and the information,
    // written last, when all they point at is known.
    for (int i = 0; i < 3; ++i)
        m_file->reserve();
    // The comment line of high bytes after the header marks the file as binary for transfer tools.
    if (!m_file->writer.Open(&m_file->reason) || !m_file->put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"))
        return fail(Report::Failure::CannotWrite, QStringLiteral("Cannot write %1: %2").arg(path, m_file->reason));
    m_path = path;
    return true;
}

// Needs a successful Begin first; without an open file it returns false.
bool PdfWriter::AddSheet(const PreparedPage &sheet)
{
    if (!m_file)
        return false;
    File &file = *m_file;
    // std::visit dispatches each item to the matching SheetStream overload, in the sheet's drawing
    // order.
    SheetStream stream(sheet.size.height(), file);
    for (const PreparedItem &item : sheet.items)
        std::visit(stream, item);
    // Closes a text object left open by the last items before the stream is written.
    stream.endText();
    if (stream.failed)
        return fail(Report::Failure::PdfFailed, QStringLiteral("A picture could not be stored as JPEG"));

    // Each sheet takes two new numbers, its content stream and its page, whose parent is the tree
    // at object 2.
    const int contents = file.reserve();
    const int page = file.reserve();
    QByteArray resources = "/ProcSet [/PDF /Text /ImageC]";
    if (!stream.fonts.isEmpty())
        resources += " /Font << " + stream.fonts + ">>";
    if (!stream.pictures.isEmpty())
        resources += " /XObject << " + stream.pictures + ">>";
    const bool written =
        file.stream(contents, {}, stream.content, m_info.compress)
        && file.object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 "
                                 + numbers({sheet.size.width() * pointsPerUnit, sheet.size.height() * pointsPerUnit})
                                 + "] /Contents " + QByteArray::number(contents) + " 0 R /Resources << " + resources
                                 + " >> >>");
    if (!written)
        return fail(Report::Failure::CannotWrite, QStringLiteral("Cannot write %1: %2").arg(m_path, file.reason));
    // Page numbers are kept in order for the page tree and for resolving bookmarks.
    file.sheets.push_back(page);
    return true;
}

// Writes everything that had to wait for the last sheet, then the cross-reference table.
bool PdfWriter::Finish()
{
    if (!m_file)
        return false;
    File &file = *m_file;
    // Without any sheet there is no page tree to write.
    if (file.sheets.empty())
        return fail(Report::Failure::NotPrepared, QStringLiteral("Nothing to write: the layout has not been prepared"));
    bool written = true;
    // After the first failed write, later puts do nothing and written stays false.
    const auto put = [&](int number, const QByteArray &body) { written = written && file.object(number, body); };

    // Fonts are written now that every sheet has added its codes; the map orders them by file.
    for (const auto &[name, font] : file.fonts)
        written = written && file.writeFont(font, m_info.compress);

    QByteArray kids;
    for (const int page : file.sheets)
        kids += QByteArray::number(page) + " 0 R ";
    put(2, "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(qsizetype(file.sheets.size()))
               + " >>");

    QByteArray catalog = "<< /Type /Catalog /Pages 2 0 R";
    std::vector<std::pair<QString, int>> marks;
    for (const Report::DocumentInfo::Bookmark &bookmark : m_info.outline) {
        // Bookmark sheets are zero-based indexes into the written pages; ones out of range are
        // dropped.
        if (bookmark.sheet >= 0 && size_t(bookmark.sheet) < file.sheets.size())
            marks.emplace_back(bookmark.title, file.sheets[size_t(bookmark.sheet)]);
    }
    if (!marks.empty()) {
        // The root and all entries are reserved first, so each entry can point at its neighbours
        // before they are written.
        const int root = file.reserve();
        std::vector<int> entries;
        for (size_t i = 0; i < marks.size(); ++i)
            entries.push_back(file.reserve());
        for (size_t i = 0; i < marks.size(); ++i) {
            const int destination = file.reserve();
            // Each destination shows its whole page, fitted to the window.
            put(destination, "[ " + QByteArray::number(marks[i].second) + " 0 R /Fit ]");
            QByteArray entry = "<< /Title " + textString(marks[i].first) + " /Dest " + QByteArray::number(destination)
                               + " 0 R /Parent " + QByteArray::number(root) + " 0 R";
            if (i > 0)
                entry += " /Prev " + QByteArray::number(entries[i - 1]) + " 0 R";
            if (i + 1 < marks.size())
                entry += " /Next " + QByteArray::number(entries[i + 1]) + " 0 R";
            put(entries[i], entry + " >>");
        }
        put(root, "<< /Type /Outlines /First " + QByteArray::number(entries.front()) + " 0 R /Last "
                      + QByteArray::number(entries.back()) + " 0 R /Count " + QByteArray::number(qsizetype(marks.size()))
                      + " >>");
        // UseOutlines opens the bookmark panel when the file is opened.
        catalog += " /Outlines " + QByteArray::number(root) + " 0 R /PageMode /UseOutlines";
    }
    put(1, catalog + " >>");

    QByteArray info = "<<";
    // Empty fields are left out of the information dictionary.
    const std::pair<const char *, QString> fields[] = {{"Title", m_info.title},
                                                       {"Subject", m_info.subject},
                                                       {"Author", m_info.author},
                                                       {"Creator", m_info.creator}};
    for (const auto &[key, value] : fields) {
        if (!value.isEmpty())
            info += QByteArray(" /") + key + ' ' + textString(value);
    }
    put(3, info + " >>");

    // The table starts here; startxref points back at this offset.
    const qint64 xref = file.position();
    // Object 0 heads the free list with generation 65535.
    QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(file.offsets.size())) + "\n0000000000 65535 f \n";
    for (size_t number = 1; number < file.offsets.size(); ++number)
        table += QByteArray::number(qMax<qint64>(file.offsets[number], 0)).rightJustified(10, '0') + " 00000 n \n";
    // The ID is an MD5 of the path and the table offset, written twice as both the first and
    // current ID.
    const QByteArray id = QCryptographicHash::hash(m_path.toUtf8() + QByteArray::number(xref),
                                                   QCryptographicHash::Md5)
                              .toHex()
                              .toUpper();
    table += "trailer\n<< /Size " + QByteArray::number(qsizetype(file.offsets.size()))
             + " /Root 1 0 R /Info 3 0 R /ID [<" + id + "> <" + id + ">] >>\nstartxref\n" + QByteArray::number(xref)
             + "\n%%EOF\n";
    // The table goes out, the last buffered bytes are flushed and only then is the writer
    // committed.
    written = written && file.put(table) && file.flush() && file.writer.Commit(&file.reason);
    if (!written)
        return fail(Report::Failure::CannotWrite, QStringLiteral("Cannot write %1: %2").arg(m_path, file.reason));
    // Dropping the file after success makes a second Finish return false.
    m_file.reset();
    return true;
}
