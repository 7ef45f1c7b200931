/*
 * Converts between QString and the length-prefixed Windows-1252 fields of the record files,
 * trimming both on write and on read. trimmedBytes gives the same trimmed text as read() without
 * decoding it, as a view into the record.
 */
#include "core/archive/ShortString.h"

#include "core/base/TextRules.h"
#include "core/base/Windows1252.h"

#include <algorithm>
#include <cstring>

namespace ShortString {

void write(char *field, int width, const QString &text)
{
    // The cut comes after encoding, so width counts bytes and the length byte never exceeds width,
    // which must be at most 255 to fit.
    const QByteArray bytes = Windows1252::encode(TextRules::Trim(text)).left(width);
    field[0] = char(static_cast<unsigned char>(bytes.size()));
    std::memcpy(field + 1, bytes.constData(), size_t(bytes.size()));
    // For example, width 5 and "ab" give the bytes 02 'a' 'b' 00 00 00.
    std::memset(field + 1 + bytes.size(), 0, size_t(width - bytes.size()));
}

QString read(const char *field, int width)
{
    const int length = std::min(int(static_cast<unsigned char>(field[0])), width);
    return TextRules::Trim(Windows1252::decode(field + 1, length));
}

QByteArrayView trimmedBytes(QByteArrayView record, FieldPlace place)
{
    const char *field = record.data() + place.offset;
    const char *begin = field + 1;
    // The length is clamped to the width, as in read().
    const char *end = begin + qMin(int(static_cast<unsigned char>(field[0])), place.width);
    while (begin < end && static_cast<unsigned char>(*begin) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 0x20)
        --end;
    return QByteArrayView(begin, end - begin);
}

} // namespace ShortString
