/*
 * Spells amounts in Italian words. TerzinaInLettere builds the words of one three-digit group from
 * the tables. ImportoInLettere splits the euros into such groups, puts a scale word after each
 * higher group, appends the rounded cents and the sign, then applies capitals.
 */
#include "core/receipts/ImportoInLettere.h"

#include "core/base/TextRules.h"

#include <array>

namespace {

constexpr std::array<const char *, 10> kUnits = {
    "", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove",
};
constexpr std::array<const char *, 10> kTeens = {
    "dieci", "undici", "dodici", "tredici", "quattordici",
    "quindici", "sedici", "diciassette", "diciotto", "diciannove",
};
constexpr std::array<const char *, 10> kTens = {
    "", "", "venti", "trenta", "quaranta", "cinquanta", "sessanta", "settanta", "ottanta", "novanta",
};
constexpr std::array<const char *, 10> kTensAndOne = {
    "", "", "ventuno", "trentuno", "quarantuno", "cinquantuno",
    "sessantuno", "settantuno", "ottantuno", "novantuno",
};
constexpr std::array<const char *, 10> kHundreds = {
    "", "cento", "duecento", "trecento", "quattrocento",
    "cinquecento", "seicento", "settecento", "ottocento", "novecento",
};

struct Scale
{
    const char *one;
    const char *many;
};

// Words of the groups of three digits above the first, from the thousands up.
constexpr std::array<Scale, 3> kScales = {{
    {"mille", "mila"},
    {"unmilione", "milioni"},
    {"unmiliardo", "miliardi"},
}};

} // namespace

QString TerzinaInLettere(int n)
{
    if (n < 1 || n > 999)
        return {};
    // Example 171: h is 1, t is 7 and u is 1, giving cento followed by settantuno.
    const int h = n / 100;
    const int t = n / 10 % 10;
    const int u = n % 10;
    QString words = QLatin1String(kUnits[u]);
    // From 10 to 19 the units word is replaced outright: 13 gives tredici.
    if (t == 1)
        words = QLatin1String(kTeens[u]);
    else if (t >= 2)
        words = u == 1 ? QLatin1String(kTensAndOne[t]) : QLatin1String(kTens[t]) + words;
    return QLatin1String(kHundreds[h]) + words;
}

QString ImportoInLettere(qint64 tenThousandths)
{
    const bool negative = tenThousandths < 0;
    // Unsigned, so that the most negative amount has an absolute value too.
    const quint64 amount = negative ? 0 - quint64(tenThousandths) : quint64(tenThousandths);
    quint64 euros = amount / 10000;

    const quint64 hundredthsOfCent = amount % 10000;
    quint64 cents = hundredthsOfCent / 100;
    const quint64 rest = hundredthsOfCent % 100;
    // Half to even on the hundredths of a cent: 1250 gives 12 cents, because 12 is even, while
    // 1350 rounds up to 14.
    if (rest > 50 || (rest == 50 && cents % 2 == 1))
        ++cents;

    QString text;
    if (euros == 0) {
        text = QStringLiteral("zero");
    } else {
        text = TerzinaInLettere(int(euros % 1000));
        euros /= 1000;
        // Each scale takes the next three digits. Example 2001000: the first group 0 gives no
        // words, the thousands group 1 gives mille, and the millions group 2 gives duemilioni, so
        // the result is duemilionimille.
        for (const Scale &scale : kScales) {
            const int group = int(euros % 1000);
            euros /= 1000;
            if (group == 1)
                text = QLatin1String(scale.one) + text;
            else if (group > 1)
                text = TerzinaInLettere(group) + QLatin1String(scale.many) + text;
        }
    }
    // Whole euros with no cents get no " e ... centesimi" part.
    if (cents != 0)
        text += QStringLiteral(" e ") + TerzinaInLettere(int(cents)) + QStringLiteral(" centesimi");
    if (negative)
        text = QStringLiteral("- ") + text;
    return TextRules::Capitals(text);
}
