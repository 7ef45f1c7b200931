#pragma once

#include <QString>

#include <optional>

// The stored form of the access password: each character's low byte XORed
// with a running 16-bit key, written as two uppercase hexadecimal digits.
namespace Crypt {

QString ScramblePassword(const QString &plain);

// Empty optional when a pair of digits is not hexadecimal; a lone last digit
// is ignored.
std::optional<QString> UnscramblePassword(const QString &stored);

} // namespace Crypt
