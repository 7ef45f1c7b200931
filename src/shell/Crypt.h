#pragma once

#include <QString>

#include <optional>

// The stored form of the access password: each character's Windows-1252 byte
// XORed with a running 16-bit key, written as two uppercase hexadecimal
// digits. For every character up to U+00FF outside U+0080..U+009F the byte
// is the low 8 bits of its code.
namespace Crypt {

QString ScramblePassword(const QString &plain);

// Empty optional when a pair of digits is not hexadecimal; a lone last digit
// is ignored.
std::optional<QString> UnscramblePassword(const QString &stored);

} // namespace Crypt
