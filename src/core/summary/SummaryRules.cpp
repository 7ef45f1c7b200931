/*
 * Reads and sums receipt totals for a summary over a period. Amounts are fixed point at 10000
 * units per euro; they are parsed from text with a decimal comma and printed back with two to four
 * decimals. ValidateSummaryPeriod turns day and month-name fields of one year into two dd/mm/yyyy
 * texts. SelectReceiptsForSummary then scans the archive for receipts matching payer and reason
 * whose stored date falls in that range, listing and summing them while counting those whose date
 * or total cannot be read.
 */
#include "core/summary/SummaryRules.h"

#include "core/archive/FieldMatch.h"
#include "core/archive/ShortString.h"
#include "core/archive/TSchedaRicevuta.h"
#include "core/base/Formats.h"
#include "core/base/TextRules.h"
#include "core/base/Windows1252.h"
#include "core/receipts/ReceiptSearch.h"

#include <QDate>

#include <array>
#include <limits>

namespace {

using R = TSchedaRicevuta;
using Summary::Amount;

// kDecimals must stay equal to the number of zeros in kUnitsPerEuro, because parseAmount and
// FormatSummaryTotal both pad to it.
constexpr Amount kUnitsPerEuro = 10000;
constexpr int kDecimals = 4;

// trimmed day + "/MM/" + trimmed year; empty when the month has no name.
QString dateText(const QString &day, const QString &month, const QString &year)
{
    const int number = Summary::MonthNumber(month);
    if (number == 0)
        return {};
    // Day " 5", month "Marzo" and year "2024" give "5/03/2024"; only the month is padded, and the
    // day stays as typed after trimming.
    return TextRules::Trim(day) + QLatin1Char('/') + QString::number(number).rightJustified(2, QLatin1Char('0'))
        + QLatin1Char('/') + TextRules::Trim(year);
}

int digit(char c)
{
    return (c >= '0' && c <= '9') ? c - '0' : -1;
}

// The editor stores every date as "dd/mm/yyyy"; those are read here without
// decoding, any other form the way a typed date is read.
std::optional<QDate> storedDate(QByteArrayView bytes)
{
    // The fast path takes exactly ten bytes with slashes at 2 and 5 and digits elsewhere. A date
    // of that shape that does not exist, such as 31/02/2024, is refused here and is not passed on
    // to ParseDate.
    if (bytes.size() == 10 && bytes[2] == '/' && bytes[5] == '/') {
        int values[8];
        const int at[8] = {0, 1, 3, 4, 6, 7, 8, 9};
        bool digits = true;
        for (int i = 0; i < 8 && digits; ++i)
            digits = (values[i] = digit(bytes[at[i]])) >= 0;
        if (digits) {
            const QDate date(values[4] * 1000 + values[5] * 100 + values[6] * 10 + values[7],
                             values[2] * 10 + values[3], values[0] * 10 + values[1]);
            if (date.isValid() && date.year() >= 1)
                return date;
            return std::nullopt;
        }
    }
    // Dates of any other shape are decoded from Windows-1252 and read the way a typed date is.
    return Formats::ParseDate(Windows1252::decode(bytes.data(), int(bytes.size())));
}

// ParseAmount over already trimmed text, whose character codes code(i)
// gives: only ASCII signs, digits and comma count, so the stored bytes of a
// total read the same as their decoded text.
template <typename Code>
std::optional<Amount> parseAmount(qsizetype size, Code code)
{
    const auto isDigit = [](unsigned c) { return c >= '0' && c <= '9'; };
    qsizetype at = 0;
    bool negative = false;
    if (at < size && (code(at) == '-' || code(at) == '+'))
        negative = code(at++) == '-';
    // At most 18 digits in all keep every step below within 64 bits.
    Amount euros = 0;
    int digits = 0;
    while (at < size && isDigit(code(at))) {
        euros = euros * 10 + (code(at++) - '0');
        // At most 14 whole digits keep euros below 10^14, so euros times 10000 stays below 10^18.
        if (++digits > 14)
            return std::nullopt;
    }
    Amount fraction = 0;
    int decimals = 0;
    bool roundUp = false;
    // Only the first four decimals are kept. The fifth rounds up the last unit when it is 5 or
    // more, and any later ones are skipped: "1,23456" gives 12346 units.
    if (at < size && code(at) == ',') {
        ++at;
        while (at < size && isDigit(code(at))) {
            const int d = int(code(at++) - '0');
            if (decimals < kDecimals)
                fraction = fraction * 10 + d;
            else if (decimals == kDecimals)
                roundUp = d >= 5;
            ++decimals;
            ++digits;
        }
    }
    // Any character left over, such as a dot or a space, fails, as does a text with no digit at
    // all like "-" or ","; ",5" and "5," both read.
    if (at != size || digits == 0)
        return std::nullopt;
    // Short fractions are padded on the right: "12,3" gives a fraction of 3000 and 123000 units in
    // all.
    for (int i = decimals; i < kDecimals; ++i)
        fraction *= 10;
    // Rounding is added before the sign is applied, so halves round away from zero: "-0,00005"
    // gives -1.
    const Amount units = euros * kUnitsPerEuro + fraction + (roundUp ? 1 : 0);
    return negative ? -units : units;
}

} // namespace

namespace Summary {

int MonthNumber(const QString &name)
{
    static const std::array<QString, 12> months = {
        QStringLiteral("gennaio"), QStringLiteral("febbraio"), QStringLiteral("marzo"),
        QStringLiteral("aprile"),  QStringLiteral("maggio"),   QStringLiteral("giugno"),
        QStringLiteral("luglio"),  QStringLiteral("agosto"),   QStringLiteral("settembre"),
        QStringLiteral("ottobre"), QStringLiteral("novembre"), QStringLiteral("dicembre"),
    };
    // Matching is exact after trimming and lowering, so " Marzo " gives 3 and an abbreviation
    // gives 0.
    const QString folded = TextRules::Trim(name).toLower();
    for (int i = 0; i < 12; ++i) {
        if (months[i] == folded)
            return i + 1;
    }
    return 0;
}

std::optional<Amount> ParseAmount(const QString &text)
{
    const QString trimmed = TextRules::Trim(text);
    return parseAmount(trimmed.size(), [&trimmed](qsizetype i) { return trimmed[i].unicode(); });
}

} // namespace Summary

Summary::Period ValidateSummaryPeriod(const Summary::PeriodFields &fields)
{
    using Summary::Period;
    Period period;
    // Each fault returns the period as filled so far with its outcome set, so start is kept when
    // only the end is wrong.
    auto fault = [&period](Period::Outcome outcome) {
        period.outcome = outcome;
        return period;
    };
    // The checks run in this order and the first failure is the one reported. The year is checked
    // only for length, untrimmed; its digits are judged when the dates are parsed.
    if (fields.year.size() != 4)
        return fault(Period::YearNotFourDigits);
    if (TextRules::Trim(fields.startDay).isEmpty())
        return fault(Period::NoStartDay);
    if (TextRules::Trim(fields.startMonth).isEmpty())
        return fault(Period::NoStartMonth);
    if (TextRules::Trim(fields.endDay).isEmpty())
        return fault(Period::NoEndDay);
    if (TextRules::Trim(fields.endMonth).isEmpty())
        return fault(Period::NoEndMonth);
    period.start = dateText(fields.startDay, fields.startMonth, fields.year);
    const std::optional<QDate> start = Formats::ParseDate(period.start);
    // An unknown month makes dateText empty, which is reported as a bad start date, the same as a
    // text ParseDate rejects.
    if (period.start.isEmpty() || !start)
        return fault(Period::StartNotADate);
    period.end = dateText(fields.endDay, fields.endMonth, fields.year);
    const std::optional<QDate> end = Formats::ParseDate(period.end);
    if (period.end.isEmpty() || !end)
        return fault(Period::EndNotADate);
    if (*start > *end)
        return fault(Period::EndBeforeStart);
    return period;
}

Summary::Selection SelectReceiptsForSummary(const QString &archive, const QString &payer, const QString &reason,
                                            const QString &start, const QString &end)
{
    Summary::Selection selection;
    // When either bound fails to parse, every receipt with a readable date is skipped as out of
    // range and is not counted as unreadable.
    const std::optional<QDate> from = Formats::ParseDate(start);
    const std::optional<QDate> to = Formats::ParseDate(end);
    FieldMatcher matcher;
    matcher.add(payer, R::placeOf(&R::Pagatore01));
    matcher.add(reason, R::placeOf(&R::Causale01));
    const FieldPlace date = R::placeOf(&R::Data);
    const FieldPlace total = R::placeOf(&R::Intero);

    ListScan scan = ScanForList(archive, R::Size, [&](qint64 number, QByteArrayView bytes, QList<ListedLine> &lines) {
        if (!matcher.matches(bytes))
            return;
        // A receipt with a blank total is skipped silently, before its date is read, and is not
        // counted as unreadable.
        const QByteArrayView stored = ShortString::trimmedBytes(bytes, total);
        if (stored.isEmpty())
            return;
        // A receipt whose date or total cannot be read is neither listed nor
        // summed, and the window says how many there were.
        const std::optional<QDate> day = storedDate(ShortString::trimmedBytes(bytes, date));
        if (!day) {
            ++selection.unreadable;
            return;
        }
        if (!from || !to || *day < *from || *day > *to)
            return;
        // The stored bytes are passed one by one as codes, so only ASCII signs, digits and the
        // comma count, as parseAmount expects.
        const std::optional<Amount> amount = parseAmount(
            stored.size(), [stored](qsizetype i) { return unsigned(static_cast<unsigned char>(stored[i])); });
        if (!amount) {
            ++selection.unreadable;
            return;
        }
        // Beyond 64 bits the total could not be exact: the receipt is left out
        // and told like an unreadable one.
        const Amount limit = std::numeric_limits<Amount>::max();
        // The test comes before the addition so the sum itself never overflows: with the total at
        // the maximum less 5, an amount of 6 is left out and counted.
        if ((*amount > 0 && selection.total > limit - *amount)
            || (*amount < 0 && selection.total < std::numeric_limits<Amount>::min() - *amount)) {
            ++selection.unreadable;
            return;
        }
        selection.total += *amount;
        // Only receipts that were summed are listed, each with its record number.
        lines.append({ReceiptSearch::ListLineOf(bytes), number});
    });
    selection.outcome = scan.outcome;
    selection.lines = std::move(scan.lines);
    return selection;
}

QString FormatSummaryTotal(Summary::Amount total)
{
    const bool negative = total < 0;
    // Through the unsigned type so that the smallest value has a magnitude too.
    const quint64 magnitude = negative ? quint64(0) - quint64(total) : quint64(total);
    // The four-digit fraction loses trailing zeros down to two: 123450 gives "12,345", 120000
    // gives "12,00" and 5 gives "0,0005".
    QString fraction = QString::number(magnitude % kUnitsPerEuro).rightJustified(kDecimals, QLatin1Char('0'));
    while (fraction.size() > 2 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / kUnitsPerEuro)
        + QLatin1Char(',') + fraction;
}
