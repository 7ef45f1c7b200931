#pragma once

#include <QString>
#include <QStringView>

// The program's own text rules, shared by every file and window: trimming
// drops every character of code 0x20 or below, and case changes touch only
// the 26 unaccented letters.
namespace TextRules {

QString Trim(const QString &text);
QString Capitals(const QString &text);
QString LowerCase(const QString &text);
// Whether text holds key once A-Z of text are lowered; key is given lowered.
// Compares in place, without copying text.
bool ContainsFolded(QStringView text, QStringView loweredKey);

// Characters in text, one beyond the basic plane (a surrogate pair) counting once.
qsizetype CharacterCount(QStringView text);
// Text trimmed, then cut to width characters or padded with blanks up to
// it: a column of a fixed-pitch list line. A pair is never cut in two.
QString Column(const QString &text, int width);

// What a text field keeps of typed or pasted text: a line break (CR, LF or
// CR LF) becomes one blank, other control characters are dropped, and so is
// every character the Windows-1252 files cannot store. The characters
// dropped for that last reason are appended to refused.
QString StorableText(const QString &text, QString *refused = nullptr);

} // namespace TextRules
