// The four payer card checks against the rules they state: the fiscal
// code's control letter, the VAT number's and the card's Luhn digit, the
// IBAN's remainder, worked out here another way.

#include "FuzzSupport.h"

#include "core/base/TextRules.h"
#include "core/payers/PayerChecks.h"

#include <algorithm>
#include <cmath>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Validity must ignore letter case and needs exactly 16 characters; the first 15 may then admit at
// most one control letter, found by trying all 26 capitals in the last place.
void fiscalCode(const QString &code)
{
    const bool valid = IsValidCodiceFiscale(code);
    FUZZ_CHECK(IsValidCodiceFiscale(TextRules::Capitals(code)) == valid);
    FUZZ_CHECK(IsValidCodiceFiscale(TextRules::LowerCase(code)) == valid);
    if (code.size() != 16) {
        FUZZ_CHECK(!valid);
        return;
    }
    const QString upper = TextRules::Capitals(code);
    for (int i = 0; i < 15; ++i) {
        // Once capitalised, any of the first 15 characters below '0' or above 'Z' must make the
        // code invalid.
        if (upper[i] < u'0' || upper[i] > u'Z')
            FUZZ_CHECK(!valid);
    }
    // Characters 1 to 15 call for one control letter, or none when they are
    // outside the tables.
    int letters = 0;
    QString candidate = upper;
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        candidate[15] = QChar(c);
        letters += IsValidCodiceFiscale(candidate);
    }
    FUZZ_CHECK(letters <= 1);
    if (valid)
        FUZZ_CHECK(letters == 1 && upper[15] >= u'A' && upper[15] <= u'Z');
}

// The Luhn rule as the textbook states it.
bool luhn(const QString &digits)
{
    // An empty string fails, so a card text with no digits among its first 20 characters must read
    // as Invalid.
    if (digits.isEmpty())
        return false;
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Digits are counted from the right, so i is 0 at the check digit.
        int d = digits[digits.size() - 1 - i].unicode() - u'0';
        // Every second digit from the right is doubled and loses 9 above 9: 7 gives 14, then 5.
        if (i % 2 == 1) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    return sum % 10 == 0;
}

void vatNumber(const QString &number)
{
    const bool digits = number.size() == 11 && std::all_of(number.begin(), number.end(), isDigit);
    FUZZ_CHECK(IsValidPartitaIva(number) == (digits && luhn(number)));
    if (digits) {
        // Exactly one last digit completes the first ten.
        int completing = 0;
        QString candidate = number;
        // The last digit is never doubled, so of the ten choices exactly one brings the sum to a
        // multiple of 10.
        for (char16_t d = u'0'; d <= u'9'; ++d) {
            candidate[10] = QChar(d);
            completing += IsValidPartitaIva(candidate);
        }
        FUZZ_CHECK(completing == 1);
    }
    const QString office = UfficioIvaCode(number);
    // The office code is characters 8 to 10, even for short or non-digit text, where mid gives
    // fewer or none.
    FUZZ_CHECK(office == number.mid(7, 3));
    // Its result is not checked; any office text only has to go through the lookup.
    UfficioIvaName(office);
}

void card(const QString &number)
{
    QString digits;
    // Only the first 20 characters are looked at, and blanks or other non-digits among them are
    // skipped.
    for (const QChar c : number.left(20)) {
        if (isDigit(c))
            digits += c;
    }
    const CardNetwork kind = CardKind(number);
    FUZZ_CHECK((kind == CardNetwork::Invalid) == !luhn(digits));
    if (kind == CardNetwork::Visa)
        FUZZ_CHECK(digits.startsWith(QLatin1Char('4')));
    if (kind == CardNetwork::AmericanExpress)
        FUZZ_CHECK(digits.startsWith(QStringLiteral("34")) || digits.startsWith(QStringLiteral("37")));
}

// The remainder through 64-bit pieces of the digit string, not digit by digit.
int mod97(const QString &text)
{
    QString s = TextRules::Capitals(text);
    const qsizetype iban = s.indexOf(QLatin1String("IBAN"));
    if (iban >= 0)
        s.remove(iban, 4);
    // The first four characters move to the end; letters then count A as 10 up to Z as 35, and any
    // other character, a blank included, gives 0.
    s = s.mid(4) + s.left(4);
    QString digits;
    for (const QChar c : s) {
        if (isDigit(c))
            digits += c;
        else if (c >= u'A' && c <= u'Z')
            digits += QString::number(c.unicode() - u'A' + 10);
        else
            return 0;
    }
    quint64 remainder = 0;
    for (qsizetype at = 0; at < digits.size(); at += 15) {
        const QString piece = digits.mid(at, 15);
        // Fifteen digits at a time stay in 64 bits: a remainder under 97 times 10^15 is below
        // 10^17.
        remainder = (remainder * quint64(std::pow(10, piece.size())) + piece.toULongLong()) % 97;
    }
    return int(remainder);
}

void iban(const QString &text)
{
    const int remainder = IbanMod97(text);
    FUZZ_CHECK(remainder >= 0 && remainder < 97);
    FUZZ_CHECK(remainder == mod97(text));
    // Blanks are removed before the check, and only a remainder of 1 is valid.
    FUZZ_CHECK(IsValidIban(text) == (mod97(QString(text).remove(QLatin1Char(' '))) == 1));
}

void fieldEdit(const QString &text, int cursor)
{
    const FieldEdit edit = TrimmedCapitals(text, cursor);
    FUZZ_CHECK(edit.text == TextRules::Capitals(TextRules::Trim(text)));
    // The cursor given may be negative or past the end, but the returned one must lie within the
    // new text.
    FUZZ_CHECK(edit.cursor >= 0 && edit.cursor <= edit.text.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // The range reaches below zero so that out-of-range cursors get tested too.
    const int cursor = in.ConsumeIntegralInRange<int>(-4, 64);
    const QString text = Fuzz::consumeText(in, 64);
    fiscalCode(text);
    vatNumber(text);
    card(text);
    iban(text);
    fieldEdit(text, cursor);
    return 0;
}
