#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The stored form of the access password: each character's Windows-1252 byte
// XORed with a running 16-bit key, written as two uppercase hexadecimal
// digits. For every character up to U+00FF outside U+0080..U+009F the byte
// is the low 8 bits of its code.
namespace Crypt {

// The key after scrambled byte b: (b + key) * 47093 + 30881, modulo 65536.
// Unsigned 32-bit throughout: in int the product overflows.
constexpr quint16 NextKey(quint16 key, quint8 scrambled)
{
    constexpr quint32 kMultiplier = 47093;
    constexpr quint32 kIncrement = 30881;
    return quint16((quint32(quint16(scrambled + key)) * kMultiplier + kIncrement) & 0xFFFFu);
}

QString ScramblePassword(const QString &plain);

// Empty optional when a pair of digits is not hexadecimal; a lone last digit
// is ignored.
std::optional<QString> UnscramblePassword(const QString &stored);

} // namespace Crypt
