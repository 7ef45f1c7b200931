#pragma once

#include <QByteArray>
#include <QString>

// The single-byte code page of every file the program writes. Bytes without a
// Windows-1252 character (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls
// of the same value, so all 256 bytes survive a round trip.
namespace Windows1252 {

QString decode(const char *data, qsizetype length);
inline QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }

// A character the code page cannot hold becomes '?'.
QByteArray encode(const QString &text);

// True when every character of text has a byte of its own.
bool canEncode(const QString &text);

} // namespace Windows1252
