#include "core/archive/Spreadsheet.h"

#include "core/base/WholeFile.h"
#include "core/base/Windows1252.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {

// Gathered rows go to the file in writes of about this size.
constexpr qsizetype kFlushBytes = 256 * 1024;

// The longest a character grows when escaped: "&amp;".
constexpr qsizetype kMaxEscaped = 5;

// sdnum: LibreOffice would otherwise read "00743110157" as a number.
constexpr char kCellStart[] = "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">";
constexpr char kCellEnd[] = "</td>";

// The characters of bytes 0x80..0x9F, the only part of the code page that
// differs from Latin-1, taken from the decoder so both agree.
const std::array<char16_t, 32> &highCharacters()
{
    static const std::array<char16_t, 32> characters = [] {
        std::array<char, 32> bytes;
        for (int i = 0; i < 32; ++i)
            bytes[i] = char(0x80 + i);
        const QString decoded = Windows1252::decode(bytes.data(), qsizetype(bytes.size()));
        std::array<char16_t, 32> chars;
        for (int i = 0; i < 32; ++i)
            chars[i] = decoded.at(i).unicode();
        return chars;
    }();
    return characters;
}

// "&", "<" and ">" become entities and every control character (a line
// break above all, which would break the file's single line) a blank.
inline char *escapeAscii(char *out, char c)
{
    switch (c) {
    case '&':
        return std::copy_n("&amp;", 5, out);
    case '<':
        return std::copy_n("&lt;", 4, out);
    case '>':
        return std::copy_n("&gt;", 4, out);
    default:
        *out = static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        return out + 1;
    }
}

// Writes text as Windows1252::encode would, escaped, at out, which has room
// for kMaxEscaped bytes a character; returns the end. Done in place because
// a temporary string per cell was most of the cost of a long export.
char *escape(char *out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out = escapeAscii(out, char(c));
        } else if (c >= 0xA0 && c <= 0xFF) {
            *out++ = char(c);
        } else {
            // A surrogate pair is one character and becomes one '?'.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            const std::array<char16_t, 32> &high = highCharacters();
            const auto found = std::find(high.begin(), high.end(), c);
            *out++ = found == high.end() ? '?' : char(0x80 + (found - high.begin()));
        }
    }
    return out;
}

// The bytes that escapeAscii changes.
constexpr std::array<bool, 256> kChanged = [] {
    std::array<bool, 256> changed{};
    for (int b = 0; b < 0x20; ++b)
        changed[b] = true;
    changed['&'] = changed['<'] = changed['>'] = true;
    return changed;
}();

// The same for text already in the code page: every byte but markup and
// controls stands for itself. Where the memory allows, 16 bytes are copied
// and checked at once; a long export spends most of its time here. The
// extra bytes after the text may be read too; out has room for kMaxEscaped
// bytes a byte of text and kWideStep more.
constexpr qsizetype kWideStep = SpreadsheetWriter::kReadAhead;

char *escape(char *out, const char *text, qsizetype size, qsizetype extra)
{
    qsizetype at = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    const __m128i ampersand = _mm_set1_epi8('&');
    // '<' (0x3C) and '>' (0x3E) are the two bytes that read '>' with bit 1 set.
    const __m128i bit1 = _mm_set1_epi8(0x02);
    const __m128i greater = _mm_set1_epi8('>');
    while (at < size && size + extra - at >= kWideStep) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), bytes);
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControl), bytes);
        const __m128i markup = _mm_or_si128(_mm_cmpeq_epi8(bytes, ampersand),
                                            _mm_cmpeq_epi8(_mm_or_si128(bytes, bit1), greater));
        unsigned changed = unsigned(_mm_movemask_epi8(_mm_or_si128(control, markup)));
        const qsizetype left = size - at;
        if (left < kWideStep)
            changed &= (1u << left) - 1;
        if (changed == 0) {
            const qsizetype step = std::min(left, kWideStep);
            at += step;
            out += step;
            continue;
        }
        const int same = std::countr_zero(changed);
        out = escapeAscii(out + same, text[at + same]);
        at += same + 1;
    }
#else
    Q_UNUSED(extra);
#endif
    for (; at < size; ++at) {
        if (kChanged[static_cast<unsigned char>(text[at])])
            out = escapeAscii(out, text[at]);
        else
            *out++ = text[at];
    }
    return out;
}

// A data cell, opening and closing tags included; out has room for
// cellBytes(text.size()).
constexpr qsizetype cellBytes(qsizetype textBytes)
{
    return sizeof(kCellStart) - 1 + textBytes * kMaxEscaped + kWideStep + sizeof(kCellEnd) - 1;
}

inline char *encodedCell(char *out, QByteArrayView text, qsizetype extra)
{
    std::memcpy(out, kCellStart, sizeof(kCellStart) - 1);
    out = escape(out + sizeof(kCellStart) - 1, text.data(), text.size(), extra);
    std::memcpy(out, kCellEnd, sizeof(kCellEnd) - 1);
    return out + sizeof(kCellEnd) - 1;
}

} // namespace

SpreadsheetWriter::SpreadsheetWriter(const QString &path) : m_path(path) {}

// An unfinished file removes its temporary file as it goes.
SpreadsheetWriter::~SpreadsheetWriter() = default;

bool SpreadsheetWriter::Begin(const QString &sheetName, const QList<SpreadsheetColumn> &header)
{
    m_error.clear();
    m_file = std::make_unique<WholeFileWriter>(m_path);
    QString reason;
    if (!m_file->Open(&reason))
        return fail(reason);
    m_buffer.resize(kFlushBytes + 64 * 1024);
    m_used = 0;
    append("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
           "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
           "xmlns=\"http://www.w3.org/TR/REC-html40\">"
           "<head>"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
           "<!--[if gte mso 9]><xml>"
           "<x:ExcelWorkbook>"
           "<x:ExcelWorksheets>"
           "<x:ExcelWorksheet>"
           "<x:Name>");
    m_used = escape(room(sheetName.size() * kMaxEscaped), sheetName) - m_buffer.data();
    append("</x:Name>"
           "<x:WorksheetOptions>"
           "<x:Selected/>"
           "<x:Panes>"
           "<x:Pane>"
           "<x:Number>1</x:Number>"
           "<x:ActiveRow>3</x:ActiveRow>"
           "</x:Pane>"
           "</x:Panes>"
           "<x:ProtectContents>False</x:ProtectContents>"
           "<x:ProtectObjects>False</x:ProtectObjects>"
           "<x:ProtectScenarios>False</x:ProtectScenarios>"
           "</x:WorksheetOptions>"
           "</x:ExcelWorksheet>"
           "</x:ExcelWorksheets>"
           "</x:ExcelWorkbook>"
           "</xml><![endif]-->"
           "</head>"
           "<body>"
           "<table x:str>"
           "<tr>");
    for (const SpreadsheetColumn &column : header) {
        append("<td style=\"text-align: left; font-weight: bold;\" width=");
        append(QByteArray::number(column.width));
        append(">");
        m_used = escape(room(column.title.size() * kMaxEscaped), column.title) - m_buffer.data();
        append("</td>");
    }
    append("</tr>");
    return m_file != nullptr;
}

bool SpreadsheetWriter::AddRow(const QStringList &cells)
{
    StartRow();
    for (const QString &cell : cells)
        AddCell(cell);
    return EndRow();
}

void SpreadsheetWriter::StartRow()
{
    append("<tr>");
}

void SpreadsheetWriter::AddCell(QStringView text)
{
    char *out = room(sizeof(kCellStart) + text.size() * kMaxEscaped + sizeof(kCellEnd));
    out = escape(std::copy_n(kCellStart, sizeof(kCellStart) - 1, out), text);
    m_used = std::copy_n(kCellEnd, sizeof(kCellEnd) - 1, out) - m_buffer.data();
}

void SpreadsheetWriter::AddEncodedCell(QByteArrayView text)
{
    char *out = room(cellBytes(text.size()));
    m_used = encodedCell(out, text, 0) - m_buffer.data();
}

bool SpreadsheetWriter::AddEncodedRow(const QByteArrayView *cells, qsizetype count)
{
    constexpr char kRowStart[] = "<tr>";
    constexpr char kRowEnd[] = "</tr>";
    // One reservation for the whole row keeps the per-cell work to the copying.
    qsizetype most = sizeof(kRowStart) + sizeof(kRowEnd);
    for (qsizetype i = 0; i < count; ++i)
        most += cellBytes(cells[i].size());
    char *out = room(most);
    std::memcpy(out, kRowStart, sizeof(kRowStart) - 1);
    out += sizeof(kRowStart) - 1;
    for (qsizetype i = 0; i < count; ++i)
        out = encodedCell(out, cells[i], kReadAhead - 1);
    std::memcpy(out, kRowEnd, sizeof(kRowEnd) - 1);
    m_used = out + sizeof(kRowEnd) - 1 - m_buffer.data();
    return m_file != nullptr;
}

bool SpreadsheetWriter::EndRow()
{
    append("</tr>");
    return m_file != nullptr;
}

bool SpreadsheetWriter::Finish()
{
    if (!m_file)
        return fail(QStringLiteral("il foglio non è stato aperto."));
    append("</table>"
           "</body>"
           "</html>");
    if (!m_file || !flush())
        return false;
    QString reason;
    if (!m_file->Commit(&reason))
        return fail(reason);
    m_file.reset();
    return true;
}

// The place for up to bytes more bytes at the end of m_buffer; the bytes
// gathered so far go to the file first when they are many. Once the file
// has failed, what is gathered is thrown away.
char *SpreadsheetWriter::room(qsizetype bytes)
{
    if (m_used + bytes > kFlushBytes) {
        if (m_file)
            flush();
        m_used = 0;
    }
    if (m_used + bytes > m_buffer.size())
        m_buffer.resize(m_used + bytes);
    return m_buffer.data() + m_used;
}

void SpreadsheetWriter::append(QByteArrayView bytes)
{
    std::copy_n(bytes.data(), bytes.size(), room(bytes.size()));
    m_used += bytes.size();
}

bool SpreadsheetWriter::flush()
{
    QString reason;
    if (!m_file->Write(QByteArrayView(m_buffer.constData(), m_used), &reason))
        return fail(reason);
    m_used = 0;
    return true;
}

bool SpreadsheetWriter::fail(const QString &reason)
{
    // The first reason is the one worth telling.
    if (m_error.isEmpty())
        m_error = QStringLiteral("Impossibile scrivere il file \"%1\": %2").arg(QDir::toNativeSeparators(m_path), reason);
    m_file.reset();
    return false;
}

bool WriteSpreadsheetFile(const QString &path, const QString &sheetName,
                          const QList<SpreadsheetColumn> &header,
                          const QList<QStringList> &rows, QString *error)
{
    SpreadsheetWriter writer(path);
    bool ok = writer.Begin(sheetName, header);
    for (qsizetype row = 0; ok && row < rows.size(); ++row)
        ok = writer.AddRow(rows.at(row));
    ok = ok && writer.Finish();
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}
