/*
 * Fixes the default locale to Italian without group separators and writes and reads dates day
 * first as dd/MM/yyyy; ParseDate trims the text and completes short years from Clock.
 */
#include "core/base/Formats.h"

#include "core/base/Clock.h"
#include "core/base/TextRules.h"

#include <QLocale>
#include <QRegularExpression>

namespace Formats {

void Install()
{
    QLocale locale(QLocale::Italian, QLocale::Italy);
    // Numbers read 1234,5 rather than 1.234,5.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
}

QString FormatDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString FormatTime(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm:ss"));
}

std::optional<QDate> ParseDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{1,4})$"));
    const auto match = pattern.match(TextRules::Trim(text));
    if (!match.hasMatch())
        return std::nullopt;
    int year = match.captured(3).toInt();
    // One or two digits take the current century: with today in the 2000s, "25" reads as 2025 and
    // "7" as 2007, while "025" stays year 25.
    if (match.capturedLength(3) <= 2)
        year += Clock::today().year() / 100 * 100;
    const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
    // QDate rejects impossible days, so "31/2/2024" gives nothing.
    if (!date.isValid() || year < 1)
        return std::nullopt;
    return date;
}

} // namespace Formats
