/*
 * Pure checks for the payer card. A fiscal code is summed position by position through
 * codiceFiscaleValue and compared with its control letter. VAT and credit-card numbers go through
 * passesLuhn, and card numbers then through networkOf, which reads their leading digits. An IBAN
 * is rotated and reduced modulo 97 one digit at a time. UfficioIvaName reads a table built on
 * first use, and TrimmedCapitals keeps an edit field's cursor in step with trimming.
 */
#include "core/payers/PayerChecks.h"

#include "core/base/TextRules.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace {

// ASCII digits only: QChar::isDigit would also accept the digits of other scripts, which the
// tables below cannot index.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// ASCII capitals only; the fiscal-code and IBAN checks upper-case their text before calling this.
bool isCapital(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

// The published odd-position values of the letters A to Z; digit d counts as
// the letter at alphabet position d.
constexpr std::array<int, 26> kOddLetterValues = {1,  0,  5,  7,  9,  13, 15, 17, 19, 21, 2,  4,  18,
                                                  20, 11, 3,  6,  8,  12, 14, 16, 10, 22, 25, 24, 23};

// The value of a character of the fiscal code at an odd or even position; -1
// for a character outside "0" to "Z", which the tables do not know.
int codiceFiscaleValue(QChar c, bool odd)
{
    // At an even position '3' and 'D' are both worth 3; at an odd position both read entry 3 of
    // the letter table.
    if (isDigit(c))
        return odd ? kOddLetterValues[c.unicode() - u'0'] : c.unicode() - u'0';
    if (isCapital(c))
        return odd ? kOddLetterValues[c.unicode() - u'A'] : c.unicode() - u'A';
    // The seven punctuation characters between "9" and "A".
    if (c > u'9' && c < u'A')
        return 0;
    // Lower-case letters end here too, which is why IsValidCodiceFiscale upper-cases first.
    return -1;
}

// The sum of the digits of 2d: what a doubled Luhn digit adds.
int doubled(int d)
{
    // Example: 7 doubles to 14, whose digits add to 5, that is 14 - 9; below 5 the double is a
    // single digit.
    return d < 5 ? 2 * d : 2 * d - 9;
}

// The Luhn rule over a string of digits "0" to "9": the last digit checks
// the others, doubling every second one from the right.
bool passesLuhn(const QString &digits)
{
    // A string with no digits fails, so CardKind calls a number with no digits Invalid.
    if (digits.isEmpty())
        return false;
    int sum = 0;
    bool doubling = true;
    // Starts at the digit just left of the check digit, which is the first to be doubled, and
    // alternates leftwards.
    for (qsizetype i = digits.size() - 2; i >= 0; --i, doubling = !doubling) {
        const int d = digits.at(i).unicode() - u'0';
        sum += doubling ? doubled(d) : d;
    }
    // Example: a sum of 23 calls for the check digit (10 - 3) % 10 = 7; a sum that is a multiple
    // of 10 calls for 0, which the outer % 10 gives.
    return digits.back().unicode() - u'0' == (10 - sum % 10) % 10;
}

// Reached only after passesLuhn accepted the digits, so at least one digit is there. The network
// is told by the first digit, the first two for a leading 3, or the first four for a leading 2.
CardNetwork networkOf(const QString &digits)
{
    switch (digits.at(0).unicode()) {
    case u'3':
        // A lone '3' has no second digit; 0 matches no case and gives Unknown.
        switch (digits.size() > 1 ? digits.at(1).unicode() : 0) {
        case u'0':
        case u'6':
        case u'8':
            return CardNetwork::DinersClub;
        case u'4':
        case u'7':
            return CardNetwork::AmericanExpress;
        case u'1':
        case u'3':
        case u'5':
            return CardNetwork::Jcb;
        default:
            return CardNetwork::Unknown;
        }
    case u'4':
        return CardNetwork::Visa;
    case u'5':
        return CardNetwork::MasterCard;
    case u'6':
        return CardNetwork::Discover;
    case u'2': {
        // MasterCard's 2-series, 2221 to 2720.
        const int prefix = digits.size() >= 4 ? digits.left(4).toInt() : 0;
        return prefix >= 2221 && prefix <= 2720 ? CardNetwork::MasterCard : CardNetwork::Unknown;
    }
    default:
        return CardNetwork::Unknown;
    }
}

} // namespace

// The length is checked before upper-casing, so a 16-character code in lower case passes when its
// letter fits.
bool IsValidCodiceFiscale(const QString &code)
{
    if (code.size() != 16)
        return false;
    const QString upper = TextRules::Capitals(code);
    int sum = 0;
    // Only the first 15 characters enter the sum; the 16th is the letter they are checked against.
    for (int i = 0; i < 15; ++i) {
        // Position i + 1 counted from 1: even indexes are odd positions.
        const int value = codiceFiscaleValue(upper.at(i), i % 2 == 0);
        // A character no table knows fails at once, before the control letter is looked at.
        if (value < 0)
            return false;
        sum += value;
    }
    // The sum modulo 26 picks the letter: 0 gives 'A', 25 gives 'Z'. A 16th character outside A to
    // Z never matches.
    return upper.at(15) == QChar(u'A' + sum % 26);
}

bool IsValidPartitaIva(const QString &number)
{
    // The length and digit checks come first, so passesLuhn only ever sees 11 digits here.
    return number.size() == 11 && std::all_of(number.begin(), number.end(), isDigit) && passesLuhn(number);
}

QString UfficioIvaCode(const QString &number)
{
    // Indexes 7 to 9 of the text. A number shorter than ten characters gives a code shorter than
    // three, which no key of the office table matches.
    return number.mid(7, 3);
}

QString UfficioIvaName(const QString &officeCode)
{
    // Built once, on the first call. Codes 120 and 121 give the same names as 101 and 102.
    static const QHash<QString, QString> offices = {
        {QStringLiteral("001"), QStringLiteral("Torino")},
        {QStringLiteral("002"), QStringLiteral("Vercelli")},
        {QStringLiteral("003"), QStringLiteral("Novara")},
        {QStringLiteral("004"), QStringLiteral("Cuneo")},
        {QStringLiteral("005"), QStringLiteral("Asti")},
        {QStringLiteral("006"), QStringLiteral("Alessandria")},
        {QStringLiteral("007"), QStringLiteral("Aosta")},
        {QStringLiteral("008"), QStringLiteral("Imperia")},
        {QStringLiteral("009"), QStringLiteral("Savona")},
        {QStringLiteral("010"), QStringLiteral("Genova 1")},
        {QStringLiteral("011"), QStringLiteral("La Spezia")},
        {QStringLiteral("012"), QStringLiteral("Varese")},
        {QStringLiteral("013"), QStringLiteral("Como")},
        {QStringLiteral("014"), QStringLiteral("Sondrio")},
        {QStringLiteral("015"), QStringLiteral("Milano 1")},
        {QStringLiteral("016"), QStringLiteral("Bergamo")},
        {QStringLiteral("017"), QStringLiteral("Brescia 1")},
        {QStringLiteral("018"), QStringLiteral("Pavia")},
        {QStringLiteral("019"), QStringLiteral("Cremona")},
        {QStringLiteral("020"), QStringLiteral("Mantova")},
        {QStringLiteral("021"), QStringLiteral("Bolzano")},
        {QStringLiteral("022"), QStringLiteral("Trento")},
        {QStringLiteral("023"), QStringLiteral("Verona")},
        {QStringLiteral("024"), QStringLiteral("Vicenza")},
        {QStringLiteral("025"), QStringLiteral("Belluno")},
        {QStringLiteral("026"), QStringLiteral("Treviso")},
        {QStringLiteral("027"), QStringLiteral("Venezia")},
        {QStringLiteral("028"), QStringLiteral("Padova")},
        {QStringLiteral("029"), QStringLiteral("Rovigo")},
        {QStringLiteral("030"), QStringLiteral("Udine")},
        {QStringLiteral("031"), QStringLiteral("Gorizia")},
        {QStringLiteral("032"), QStringLiteral("Trieste")},
        {QStringLiteral("033"), QStringLiteral("Piacenza")},
        {QStringLiteral("034"), QStringLiteral("Parma")},
        {QStringLiteral("035"), QStringLiteral("Reggio Emilia")},
        {QStringLiteral("036"), QStringLiteral("Modena")},
        {QStringLiteral("037"), QStringLiteral("Bologna 1")},
        {QStringLiteral("038"), QStringLiteral("Ferrara")},
        {QStringLiteral("039"), QStringLiteral("Ravenna")},
        {QStringLiteral("040"), QStringLiteral("Forl\u00EC")},
        {QStringLiteral("041"), QStringLiteral("Pesaro")},
        {QStringLiteral("042"), QStringLiteral("Ancona")},
        {QStringLiteral("043"), QStringLiteral("Macerata")},
        {QStringLiteral("044"), QStringLiteral("Ascoli Piceno")},
        {QStringLiteral("045"), QStringLiteral("Massa Carrara")},
        {QStringLiteral("046"), QStringLiteral("Lucca")},
        {QStringLiteral("047"), QStringLiteral("Pistoia")},
        {QStringLiteral("048"), QStringLiteral("Firenze 1")},
        {QStringLiteral("049"), QStringLiteral("Livorno")},
        {QStringLiteral("050"), QStringLiteral("Pisa")},
        {QStringLiteral("051"), QStringLiteral("Arezzo")},
        {QStringLiteral("052"), QStringLiteral("Siena")},
        {QStringLiteral("053"), QStringLiteral("Grosseto")},
        {QStringLiteral("054"), QStringLiteral("Perugia")},
        {QStringLiteral("055"), QStringLiteral("Terni")},
        {QStringLiteral("056"), QStringLiteral("Viterbo")},
        {QStringLiteral("057"), QStringLiteral("Rieti")},
        {QStringLiteral("058"), QStringLiteral("Roma 1")},
        {QStringLiteral("059"), QStringLiteral("Latina")},
        {QStringLiteral("060"), QStringLiteral("Frosinone")},
        {QStringLiteral("061"), QStringLiteral("Caserta")},
        {QStringLiteral("062"), QStringLiteral("Benevento")},
        {QStringLiteral("063"), QStringLiteral("Napoli 1")},
        {QStringLiteral("064"), QStringLiteral("Avellino")},
        {QStringLiteral("065"), QStringLiteral("Salerno")},
        {QStringLiteral("066"), QStringLiteral("Aquila")},
        {QStringLiteral("067"), QStringLiteral("Teramo")},
        {QStringLiteral("068"), QStringLiteral("Pescara")},
        {QStringLiteral("069"), QStringLiteral("Chieti")},
        {QStringLiteral("070"), QStringLiteral("Campobasso")},
        {QStringLiteral("071"), QStringLiteral("Foggia")},
        {QStringLiteral("072"), QStringLiteral("Bari")},
        {QStringLiteral("073"), QStringLiteral("Taranto")},
        {QStringLiteral("074"), QStringLiteral("Brindisi")},
        {QStringLiteral("075"), QStringLiteral("Lecce")},
        {QStringLiteral("076"), QStringLiteral("Potenza")},
        {QStringLiteral("077"), QStringLiteral("Matera")},
        {QStringLiteral("078"), QStringLiteral("Cosenza")},
        {QStringLiteral("079"), QStringLiteral("Catanzaro")},
        {QStringLiteral("080"), QStringLiteral("Reggio Calabria")},
        {QStringLiteral("081"), QStringLiteral("Trapani")},
        {QStringLiteral("082"), QStringLiteral("Palermo")},
        {QStringLiteral("083"), QStringLiteral("Messina")},
        {QStringLiteral("084"), QStringLiteral("Agrigento")},
        {QStringLiteral("085"), QStringLiteral("Caltanissetta")},
        {QStringLiteral("086"), QStringLiteral("Enna")},
        {QStringLiteral("087"), QStringLiteral("Catania")},
        {QStringLiteral("088"), QStringLiteral("Ragusa")},
        {QStringLiteral("089"), QStringLiteral("Siracusa")},
        {QStringLiteral("090"), QStringLiteral("Sassari")},
        {QStringLiteral("091"), QStringLiteral("Nuoro")},
        {QStringLiteral("092"), QStringLiteral("Cagliari")},
        {QStringLiteral("093"), QStringLiteral("Pordenone")},
        {QStringLiteral("094"), QStringLiteral("Isernia")},
        {QStringLiteral("095"), QStringLiteral("Oristano")},
        {QStringLiteral("096"), QStringLiteral("Monza (Milano 2)")},
        {QStringLiteral("097"), QStringLiteral("Prato (Firenze 2)")},
        {QStringLiteral("098"), QStringLiteral("Brescia 2")},
        {QStringLiteral("099"), QStringLiteral("Chiavari (Genova 2)")},
        {QStringLiteral("100"), QStringLiteral("Roma 2")},
        {QStringLiteral("101"), QStringLiteral("Bologna 2")},
        {QStringLiteral("102"), QStringLiteral("Napoli 2")},
        {QStringLiteral("120"), QStringLiteral("Bologna 2")},
        {QStringLiteral("121"), QStringLiteral("Napoli 2")},
    };
    // A code that is not in the table gives the empty default of QHash::value.
    return offices.value(officeCode);
}

CardNetwork CardKind(const QString &number)
{
    QString digits;
    // Only the first 20 characters count, and anything but a digit among them is dropped. Example:
    // "4111 1111 1111 1111" keeps its 16 digits and drops the three blanks.
    for (const QChar c : number.left(20)) {
        if (isDigit(c))
            digits.append(c);
    }
    // Luhn comes first, so a network is named only for a number that passes.
    return passesLuhn(digits) ? networkOf(digits) : CardNetwork::Invalid;
}

int IbanMod97(const QString &text)
{
    // Upper-cased first, so a lower-case letter is read as its capital.
    QString s = TextRules::Capitals(text);
    // Only the first "IBAN" is removed, wherever it stands in the text.
    if (const qsizetype at = s.indexOf(QLatin1String("IBAN")); at >= 0)
        s.remove(at, 4);
    // The first four characters go to the end: "IT60X…" becomes "X…IT60". A text of four
    // characters or fewer comes out unchanged.
    s = s.mid(4) + s.left(4);
    // Reducing digit by digit leaves the same remainder as pieces of nine
    // digits would, and never overflows.
    int remainder = 0;
    // Example: remainder 50 and digit 3 give 503 % 97 = 18. The value before the modulo is at most
    // 96 * 10 + 9 = 969.
    const auto add = [&remainder](int digit) { remainder = (remainder * 10 + digit) % 97; };
    for (const QChar c : s) {
        if (isDigit(c)) {
            add(c.unicode() - u'0');
        } else if (isCapital(c)) {
            // A letter counts as two digits: 'A' is 10, added as 1 then 0; 'Z' is 35.
            const int value = c.unicode() - u'A' + 10;
            add(value / 10);
            add(value % 10);
        } else {
            // Any other character, a blank included, gives 0, which IsValidIban rejects as it
            // wants 1.
            return 0;
        }
    }
    // An empty text leaves the remainder at 0.
    return remainder;
}

bool IsValidIban(const QString &iban)
{
    // Only blanks are removed; a tab or a dash still makes IbanMod97 return 0. The removal works
    // on a copy, so the argument stays as it was.
    return IbanMod97(QString(iban).remove(QLatin1Char(' '))) == 1;
}

// The cursor moves left by the number of leading characters removed, then is clamped to the
// trimmed text.
FieldEdit TrimmedCapitals(const QString &text, int cursor)
{
    const QString trimmed = TextRules::Trim(text);
    int leading = 0;
    // Counts the leading characters at or below 0x20 as the ones removed before the cursor.
    while (leading < text.size() && text.at(leading).unicode() <= 0x20)
        ++leading;
    // Example: "  ab " with the cursor at 3, after 'a', has 2 leading blanks, so the cursor goes
    // to 1 in "AB"; a cursor among the trailing blanks is clamped to the end.
    return {TextRules::Capitals(trimmed), std::clamp(cursor - leading, 0, int(trimmed.size()))};
}
