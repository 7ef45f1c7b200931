// The stored password: scrambling any text and unscrambling it gives the
// text as the code page holds it; any stored text either unscrambles or is
// refused for a digit that is not hexadecimal, and what unscrambles
// scrambles back to the stored digits, in capitals.

#include "FuzzSupport.h"

#include "core/access/Crypt.h"
#include "core/base/Windows1252.h"

namespace {

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

void scrambleRoundTrip(const QString &plain)
{
    const QString stored = Crypt::ScramblePassword(plain);
    FUZZ_CHECK(stored.size() == 2 * Windows1252::encode(plain).size());
    for (const QChar c : stored)
        FUZZ_CHECK((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
    const std::optional<QString> back = Crypt::UnscramblePassword(stored);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(*back == Windows1252::decode(Windows1252::encode(plain)));
}

void unscrambleAny(const QString &stored)
{
    const std::optional<QString> plain = Crypt::UnscramblePassword(stored);
    const qsizetype digits = stored.size() / 2 * 2;
    bool hex = true;
    for (qsizetype i = 0; i < digits; ++i)
        hex = hex && isHexDigit(stored[i]);
    FUZZ_CHECK(plain.has_value() == hex);
    if (!plain)
        return;
    FUZZ_CHECK(plain->size() == digits / 2);
    FUZZ_CHECK(Crypt::ScramblePassword(*plain) == stored.left(digits).toUpper());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QString first = Fuzz::consumeText(in, 256);
    const QString second = Fuzz::consumeText(in, 256);
    scrambleRoundTrip(first);
    unscrambleAny(second);
    // Mostly well-formed stored texts, which reach the unscrambling itself.
    unscrambleAny(Crypt::ScramblePassword(first) + second.left(3));
    return 0;
}
