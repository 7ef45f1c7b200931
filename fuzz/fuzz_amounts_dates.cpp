// Amounts and dates as typed or stored: the summary's amount parser against
// the total it prints, the date parser against the date it prints, the
// receipt editor's amount helpers and the amount in words.

#include "FuzzSupport.h"

#include "core/archive/TSchedaRicevuta.h"
#include "core/base/Clock.h"
#include "core/base/Formats.h"
#include "core/base/TextRules.h"
#include "core/receipts/ImportoInLettere.h"
#include "core/receipts/ReceiptRules.h"
#include "core/summary/SummaryRules.h"

#include <QRegularExpression>

#include <cstring>
#include <limits>

namespace {

constexpr Summary::Amount kAmountLimit = 1'000'000'000'000'000'000LL; // 14 digits of euros, 4 decimals

// True for empty text. The NUL test is needed because strchr also matches the allowed string's own
// terminator, so without it a NUL character would pass.
bool onlyCharacters(const QString &text, const char *allowed)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F || !std::strchr(allowed, char(c.unicode())) || c == u'\0')
            return false;
    }
    return true;
}

bool isAmountText(const QString &text)
{
    // The pattern alone accepts ",", "+" or "" with no digit, so the second test requires at least
    // one digit: "-,5" passes, "," fails.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]*(,[0-9]*)?$"));
    return pattern.match(text).hasMatch() && text.contains(QRegularExpression(QStringLiteral("[0-9]")));
}

void amountText(const QString &text)
{
    // Only texts the parser accepts are checked; a rejected text is a valid outcome.
    const std::optional<Summary::Amount> amount = Summary::ParseAmount(text);
    if (!amount)
        return;
    FUZZ_CHECK(isAmountText(TextRules::Trim(text)));
    FUZZ_CHECK(*amount <= kAmountLimit && *amount >= -kAmountLimit);
    // The limit itself may parse but is not required to read back, so the round trip is checked
    // only strictly inside it.
    if (*amount < kAmountLimit && *amount > -kAmountLimit)
        FUZZ_CHECK(Summary::ParseAmount(FormatSummaryTotal(*amount)) == amount);
}

// Any total prints as comma decimals, two to four of them, and reads back
// while its euros have at most the 14 digits a stored total may hold.
void amountValue(Summary::Amount amount)
{
    const QString printed = FormatSummaryTotal(amount);
    // Digits beyond the second decimal appear only when the last is nonzero: "12,50" and "12,505"
    // match, "12,5050" does not.
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]+,[0-9]{2}([0-9]?[1-9])?$"));
    FUZZ_CHECK(pattern.match(printed).hasMatch());
    const bool fits = amount < kAmountLimit && amount > -kAmountLimit;
    FUZZ_CHECK(Summary::ParseAmount(printed) == (fits ? std::optional(amount) : std::nullopt));
    FUZZ_CHECK(printed.startsWith(QLatin1Char('-')) == (amount < 0));
}

void dateText(const QString &text)
{
    const std::optional<QDate> date = Formats::ParseDate(text);
    if (!date)
        return;
    // Any accepted date must lie in years 1 to 9999 and print to text that parses back to the same
    // day.
    FUZZ_CHECK(date->isValid() && date->year() >= 1 && date->year() <= 9999);
    FUZZ_CHECK(Formats::ParseDate(Formats::FormatDate(*date)) == date);
}

// Day, month and year as numbers: a real date reads as itself.
void dateNumbers(int day, int month, int year)
{
    // The year is padded to four digits while day and month are not, so "5/3/0042" is built for 5
    // March of year 42.
    const QString text = QStringLiteral("%1/%2/%3").arg(day).arg(month).arg(year, 4, 10, QLatin1Char('0'));
    const QDate date(year, month, day);
    // The input ranges reach day 0 and 32 and month 0 and 13, which QDate rejects, so the parser
    // must reject them as well.
    const bool real = date.isValid() && year >= 1;
    FUZZ_CHECK(Formats::ParseDate(text) == (real ? std::optional(date) : std::nullopt));
}

void period(const Summary::PeriodFields &fields)
{
    const Summary::Period period = ValidateSummaryPeriod(fields);
    // Only periods accepted as valid are checked: their start must not fall after their end, and
    // each month field must name the parsed month.
    if (period.outcome != Summary::Period::Valid)
        return;
    const std::optional<QDate> start = Formats::ParseDate(period.start);
    const std::optional<QDate> end = Formats::ParseDate(period.end);
    FUZZ_CHECK(start && end && *start <= *end);
    FUZZ_CHECK(Summary::MonthNumber(fields.startMonth) == start->month());
    FUZZ_CHECK(Summary::MonthNumber(fields.endMonth) == end->month());
}

void words(qint64 tenThousandths)
{
    const QString text = ImportoInLettere(tenThousandths);
    FUZZ_CHECK(!text.isEmpty());
    FUZZ_CHECK(onlyCharacters(text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ -"));
    FUZZ_CHECK(text.startsWith(QStringLiteral("- ")) == (tenThousandths < 0));
    FUZZ_CHECK(!text.contains(QStringLiteral("  ")) && !text.endsWith(QLatin1Char(' ')));
    // The double modulo keeps n in 0..999 for negative input: -1234 % 1000 is -234, and adding
    // 1000 gives 766.
    const int n = int((tenThousandths % 1000 + 1000) % 1000);
    const QString group = TerzinaInLettere(n);
    FUZZ_CHECK(group.isEmpty() == (n == 0));
    FUZZ_CHECK(onlyCharacters(group, "abcdefghijklmnopqrstuvwxyz"));
}

void wordsOfEuros(const QString &euros)
{
    const QString result = ReceiptRules::WordsOfEuros(euros);
    bool ok = false;
    const qint64 value = TextRules::Trim(euros).toLongLong(&ok);
    // Words exist exactly for whole euros from 0 to 999,999,999,999 after trimming. "12" must give
    // the words of 120000 ten-thousandths.
    const bool hasWords = ok && value >= 0 && value <= 999'999'999'999LL;
    FUZZ_CHECK(result.isEmpty() == !hasWords);
    if (hasWords)
        FUZZ_CHECK(result == ImportoInLettere(value * 10000));
}

void numbering(const QString &start, qint64 count)
{
    const QString normal = ReceiptRules::NormalizeStart(start);
    bool ok = false;
    const qint64 value = normal.toLongLong(&ok);
    // The normalized start must be a plain integer, unchanged by a second normalization, and
    // proposed as itself with no receipts counted.
    FUZZ_CHECK(ok && QString::number(value) == normal);
    FUZZ_CHECK(ReceiptRules::NormalizeStart(normal) == normal);
    FUZZ_CHECK(ReceiptRules::ProposedNumber(normal, 0) == value);

    const std::optional<qint64> proposed = ReceiptRules::ProposedNumber(start, count);
    QString trimmed = TextRules::Trim(start);
    // A blank start counts as 1, so the expected proposal is 1 + count.
    if (trimmed.isEmpty())
        trimmed = QStringLiteral("1");
    const qint64 first = trimmed.toLongLong(&ok);
    qint64 sum = 0;
    // The proposal is start plus count, or none when the start is not a number or the sum
    // overflows: "5" with 3 gives 8, a start of the largest qint64 with 1 gives none.
    const bool fits = ok && !__builtin_add_overflow(first, count, &sum);
    FUZZ_CHECK(proposed == (fits ? std::optional(sum) : std::nullopt));
}

void amountFields(const QString &euros, const QString &cents)
{
    TSchedaRicevuta receipt;
    receipt.Importo = euros;
    receipt.Cents = cents;
    ReceiptRules::NormalizeAmount(receipt);
    FUZZ_CHECK(!TextRules::Trim(receipt.Importo).isEmpty());
    FUZZ_CHECK(!TextRules::Trim(receipt.Cents).isEmpty() && receipt.Cents.size() <= 2);
    // After normalizing, the whole amount is the trimmed euros and cents joined by a comma, and a
    // second normalization changes nothing.
    FUZZ_CHECK(receipt.Intero == TextRules::Trim(receipt.Importo) + QLatin1Char(',') + TextRules::Trim(receipt.Cents));
    TSchedaRicevuta again = receipt;
    ReceiptRules::NormalizeAmount(again);
    FUZZ_CHECK(again == receipt);
    const QString left = ReceiptRules::CentsOnLeave(cents);
    FUZZ_CHECK(!TextRules::Trim(left).isEmpty());
    // Its result is not checked; the call is there so that a crash or abort on any normalized
    // receipt becomes a finding.
    ReceiptRules::Check(receipt);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Two-digit years fall in the current century: a fixed clock keeps every run alike.
    Clock::setSource([] { return QDateTime(QDate(2024, 6, 15), QTime(12, 0)); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // The order in which values are consumed decides which bytes become which value, so reordering
    // these lines makes saved inputs mean different values.
    const QString first = Fuzz::consumeText(in, 40);
    const QString second = Fuzz::consumeText(in, 40);
    Summary::PeriodFields fields;
    fields.year = Fuzz::consumeText(in, 8);
    fields.startDay = Fuzz::consumeText(in, 4);
    fields.startMonth = Fuzz::consumeText(in, 12);
    fields.endDay = Fuzz::consumeText(in, 4);
    fields.endMonth = Fuzz::consumeText(in, 12);
    const qint64 number = in.ConsumeIntegral<qint64>();
    const int day = in.ConsumeIntegralInRange<int>(0, 32);
    const int month = in.ConsumeIntegralInRange<int>(0, 13);
    const int year = in.ConsumeIntegralInRange<int>(1, 9999);

    // The two texts feed every text property, and the second also serves as the cents in
    // amountFields.
    amountText(first);
    amountText(second);
    amountValue(number);
    dateText(first);
    dateText(second);
    dateNumbers(day, month, year);
    period(fields);
    words(number);
    wordsOfEuros(first);
    numbering(first, number);
    amountFields(first, second);
    return 0;
}
