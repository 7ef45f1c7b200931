#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstddef>

// The storage of every text in the record files: a field of width N takes
// N + 1 bytes, a length byte and N bytes of Windows-1252 text.
namespace ShortString {

// Writes text, trimmed and cut to width, into the width + 1 bytes at field;
// the bytes after the text are zeroed so that a record never carries stale data.
void write(char *field, int width, const QString &text);

// Reads the width + 1 bytes at field. A length byte above the width (never
// written by us, but possible in a damaged file) reads as the whole width, so
// the reader never strays into the next field.
QString read(const char *field, int width);

} // namespace ShortString

// Where a field lies in a stored record: its length byte at offset, then
// width bytes of Windows-1252 text.
struct FieldPlace
{
    qsizetype offset;
    int width;
};

// One row of a record layout: the member that holds the field and its width.
template <typename Record>
struct ShortStringField
{
    QString Record::*member;
    int width;
};

template <typename Record, std::size_t N>
constexpr qsizetype recordSize(const std::array<ShortStringField<Record>, N> &fields)
{
    qsizetype size = 0;
    for (const auto &field : fields)
        size += field.width + 1;
    return size;
}

template <typename Record, std::size_t N>
constexpr bool widthsFitLengthByte(const std::array<ShortStringField<Record>, N> &fields)
{
    for (const auto &field : fields) {
        if (field.width < 1 || field.width > 255)
            return false;
    }
    return true;
}

namespace ShortString {

// The stored text of a field, still in Windows-1252: no more than the
// width, without the bytes of 0x20 and below at both ends (in the code page
// only those bytes are such characters), as read() would give it.
QByteArrayView trimmedBytes(QByteArrayView record, FieldPlace place);

} // namespace ShortString

// Where member lies in the packed record.
template <typename Record, std::size_t N>
FieldPlace placeOfField(const std::array<ShortStringField<Record>, N> &fields, QString Record::*member)
{
    qsizetype offset = 0;
    for (const auto &field : fields) {
        if (field.member == member)
            return {offset, field.width};
        offset += field.width + 1;
    }
    Q_UNREACHABLE();
    return {};
}

// The fields packed one after the other, without gaps, in table order.
template <typename Record, std::size_t N>
QByteArray encodeRecord(const Record &record, const std::array<ShortStringField<Record>, N> &fields)
{
    QByteArray bytes(recordSize(fields), '\0');
    char *at = bytes.data();
    for (const auto &field : fields) {
        ShortString::write(at, field.width, record.*field.member);
        at += field.width + 1;
    }
    return bytes;
}

// Bytes missing at the end of a short buffer read as empty fields.
template <typename Record, std::size_t N>
Record decodeRecord(QByteArrayView bytes, const std::array<ShortStringField<Record>, N> &fields)
{
    QByteArray whole;
    if (bytes.size() < recordSize(fields)) {
        whole = bytes.toByteArray();
        whole.resize(recordSize(fields), '\0');
        bytes = whole;
    }
    Record record;
    const char *at = bytes.data();
    for (const auto &field : fields) {
        record.*field.member = ShortString::read(at, field.width);
        at += field.width + 1;
    }
    return record;
}
