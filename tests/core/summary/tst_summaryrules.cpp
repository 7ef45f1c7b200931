/*
 * Checks the summary rules against archives kept in a temporary folder. Period fields are
 * validated into a start date and an end date, or into a reason for refusal. Receipts are selected
 * from an archive by payer, reason and period. Amounts are parsed and summed into a formatted
 * total. The selection tests share one archive of eight receipts, written on first use and reused
 * after that, while the damaged-archive tests write their own files.
 */
#include "core/summary/SummaryRules.h"

#include "core/receipts/ReceiptSearch.h"
#include "support/Records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using Summary::Period;
using Summary::PeriodFields;
using R = TSchedaRicevuta;

namespace {

using Records::receipt;

// Turns the record numbers of the selected lines into strings, in the order the selection lists
// them, so they can be compared with a QStringList column; an empty selection gives an empty list.
QStringList numbersOf(const Summary::Selection &selection)
{
    QStringList numbers;
    for (const ListedLine &line : selection.lines)
        numbers.append(QString::number(line.record));
    return numbers;
}

} // namespace

// Registered so that both types can serve as QTest data columns and be fetched or compared with
// QTEST.
Q_DECLARE_METATYPE(PeriodFields)
Q_DECLARE_METATYPE(Period::Outcome)

class TestSummaryRules : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The fixture archive of the selection cases: record numbers 1 to 8.
    QString fixture()
    {
        // The file is written only when it is absent, so the first test to ask for it creates it
        // and every later call in the same run returns the same path without rewriting. The
        // records cover both ends of March, a day on either side of it, a blank amount (record 5),
        // mixed-case and accented payers, and small cent amounts for the sum.
        const QString path = m_dir.filePath(QStringLiteral("2026.ric"));
        if (!QFile::exists(path)) {
            const QList<R> receipts = {
                receipt("1", "01/03/2026", "Rossi Mario", "Affitto marzo", "100,00"),
                receipt("2", "15/03/2026", "Bianchi Anna", "Lezione di piano", "30,50"),
                receipt("3", "31/03/2026", "De Rossi Luca", "Affitto marzo", "100,00"),
                receipt("4", "01/04/2026", "Rossi Mario", "Affitto aprile", "100,00"),
                receipt("5", "10/03/2026", "Rossi Mario", "Acconto", ""),
                receipt("6", "28/02/2026", "Verdi Èlia", "Lezione di piano", "30,00"),
                receipt("7", "20/03/2026", "rossini gino", "Affitto box", "0,10"),
                receipt("8", "21/03/2026", "ÈLIA VERDI", "Saldo", "0,20"),
            };
            // Without the fixture every selection test would fail for some other reason, so the
            // run is stopped outright.
            if (!Records::writeArchive(path, receipts))
                qFatal("cannot write the fixture");
        }
        return path;
    }

private slots:
    // Each row gives the five entry fields, the outcome, and the start and end strings expected.
    // The rows show that a date is filled in once its day and month can be read, even when the
    // period is refused: for 31 April at the end, the start is 01/04/2026 and the end is
    // 31/04/2026. A month that is not a name leaves the start empty.
    void periodValidation_data()
    {
        QTest::addColumn<PeriodFields>("fields");
        QTest::addColumn<Period::Outcome>("outcome");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        auto fields = [](const char *year, const char *d1, const char *m1, const char *d2, const char *m2) {
            return PeriodFields{year, d1, m1, d2, m2};
        };
        QTest::newRow("same day") << fields("2026", "05", "Marzo", "05", "Marzo") << Period::Valid << "05/03/2026"
                                  << "05/03/2026";
        QTest::newRow("whole year") << fields("2026", "01", "Gennaio", "31", "Dicembre") << Period::Valid
                                    << "01/01/2026" << "31/12/2026";
        // Blanks around the month name and any mix of case are accepted, so ' sETTEMBRE ' becomes
        // month 09.
        QTest::newRow("months in any case") << fields("2026", "01", "  sETTEMBRE ", "02", "OTTOBRE") << Period::Valid
                                            << "01/09/2026" << "02/10/2026";
        QTest::newRow("short year") << fields("226", "01", "Marzo", "02", "Marzo") << Period::YearNotFourDigits << ""
                                    << "";
        QTest::newRow("blank year") << fields("", "01", "Marzo", "02", "Marzo") << Period::YearNotFourDigits << ""
                                    << "";
        // Four blanks pass the year-length check, so the failure moves on to the start date, whose
        // text is '01/03/' with no year after it.
        QTest::newRow("year of blanks is four characters")
            << fields("    ", "01", "Marzo", "02", "Marzo") << Period::StartNotADate << "01/03/" << "";
        QTest::newRow("no start day") << fields("2026", " ", "Marzo", "02", "Marzo") << Period::NoStartDay << "" << "";
        QTest::newRow("no start month") << fields("2026", "01", "", "02", "Marzo") << Period::NoStartMonth << ""
                                        << "";
        QTest::newRow("no end day") << fields("2026", "01", "Marzo", "", "Marzo") << Period::NoEndDay << "" << "";
        QTest::newRow("no end month") << fields("2026", "01", "Marzo", "02", "") << Period::NoEndMonth << "" << "";
        QTest::newRow("31 April at the start") << fields("2026", "31", "Aprile", "02", "Maggio")
                                               << Period::StartNotADate << "31/04/2026" << "";
        QTest::newRow("31 April at the end") << fields("2026", "01", "Aprile", "31", "Aprile") << Period::EndNotADate
                                             << "01/04/2026" << "31/04/2026";
        // 2028 is a leap year, so 29/02 is a date there; in the next row, 29/02/2026 is not.
        QTest::newRow("29 February, leap year") << fields("2028", "29", "Febbraio", "29", "Febbraio") << Period::Valid
                                                << "29/02/2028" << "29/02/2028";
        QTest::newRow("29 February, common year") << fields("2026", "01", "Febbraio", "29", "Febbraio")
                                                  << Period::EndNotADate << "01/02/2026" << "29/02/2026";
        QTest::newRow("a month with no name") << fields("2026", "01", "Marzolino", "02", "Marzo")
                                              << Period::StartNotADate << "" << "";
        // Both dates are filled in here, and only their order is refused.
        QTest::newRow("end before start") << fields("2026", "10", "Marzo", "09", "Marzo") << Period::EndBeforeStart
                                          << "10/03/2026" << "09/03/2026";
    }

    // All three results are compared, so a refused row must also produce exactly the partial dates
    // it expects.
    void periodValidation()
    {
        QFETCH(PeriodFields, fields);
        const Period period = ValidateSummaryPeriod(fields);
        QTEST(period.outcome, "outcome");
        QTEST(period.start, "start");
        QTEST(period.end, "end");
    }

    // Rows select from the fixture archive. Whole March takes records 1, 2, 3, 7 and 8. Record 5
    // falls in March but has a blank amount and is left out. Record 6 (28/02) and record 4 (01/04)
    // fall outside the period. The total is 100,00 + 30,50 + 100,00 + 0,10 + 0,20 = 230,80.
    void selection_data()
    {
        QTest::addColumn<QString>("payer");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("total");
        const QString march1 = QStringLiteral("01/03/2026");
        const QString march31 = QStringLiteral("31/03/2026");
        QTest::newRow("whole March, both ends included, blank total skipped")
            << "" << "" << march1 << march31 << QStringList{"1", "2", "3", "7", "8"} << "230,80";
        QTest::newRow("one day") << "" << "" << march1 << march1 << QStringList{"1"} << "100,00";
        // 'ross' matches inside 'Rossi Mario', 'De Rossi Luca' and 'rossini gino', so plain
        // letters compare without regard to case; the total is 100,00 + 100,00 + 0,10 = 200,10.
        QTest::newRow("payer anywhere, A-Z folded")
            << "ross" << "" << march1 << march31 << QStringList{"1", "3", "7"} << "200,10";
        // The leading blank is kept in the filter, so only 'De Rossi Luca', which has a blank
        // before Rossi, matches.
        QTest::newRow("leading blank only where a blank is")
            << " rossi" << "" << march1 << march31 << QStringList{"3"} << "100,00";
        // Both filters must match. Record 4 fails 'AFFITTO M' with 'Affitto aprile', and record 7
        // fails it with 'Affitto box'.
        QTest::newRow("payer and reason both needed")
            << "rossi" << "AFFITTO M" << "01/01/2026" << "31/12/2026" << QStringList{"1", "3"} << "200,00";
        QTest::newRow("reason alone") << "" << "piano" << "01/01/2026" << "31/12/2026" << QStringList{"2", "6"}
                                      << "60,50";
        // A lower-case è does not match the È of records 6 and 8, so accented letters are compared
        // as they are stored.
        QTest::newRow("accented capitals are not folded")
            << "èlia" << "" << "01/01/2026" << "31/12/2026" << QStringList{} << "0,00";
        QTest::newRow("accented letters as stored")
            << "Èlia" << "" << "01/01/2026" << "31/12/2026" << QStringList{"6", "8"} << "30,20";
        // A filter of blanks alone selects as if it were empty, so April's only receipt, record 4,
        // is listed.
        QTest::newRow("blanks-only filter counts for nothing")
            << "   " << "" << "01/04/2026" << "30/04/2026" << QStringList{"4"} << "100,00";
        // An empty selection still formats its zero total as 0,00.
        QTest::newRow("nothing in the period") << "" << "" << "01/06/2026" << "30/06/2026" << QStringList{}
                                               << "0,00";
    }

    // A readable archive must finish complete with no unreadable records, so each row tests only
    // the filters and the total.
    void selection()
    {
        QFETCH(QString, payer);
        QFETCH(QString, reason);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const Summary::Selection selection = SelectReceiptsForSummary(fixture(), payer, reason, start, end);
        QCOMPARE(selection.outcome, ListScan::Complete);
        QCOMPARE(selection.unreadable, 0);
        QTEST(numbersOf(selection), "records");
        QTEST(FormatSummaryTotal(selection.total), "total");
    }

    // Record numbers are one-based positions in the archive, which is why record n is compared
    // with entry n - 1 of the full read. Each listed line must be the same text that
    // ReceiptListLine gives for that receipt.
    void linesAreTheListLinesOfTheirRecords()
    {
        const Summary::Selection selection =
            SelectReceiptsForSummary(fixture(), {}, {}, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
        const QList<R> all = Records::readArchive(fixture());
        for (const ListedLine &line : selection.lines)
            QCOMPARE(line.text, ReceiptListLine(all.at(line.record - 1)));
    }

    // Each row parses its amounts and formats their sum. The rows expect exact results at any
    // size: a thousand times 0,01 gives 10,00, and 99999999,99 twice plus 0,02 gives 200000000,00.
    // Up to four decimal places are kept and a fifth is rounded half up, so 1,00005 becomes
    // 1,0001. Fewer than two decimals are padded to two.
    void totals_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");
        QTest::newRow("0,10 + 0,20") << QStringList{"0,10", "0,20"} << "0,30";
        QTest::newRow("a thousand cents") << QStringList(1000, QStringLiteral("0,01")) << "10,00";
        QTest::newRow("ten thousand times 0,10") << QStringList(10000, QStringLiteral("0,10")) << "1000,00";
        QTest::newRow("large sums stay exact") << QStringList{"99999999,99", "99999999,99", "0,02"} << "200000000,00";
        // '7,' with a trailing comma and no decimals is read as 7, so 5 + 7 formats as 12,00.
        QTest::newRow("whole euros get two decimals") << QStringList{"5", "7,"} << "12,00";
        QTest::newRow("one decimal gets a second") << QStringList{"1,5"} << "1,50";
        QTest::newRow("four decimals are kept") << QStringList{"1,2345"} << "1,2345";
        QTest::newRow("beyond four, half up") << QStringList{"1,00005"} << "1,0001";
        QTest::newRow("a leading comma") << QStringList{",5"} << "0,50";
        QTest::newRow("negative") << QStringList{"-3,50", "1,00"} << "-2,50";
        QTest::newRow("nothing") << QStringList{} << "0,00";
    }

    // Every amount in the row has to parse, and the failing text is shown if one does not. The sum
    // starts at zero, so an empty row gives 0,00.
    void totals()
    {
        QFETCH(QStringList, amounts);
        Summary::Amount sum = 0;
        for (const QString &amount : amounts) {
            const std::optional<Summary::Amount> parsed = Summary::ParseAmount(amount);
            QVERIFY2(parsed, qPrintable(amount));
            sum += *parsed;
        }
        QTEST(FormatSummaryTotal(sum), "total");
    }

    void unreadableAmounts_data()
    {
        QTest::addColumn<QString>("text");
        // Each text must be refused: a thousands point, a currency sign, letters, a lone sign, a
        // lone comma, an exponent, two commas, and a fifteen-digit whole number. The text itself
        // names the row.
        for (const char *text : {"1.000,00", "10,00 €", "abc", "-", ",", "1e3", "1,2,3", "123456789012345"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }

    void unreadableAmounts()
    {
        QFETCH(QString, text);
        QVERIFY(!Summary::ParseAmount(text));
    }

    // A damaged receipt in the middle hides none of the others, and the total
    // is that of the lines shown.
    void damagedRecordsInTheMiddle()
    {
        const QString path = m_dir.filePath(QStringLiteral("damaged.ric"));
        QVERIFY(Records::writeArchive(path, {
                                                receipt("1", "01/03/2026", "Rossi", "A", "10,00"),
                                                receipt("2", "3 marzo", "Rossi", "B", "20,00"),
                                                receipt("3", "05/03/2026", "Rossi", "C", "dieci"),
                                                receipt("4", "31/02/2026", "Rossi", "D", "1,00"),
                                                receipt("5", "06/03/2026", "Rossi", "E", "0,25"),
                                                // Outside the period its total is never read.
                                                receipt("6", "06/05/2026", "Rossi", "F", "dieci"),
                                            }));
        // Records 2 and 4 have dates that cannot be read or do not exist, and record 3 has an
        // amount that cannot be read. All three are counted as unreadable and left out, while
        // records 1 and 5 are listed and summed: 10,00 + 0,25 = 10,25. Record 6 lies in May, so it
        // is neither listed nor counted.
        const Summary::Selection selection = SelectReceiptsForSummary(
            path, QStringLiteral("rossi"), {}, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
        QCOMPARE(selection.outcome, ListScan::Complete);
        QCOMPARE(numbersOf(selection), (QStringList{"1", "5"}));
        QCOMPARE(selection.unreadable, 3);
        QCOMPARE(FormatSummaryTotal(selection.total), QStringLiteral("10,25"));
    }

    void damagedEndAndMissingArchive()
    {
        // Three archive states are checked one after another in the same temporary folder.
        const QString path = m_dir.filePath(QStringLiteral("partial.ric"));
        QVERIFY(Records::writeArchive(path, {receipt("1", "01/03/2026", "Rossi", "A", "10,00")}));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            // Appending 700 bytes of 'x' after the single record damages the end of the archive.
            file.write(QByteArray(700, 'x'));
        }
        const Summary::Selection partial =
            SelectReceiptsForSummary(path, {}, {}, QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026"));
        // The scan reports Incomplete, yet it still lists and totals the record it read before the
        // damage.
        QCOMPARE(partial.outcome, ListScan::Incomplete);
        QCOMPARE(numbersOf(partial), QStringList{"1"});
        QCOMPARE(FormatSummaryTotal(partial.total), QStringLiteral("10,00"));

        // A year without receipts leaves its empty archive behind.
        const QString missing = m_dir.filePath(QStringLiteral("2031.ric"));
        const Summary::Selection none =
            SelectReceiptsForSummary(missing, {}, {}, QStringLiteral("01/01/2031"), QStringLiteral("31/12/2031"));
        // An archive that does not exist counts as complete and empty, and the selection leaves an
        // empty file in its place.
        QCOMPARE(none.outcome, ListScan::Complete);
        QVERIFY(none.lines.isEmpty());
        QCOMPARE(FormatSummaryTotal(none.total), QStringLiteral("0,00"));
        QVERIFY(QFile::exists(missing));
        QCOMPARE(QFileInfo(missing).size(), qint64(0));

        // Something that cannot be opened as an archive is a failure, and stays as it was.
        const QString folder = m_dir.filePath(QStringLiteral("2032.ric"));
        QVERIFY(QDir().mkpath(folder));
        // A folder in place of the archive cannot be read: the outcome is Failed and the folder is
        // left as a folder.
        const Summary::Selection failed =
            SelectReceiptsForSummary(folder, {}, {}, QStringLiteral("01/01/2032"), QStringLiteral("31/12/2032"));
        QCOMPARE(failed.outcome, ListScan::Failed);
        QVERIFY(QFileInfo(folder).isDir());
    }
};

QTEST_GUILESS_MAIN(TestSummaryRules)
#include "tst_summaryrules.moc"
