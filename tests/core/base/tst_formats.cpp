/*
 * Tests Formats date parsing, date formatting and Formats::Install, with a US English default
 * locale and a fixed clock set before any test runs. ParseDate must accept day/month/year with
 * slashes, one- or two-digit parts and blanks around, and reject impossible dates, other
 * separators, missing parts and letters. FormatDate is checked before Install, so its output does
 * not depend on Install's locale.
 */
#include "core/base/Clock.h"
#include "core/base/Formats.h"

#include <QLocale>
#include <QtTest>

class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Whatever the system says, dates are read day first.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // A fixed "now" keeps any result that depends on the current date the same from run to
        // run.
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 12), QTime(9, 0)); });
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("canonical") << "05/03/2021" << QDate(2021, 3, 5);
        QTest::newRow("one-digit day and month") << "1/2/2021" << QDate(2021, 2, 1);
        QTest::newRow("blanks around") << " 1/2/2021 " << QDate(2021, 2, 1);
        QTest::newRow("two-digit year") << "1/2/21" << QDate(2021, 2, 1);
        QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
        QTest::newRow("no leap day") << "29/02/2023" << QDate();
        QTest::newRow("31 February") << "31/02/2021" << QDate();
        QTest::newRow("month 13") << "01/13/2021" << QDate();
        QTest::newRow("day 0") << "0/1/2021" << QDate();
        QTest::newRow("dashes") << "1-2-2021" << QDate();
        QTest::newRow("no year") << "1/2" << QDate();
        QTest::newRow("letters") << "uno/2/2021" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const auto parsed = Formats::ParseDate(text);
        // A rejected text gives an empty optional, which value_or turns into the invalid QDate the
        // failure rows expect.
        QCOMPARE(parsed.value_or(QDate()), date);
    }

    void formatDateIsDayFirstWithFourDigitYear()
    {
        QCOMPARE(Formats::FormatDate(QDate(2021, 2, 1)), QStringLiteral("01/02/2021"));
        // Install changes the default locale to one whose decimal point is a comma, so amounts
        // like "12,50" parse.
        Formats::Install();
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
        QCOMPARE(QLocale().toDouble(QStringLiteral("12,50")), 12.5);
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
