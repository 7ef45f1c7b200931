/*
 * Converts the access password between plain text and its stored hexadecimal form, running the
 * same key sequence in both directions. Both directions advance the key on the scrambled byte, so
 * unscrambling can follow the sequence from the stored digits alone.
 */
#include "core/access/Crypt.h"

#include "core/base/Windows1252.h"

#include <QByteArray>

namespace {

constexpr quint16 kStartKey = 9046;

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

namespace Crypt {

QString ScramblePassword(const QString &plain)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString result;
    result.reserve(plain.size() * 2);
    quint16 key = kStartKey;
    for (const char c : Windows1252::encode(plain)) {
        // Only the key's high byte masks the character; the low byte affects only the keys that
        // follow.
        const quint8 b = quint8(c) ^ quint8(key >> 8);
        result.append(QChar(kDigits[b >> 4]));
        result.append(QChar(kDigits[b & 0x0F]));
        key = NextKey(key, b);
    }
    return result;
}

std::optional<QString> UnscramblePassword(const QString &stored)
{
    // Integer division drops a lone last digit, so "4A1" yields a single byte.
    const qsizetype n = stored.size() / 2;
    QByteArray bytes(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) {
        const int high = hexValue(stored.at(2 * i));
        const int low = hexValue(stored.at(2 * i + 1));
        // A single digit that is not hexadecimal rejects the whole text.
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = char(high * 16 + low);
    }
    QByteArray plain(n, Qt::Uninitialized);
    quint16 key = kStartKey;
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = quint8(bytes[i]);
        plain[i] = char(b ^ quint8(key >> 8));
        // The key takes b, the stored byte, and not the decoded one, which keeps it in step with
        // ScramblePassword.
        key = NextKey(key, b);
    }
    return Windows1252::decode(plain);
}

} // namespace Crypt
