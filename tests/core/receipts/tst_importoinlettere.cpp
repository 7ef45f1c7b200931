/*
 * Data-driven Qt tests for three receipt helpers: spelling an amount, held in ten-thousandths of a
 * euro, as upper-case Italian words; spelling a number below a thousand in lower case; and
 * proposing the next receipt number from a numbering start and a record count. Each _data slot
 * fills a table of named rows. Its partner slot fetches one row at a time and compares the call's
 * result with the expected column, so a failure is reported under the row's name.
 */
#include "core/receipts/ImportoInLettere.h"
#include "core/receipts/ReceiptRules.h"

#include <QTest>

#include <limits>

class TestImportoInLettere : public QObject
{
    Q_OBJECT

private slots:
    void words_data();
    void words();
    void terzina_data();
    void terzina();
    void proposedNumber_data();
    void proposedNumber();
};

// Amounts are in ten-thousandths of a euro.
void TestImportoInLettere::words_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("words");

    // Turns whole euros into the ten-thousandths unit, so euros(5) is 50000. In qint64 even
    // euros(999999999999), about 1e16, stays far below the type's limit of about 9.2e18.
    const auto euros = [](qint64 e) { return e * 10000; };
    // The later rows pin the rounding edges. 150 is 1.5 cents and 250 is 2.5 cents, and both
    // expect DUE, which is half to even. 999950 rounds to 100 cents yet still reads NOVANTANOVE
    // euros.
    const struct
    {
        const char *name;
        qint64 amount;
        const char *words;
    } cases[] = {
        {"0", 0, "ZERO"},
        {"1", euros(1), "UNO"},
        {"11", euros(11), "UNDICI"},
        {"21", euros(21), "VENTUNO"},
        {"23", euros(23), "VENTITRE"},
        {"28", euros(28), "VENTIOTTO"},
        {"80", euros(80), "OTTANTA"},
        {"101", euros(101), "CENTOUNO"},
        {"108", euros(108), "CENTOOTTO"},
        {"121", euros(121), "CENTOVENTUNO"},
        {"180", euros(180), "CENTOOTTANTA"},
        {"1000", euros(1000), "MILLE"},
        {"1001", euros(1001), "MILLEUNO"},
        {"1100", euros(1100), "MILLECENTO"},
        {"2021", euros(2021), "DUEMILAVENTUNO"},
        {"21000", euros(21000), "VENTUNOMILA"},
        {"101000", euros(101000), "CENTOUNOMILA"},
        {"1000000", euros(1000000), "UNMILIONE"},
        {"1001000", euros(1001000), "UNMILIONEMILLE"},
        {"2000000", euros(2000000), "DUEMILIONI"},
        {"99999999", euros(99999999),
         "NOVANTANOVEMILIONINOVECENTONOVANTANOVEMILANOVECENTONOVANTANOVE"},
        {"1000000000", euros(1000000000), "UNMILIARDO"},
        {"1234567,89", 12345678900,
         "UNMILIONEDUECENTOTRENTAQUATTROMILACINQUECENTOSESSANTASETTE E OTTANTANOVE CENTESIMI"},
        {"0,50", 5000, "ZERO E CINQUANTA CENTESIMI"},
        {"0,01", 100, "ZERO E UNO CENTESIMI"},
        {"-5", euros(-5), "- CINQUE"},
        // Beyond the worked results.
        {"-0,50", -5000, "- ZERO E CINQUANTA CENTESIMI"},
        {"13", euros(13), "TREDICI"},
        {"33", euros(33), "TRENTATRE"},
        {"70", euros(70), "SETTANTA"},
        {"999", euros(999), "NOVECENTONOVANTANOVE"},
        {"1000001", euros(1000001), "UNMILIONEUNO"},
        {"2001001", euros(2001001), "DUEMILIONIMILLEUNO"},
        {"999999999999", euros(999999999999),
         "NOVECENTONOVANTANOVEMILIARDINOVECENTONOVANTANOVEMILIONI"
         "NOVECENTONOVANTANOVEMILANOVECENTONOVANTANOVE"},
        {"21000000000", euros(21000000000), "VENTUNOMILIARDI"},
        // Cents round half to even.
        {"half a cent rounds down to even", 50, "ZERO"},
        {"one and a half cents round up to even", 150, "ZERO E DUE CENTESIMI"},
        {"2.5 cents round down to even", 250, "ZERO E DUE CENTESIMI"},
        {"just above half rounds up", 51, "ZERO E UNO CENTESIMI"},
        {"just below half rounds down", 149, "ZERO E UNO CENTESIMI"},
        {"99.995 does not carry into the euros", 999950,
         "NOVANTANOVE E CENTO CENTESIMI"},
        // Groups above the fourth are dropped, leaving no words at all.
        {"one million millions", euros(1000000000000), ""},
        {"one million millions and one", euros(1000000000001), "UNO"},
        {"most negative amount", std::numeric_limits<qint64>::min(),
         "- TRECENTOTRENTASETTEMILIARDIDUECENTOTREMILIONISEICENTOOTTANTACINQUEMILA"
         "QUATTROCENTOSETTANTASETTE E CINQUANTAOTTO CENTESIMI"},
    };
    // fromLatin1 is enough here, since every expected string in the table is plain ASCII.
    for (const auto &c : cases)
        QTest::newRow(c.name) << c.amount << QString::fromLatin1(c.words);
}

// The whole string is compared, so the blanks around E, before CENTESIMI and after the minus sign
// must match exactly.
void TestImportoInLettere::words()
{
    QFETCH(qint64, amount);
    QFETCH(QString, words);
    QCOMPARE(ImportoInLettere(amount), words);
}

// Zero maps to an empty QString rather than a word, unlike the full amount, which reads ZERO.
// These words are lower case, while the amount's words are upper case.
void TestImportoInLettere::terzina_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("words");

    QTest::newRow("0") << 0 << QString();
    QTest::newRow("3") << 3 << QStringLiteral("tre");
    QTest::newRow("10") << 10 << QStringLiteral("dieci");
    QTest::newRow("19") << 19 << QStringLiteral("diciannove");
    QTest::newRow("91") << 91 << QStringLiteral("novantuno");
    QTest::newRow("100") << 100 << QStringLiteral("cento");
    QTest::newRow("111") << 111 << QStringLiteral("centoundici");
    QTest::newRow("918") << 918 << QStringLiteral("novecentodiciotto");
}

void TestImportoInLettere::terzina()
{
    QFETCH(int, n);
    QFETCH(QString, words);
    QCOMPARE(TerzinaInLettere(n), words);
}

// The number New proposes from the numbering start and the archive's count.
void TestImportoInLettere::proposedNumber_data()
{
    // The rows around max accept start plus count when the sum equals max, and refuse it as soon
    // as the sum would exceed max.
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    QTest::addColumn<QString>("start");
    QTest::addColumn<qint64>("count");
    // An empty optional is the expected result when no number can be proposed.
    QTest::addColumn<std::optional<qint64>>("proposed");
    // With no start the proposal is count + 1, as if numbering began at 1; here 4 gives 5. With a
    // start it is start + count, and the blanks are ignored, so " 100 " and 2 give 102.
    QTest::newRow("empty start") << QString() << qint64(4) << std::optional<qint64>(5);
    QTest::newRow("blanks around") << QStringLiteral(" 100 ") << qint64(2) << std::optional<qint64>(102);
    QTest::newRow("not a number") << QStringLiteral("cento") << qint64(0) << std::optional<qint64>();
    // Twenty digits cannot fit in qint64, whose largest value has nineteen digits, so no number is
    // proposed.
    QTest::newRow("20 digits") << QStringLiteral("99999999999999999999") << qint64(0) << std::optional<qint64>();
    QTest::newRow("largest, empty archive") << QString::number(max) << qint64(0) << std::optional<qint64>(max);
    QTest::newRow("one short of overflow") << QString::number(max - 3) << qint64(3) << std::optional<qint64>(max);
    QTest::newRow("overflow by one") << QString::number(max) << qint64(1) << std::optional<qint64>();
    // max - 10 + 1000 would pass the limit, so the result is empty instead of a wrapped-around
    // number.
    QTest::newRow("overflow by a count") << QString::number(max - 10) << qint64(1000) << std::optional<qint64>();
}

void TestImportoInLettere::proposedNumber()
{
    QFETCH(QString, start);
    QFETCH(qint64, count);
    QFETCH(std::optional<qint64>, proposed);
    QCOMPARE(ReceiptRules::ProposedNumber(start, count), proposed);
}

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestImportoInLettere)
#include "tst_importoinlettere.moc"
