#pragma once

#include <QString>

// The four checks the payer card offers, as pure functions of one text each:
// a window only turns their outcome into its message.

// True when character 16 is the control letter that characters 1 to 15 call
// for (letters a-z count as their capitals). Any other length, or a character
// outside "0" to "Z" anywhere, makes the code invalid: the value tables have
// no entry for it.
bool IsValidCodiceFiscale(const QString &code);

// True for exactly 11 digits "0" to "9" whose last is the Luhn check digit of
// the first ten.
bool IsValidPartitaIva(const QString &number);
// The issuing office's code inside a VAT number: characters 8 to 10.
QString UfficioIvaCode(const QString &number);
// The office that issued a code, or empty for a code that names none.
QString UfficioIvaName(const QString &officeCode);

// What a credit card number is, judged from the digits among its first 20
// characters. Invalid only when the Luhn check fails (or there is no digit);
// a number that passes is always named, Unknown when its leading digits
// belong to no network we know.
enum class CardNetwork {
    Invalid,
    DinersClub,
    AmericanExpress,
    Jcb,
    Visa,
    MasterCard,
    Discover,
    Unknown,
};
CardNetwork CardKind(const QString &number);

// The ISO 7064 MOD 97-10 remainder of an IBAN-like text: upper-cased, its
// first "IBAN" dropped, the first four characters moved to the end, letters
// read as 10 to 35. 0 for an empty text or one left with any other character.
int IbanMod97(const QString &text);
// True when, without its blanks, the text leaves 1.
bool IsValidIban(const QString &iban);

// The text a check field keeps after an edit: trimmed and in capitals. The
// cursor stays by the same character it was by.
struct FieldEdit
{
    QString text;
    int cursor;
};
FieldEdit TrimmedCapitals(const QString &text, int cursor);
