/*
 * Table-driven tests of the payer checks: the fiscal code control letter, the VAT number check
 * digit and office code, the card network with its checksum, the IBAN remainder and validity, and
 * the trim-and-capitalise edit of a typed field. Each `_data` slot fills rows of input and
 * expected answer, and the slot of the same name fetches one row at a time and compares the
 * function's result. Two slots sweep whole ranges instead of rows: every position against the
 * seven punctuation marks, and every three-digit office code.
 */
#include "core/payers/PayerChecks.h"

#include <QtTest>

// Registers the enum with the meta-type system so that addColumn<CardNetwork> and QFETCH can store
// and read it in a test row.
Q_DECLARE_METATYPE(CardNetwork)

class TestPayerChecks : public QObject
{
    Q_OBJECT

private slots:
    void codiceFiscale_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << "RSSMRA85T10A562S" << true;
        // Lower case must give the same control letter as capitals, so case is folded before the
        // characters are summed.
        QTest::newRow("lower case counts as capitals") << "rssmra85t10a562s" << true;
        QTest::newRow("mixed case") << "RssMra85T10a562S" << true;
        // Only the 16th character differs from the valid row, so the sum over the first 15 is
        // unchanged and the comparison alone fails.
        QTest::newRow("wrong control letter") << "RSSMRA85T10A562T" << false;
        // A digit in the 16th place never matches, whatever its value.
        QTest::newRow("control is a digit") << "RSSMRA85T10A5620" << false;
        // Digits and letters of the same value swap freely: only the sum counts.
        QTest::newRow("letter for digit, odd position") << "RSSMRAI5T10A562S" << true;
        // F replaces the 5 at position 8, an even place: F and 5 carry the same value there, so
        // the control letter stays S.
        QTest::newRow("letter for digit, even position") << "RSSMRA8FT10A562S" << true;
        // At position 11, an odd place, A stands for 0 just as the original 0 did.
        QTest::newRow("letter for digit, odd position 11") << "RSSMRA85T1AA562S" << true;
        // 1 replaces A at position 6: A counts as 0 and 1 as 1, so the sum moves and S no longer
        // matches.
        QTest::newRow("digit for letter, other value") << "RSSMR185T10A562S" << false;
        QTest::newRow("empty") << "" << false;
        // The length must be exactly 16 characters: one fewer or one more fails.
        QTest::newRow("15 characters") << "RSSMRA85T10A562" << false;
        QTest::newRow("17 characters") << "RSSMRA85T10A562SX" << false;
        // "1" counts 0 at an odd position and "0" at an even one: a character
        // outside the tables must not pass as such a zero.
        QTest::newRow("blank at odd position") << "RSSMRA85T 0A562S" << false;
        QTest::newRow("blank at even position") << "RSSMRA85T1 A562S" << false;
        // À lies outside A to Z and must fail rather than count as some table value.
        QTest::newRow("accented letter") << QStringLiteral("RSSMRA85T10\u00C0562S") << false;
        // [ follows Z in ASCII, just as / below precedes 0: both sit just outside the accepted
        // ranges.
        QTest::newRow("bracket above Z") << "RSSMRA85T1[A562S" << false;
        // à is a lower-case letter outside a to z, so folding case must not bring it into the
        // tables.
        QTest::newRow("lower case outside a-z") << QStringLiteral("RSSMRA85T1\u00E0A562S") << false;
        QTest::newRow("slash below 0") << "RSSMRA85T/0A562S" << false;
    }
    void codiceFiscale()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QCOMPARE(IsValidCodiceFiscale(code), valid);
    }

    // The seven characters between "9" and "A" add nothing wherever they stand.
    void codiceFiscalePunctuationCountsZero()
    {
        const QString valid = QStringLiteral("RSSMRA85T10A562S");
        // Positions are 1-based here, so position % 2 picks '1' for odd places and '0' for even
        // ones, and position - 1 is the string index.
        for (int position = 1; position <= 15; ++position) {
            // The character that counts 0 at this position.
            QString zero = valid;
            zero[position - 1] = position % 2 ? u'1' : u'0';
            for (const QChar mark : QStringView(u":;<=>?@")) {
                QString marked = zero;
                marked[position - 1] = mark;
                // Any control letter the zeroed code asks for, the marked one asks for too.
                for (char16_t control = u'A'; control <= u'Z'; ++control) {
                    // Setting the 16th character in both strings together leaves only the checked
                    // character different, and trying all 26 letters compares both verdicts
                    // whichever letter the sum points to.
                    zero[15] = marked[15] = QChar(control);
                    // qPrintable(marked) puts the failing code into the test log.
                    QVERIFY2(IsValidCodiceFiscale(marked) == IsValidCodiceFiscale(zero), qPrintable(marked));
                }
            }
        }
    }

    void partitaIva_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << "00743110157" << true;
        QTest::newRow("wrong check digit") << "00743110158" << false;
        // 0 and 7 in places 1 and 2 are swapped; because alternate digits are doubled, the swap
        // changes the sum and the check digit no longer fits.
        QTest::newRow("two digits swapped") << "07043110157" << false;
        // Worked example: the 5s in places 2, 4, 6, 8 and 10 double to 10 and count 1 each, the 5s
        // in odd places add 25, for a total of 30, so the check digit is 0.
        QTest::newRow("check digit 0") << "55555555550" << true;
        // All zeros sum to 0, which is a multiple of 10, so the check passes.
        QTest::newRow("all zeros") << "00000000000" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("10 digits") << "0074311015" << false;
        QTest::newRow("12 digits") << "007431101570" << false;
        // Only the digits 0 to 9 are accepted: a letter or a blank in the last place fails.
        QTest::newRow("letter") << "0074311015A" << false;
        QTest::newRow("blank") << "0074311015 " << false;
        // Digits of another script are not "0" to "9".
        QTest::newRow("arabic-indic digit") << QStringLiteral("0074311015\u0667") << false;
    }
    void partitaIva()
    {
        QFETCH(QString, number);
        QFETCH(bool, valid);
        QCOMPARE(IsValidPartitaIva(number), valid);
    }

    void ufficioIva_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("office");
        // The office code is the 8th to 10th digits, here 001. The check digit plays no part:
        // 00000000011 sums to 2 + 1 = 3 and fails the check, yet it still names Torino.
        QTest::newRow("first") << "00000000011" << "Torino";
        // Names are compared exactly as stored, accents included.
        QTest::newRow("accented") << "00000000400" << QStringLiteral("Forl\u00EC");
        QTest::newRow("096") << "00000000960" << "Monza (Milano 2)";
        QTest::newRow("099") << "00000000990" << "Chiavari (Genova 2)";
        QTest::newRow("100") << "00000001000" << "Roma 2";
        QTest::newRow("101") << "00000001010" << "Bologna 2";
        QTest::newRow("102") << "00000001020" << "Napoli 2";
        // Codes 120 and 121 give the same names as 101 and 102.
        QTest::newRow("120 as 101") << "00000001206" << "Bologna 2";
        QTest::newRow("121 as 102") << "00000001214" << "Napoli 2";
        // A code outside the table gives an empty name, not an error.
        QTest::newRow("000") << "00000000000" << "";
        QTest::newRow("103") << "00000001032" << "";
        QTest::newRow("119") << "00000001190" << "";
        QTest::newRow("122") << "00000001220" << "";
        QTest::newRow("999") << "00000009990" << "";
    }
    void ufficioIva()
    {
        QFETCH(QString, number);
        QFETCH(QString, office);
        // UfficioIvaCode cuts the three digits out of the number and UfficioIvaName looks them up.
        QCOMPARE(UfficioIvaName(UfficioIvaCode(number)), office);
    }

    // Exactly 001 to 102, 120 and 121 name an office.
    void ufficioIvaCodesInTable()
    {
        for (int code = 0; code <= 999; ++code) {
            // Zero-padded to three digits, so 7 becomes 007.
            const QString text = QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
            const bool listed = (code >= 1 && code <= 102) || code == 120 || code == 121;
            // isEmpty() != listed: a listed code must give a name, and an unlisted one must give
            // none.
            QVERIFY2(UfficioIvaName(text).isEmpty() != listed, qPrintable(text));
        }
        // Only text of exactly three digits is looked up: shorter, longer, lettered or blank-led
        // text gives an empty name.
        for (const char *odd : {"", "1", "01", "0001", "abc", " 01"})
            QCOMPARE(UfficioIvaName(QLatin1String(odd)), QString());
    }

    void cardKind_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<CardNetwork>("network");
        // A number that passes the checksum gets the network of its leading digits. A failing
        // checksum gives Invalid whatever the prefix, and a passing one with no known prefix gives
        // Unknown.
        QTest::newRow("Visa") << "4111111111111111" << CardNetwork::Visa;
        QTest::newRow("Visa, check digit changed") << "4111111111111112" << CardNetwork::Invalid;
        // Two digits are enough: 4 doubled is 8, plus 2 makes 10, so 42 passes and reads as Visa.
        QTest::newRow("two digits 42") << "42" << CardNetwork::Visa;
        QTest::newRow("American Express") << "378282246310005" << CardNetwork::AmericanExpress;
        QTest::newRow("34 American Express") << "34" << CardNetwork::AmericanExpress;
        QTest::newRow("Diners") << "30569309025904" << CardNetwork::DinersClub;
        QTest::newRow("JCB") << "3530111333300000" << CardNetwork::Jcb;
        QTest::newRow("MasterCard 5") << "5555555555554444" << CardNetwork::MasterCard;
        QTest::newRow("MasterCard 2221") << "2221000000000009" << CardNetwork::MasterCard;
        QTest::newRow("MasterCard 2720") << "2720990000000007" << CardNetwork::MasterCard;
        // Five digits suffice to read the prefix 2221, and 22210 passes the checksum: 0 + 2 + 2 +
        // 4 + 2 = 10.
        QTest::newRow("MasterCard 2221, five digits") << "22210" << CardNetwork::MasterCard;
        // Both ends of 2221 to 2720 are inside the range: one below or one above gives Unknown.
        QTest::newRow("2220 below the series") << "2220999999999991" << CardNetwork::Unknown;
        QTest::newRow("2721 above the series") << "2721000000000004" << CardNetwork::Unknown;
        QTest::newRow("2000") << "2000000000000006" << CardNetwork::Unknown;
        QTest::newRow("Discover") << "6011111111111117" << CardNetwork::Discover;
        // Of the numbers starting with 3, only the prefixes in the rows above name a network; 32
        // and 39 do not.
        QTest::newRow("32") << "3200000000000002" << CardNetwork::Unknown;
        QTest::newRow("39") << "3900000000000005" << CardNetwork::Unknown;
        QTest::newRow("1") << "1234567890123452" << CardNetwork::Unknown;
        QTest::newRow("7") << "7000000000000005" << CardNetwork::Unknown;
        QTest::newRow("8") << "83" << CardNetwork::Unknown;
        QTest::newRow("9") << "992" << CardNetwork::Unknown;
        // Zeros sum to 0, so the checksum passes and the answer is Unknown, not Invalid.
        QTest::newRow("0") << "00000" << CardNetwork::Unknown;
        QTest::newRow("single 0") << "0" << CardNetwork::Unknown;
        // A lone 3 sums to 3 and fails, while a lone 0 sums to 0 and passes.
        QTest::newRow("single 3") << "3" << CardNetwork::Invalid;
        QTest::newRow("empty") << "" << CardNetwork::Invalid;
        // With no digit at all there is nothing to check, and the answer is Invalid, as for empty
        // text.
        QTest::newRow("no digit") << "abc-" << CardNetwork::Invalid;
        // Blanks and hyphens are skipped, not rejected.
        QTest::newRow("Visa with blanks") << "4111 1111 1111 1111" << CardNetwork::Visa;
        QTest::newRow("Visa with hyphens") << "4111-1111-1111-1111" << CardNetwork::Visa;
        // The network is told from the digits the check read.
        QTest::newRow("Diners after a blank") << "3 0569309025904" << CardNetwork::DinersClub;
        QTest::newRow("20 digits") << "41111111111111111115" << CardNetwork::Visa;
        QTest::newRow("20 digits, wrong") << "41111111111111111113" << CardNetwork::Invalid;
        // Only the first 20 characters are read: the trailing 3 falls outside them, and the 20
        // digits before it pass as in the row above.
        QTest::newRow("21st digit ignored") << "411111111111111111153" << CardNetwork::Visa;
        // The blanks use up characters: the digits past the 20th are not read.
        QTest::newRow("past 20 characters") << "4111 1111 1111 1111 1234" << CardNetwork::Visa;
        // A non-ASCII digit is skipped, leaving 42, which passes.
        QTest::newRow("non-ASCII digit dropped") << QStringLiteral("42\u0663") << CardNetwork::Visa;
    }
    void cardKind()
    {
        QFETCH(QString, number);
        QFETCH(CardNetwork, network);
        QCOMPARE(CardKind(number), network);
    }

    void ibanMod97_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("remainder");
        // IbanMod97 gives the mod-97 remainder of the text with its first four characters moved to
        // the end and letters read as numbers. A remainder of 1 means the check digits fit.
        QTest::newRow("valid") << "IT60X0542811101000000123456" << 1;
        // With check digits 00 the remainder is 98 minus the right ones.
        QTest::newRow("check digits 00") << "IT00X0542811101000000123456" << 38;
        QTest::newRow("lower case") << "it60x0542811101000000123456" << 1;
        // A leading IBAN is stripped before the characters are rearranged.
        QTest::newRow("IBAN prefix dropped") << "IBANIT60X0542811101000000123456" << 1;
        QTest::newRow("only the first IBAN dropped") << "IBANIT60X0542811101000000123456IBAN" << 56;
        QTest::newRow("other country") << "GB82WEST12345698765432" << 1;
        // Empty text, and any character other than A to Z, a to z or 0 to 9, gives 0, which can
        // never be taken for the valid remainder 1.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("hyphen") << "IT60-0542811101000000123456" << 0;
        QTest::newRow("blank") << "IT60X054281110 000000123456" << 0;
        QTest::newRow("accented letter") << QStringLiteral("IT60\u00C80542811101000000123456") << 0;
        // Moved or not, the two digits read as 12, and 12 mod 97 is 12.
        QTest::newRow("short") << "12" << 12;
    }
    void ibanMod97()
    {
        QFETCH(QString, text);
        QFETCH(int, remainder);
        QCOMPARE(IbanMod97(text), remainder);
    }

    void iban_data()
    {
        QTest::addColumn<QString>("iban");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << "IT60X0542811101000000123456" << true;
        QTest::newRow("lower case") << "it60x0542811101000000123456" << true;
        // An adjacent swap of 0 and 1 moves the remainder off 1.
        QTest::newRow("adjacent swapped") << "IT60X0542811110000000123456" << false;
        // IsValidIban drops blanks before taking the remainder, even though IbanMod97 alone gives
        // 0 for an inner blank.
        QTest::newRow("blanks between groups") << "IT60 X054 2811 1010 0000 0123 456" << true;
        // Other separators are not dropped, and they make the IBAN invalid.
        QTest::newRow("hyphen") << "IT60-X05428111010000001234" << false;
        QTest::newRow("full stop") << "IT60.X05428111010000001234" << false;
        QTest::newRow("empty") << "" << false;
    }
    void iban()
    {
        QFETCH(QString, iban);
        QFETCH(bool, valid);
        QCOMPARE(IsValidIban(iban), valid);
    }

    void trimmedCapitals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("keptCursor");
        // TrimmedCapitals strips blanks from both ends, capitalises a to z, and moves the cursor
        // back by the blanks removed before it, so it stays after the same typed character.
        QTest::newRow("typed at end") << "ab" << 2 << "AB" << 2;
        QTest::newRow("typed in the middle") << "ABxCD" << 3 << "ABXCD" << 3;
        // Two leading blanks are removed, so cursor 4 becomes 2.
        QTest::newRow("leading blanks") << "  ab" << 4 << "AB" << 2;
        // A cursor inside the removed blanks stops at 0 rather than at 1 - 2 = -1.
        QTest::newRow("cursor in leading blanks") << "  ab" << 1 << "AB" << 0;
        // A cursor past the new end is clamped to the length: 3 becomes 2.
        QTest::newRow("trailing blank") << "ab " << 3 << "AB" << 2;
        QTest::newRow("inner blank stays") << "a b" << 2 << "A B" << 2;
        // Only a to z are capitalised; à keeps its case.
        QTest::newRow("accents keep their case") << QStringLiteral("\u00E0b") << 2 << QStringLiteral("\u00E0B")
                                                 << 2;
        QTest::newRow("only blanks") << "   " << 3 << "" << 0;
    }
    void trimmedCapitals()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, kept);
        QFETCH(int, keptCursor);
        const FieldEdit edit = TrimmedCapitals(text, cursor);
        QCOMPARE(edit.text, kept);
        QCOMPARE(edit.cursor, keptCursor);
    }
};

// Runs the slots under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestPayerChecks)
#include "tst_payerchecks.moc"
