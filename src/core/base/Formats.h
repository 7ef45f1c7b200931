#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The date and number formats of the whole program, whatever the system's
// regional settings: dates "dd/mm/yyyy" read day first, "," as decimal separator.
namespace Formats {

// Makes the default locale format numbers with the decimal comma.
void Install();

QString FormatDate(const QDate &date);
QString FormatTime(const QTime &time);

// Day, month and year separated by "/", one or two digits for day and month;
// a two-digit year falls in the current century. Empty when not a real date.
std::optional<QDate> ParseDate(const QString &text);

} // namespace Formats
