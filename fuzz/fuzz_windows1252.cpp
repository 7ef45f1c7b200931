// The code page of every file: any bytes decode and encode back unchanged
// (the five bytes without a character come back as the C1 controls of the
// same value), and any text encodes one byte per character, '?' for a
// character the page lacks and for a surrogate pair.

#include "FuzzSupport.h"

#include "core/base/Windows1252.h"

namespace {

void bytesRoundTrip(const QByteArray &bytes)
{
    const QString text = Windows1252::decode(bytes);
    FUZZ_CHECK(text.size() == bytes.size());
    FUZZ_CHECK(Windows1252::canEncode(text));
    FUZZ_CHECK(Windows1252::encode(text) == bytes);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Outside 0x80..0x9F the page is Latin-1.
        if (b < 0x80 || b >= 0xA0)
            FUZZ_CHECK(text[i].unicode() == b);
        else
            FUZZ_CHECK(!text[i].isSurrogate());
    }
}

void textRoundTrip(const QString &text)
{
    const QByteArray encoded = Windows1252::encode(text);
    const QString back = Windows1252::decode(encoded);
    QString expected;
    bool whole = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            expected += QLatin1Char('?');
            whole = false;
            ++i;
            continue;
        }
        // A character the page holds decodes from its byte to itself.
        const QByteArray one = Windows1252::encode(QString(c));
        FUZZ_CHECK(one.size() == 1);
        const bool held = Windows1252::decode(one) == QString(c);
        FUZZ_CHECK(held == Windows1252::canEncode(QString(c)));
        FUZZ_CHECK(held || one == "?");
        expected += held ? c : QLatin1Char('?');
        whole = whole && held;
    }
    FUZZ_CHECK(back == expected);
    FUZZ_CHECK(Windows1252::canEncode(text) == whole);
    FUZZ_CHECK(encoded.size() == expected.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    bytesRoundTrip(QByteArray(bytes.data(), qsizetype(bytes.size())));
    textRoundTrip(Fuzz::utf16Text(bytes));
    return 0;
}
