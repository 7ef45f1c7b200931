#pragma once

#include <QString>

// The program's own text rules, shared by every file and window: trimming
// drops every character of code 0x20 or below, and case changes touch only
// the 26 unaccented letters.
namespace TextRules {

QString Trim(const QString &text);
QString Capitals(const QString &text);
QString LowerCase(const QString &text);

} // namespace TextRules
