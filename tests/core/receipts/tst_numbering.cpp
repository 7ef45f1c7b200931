/*
 * Tests the numbering check and the stamp-duty rules against real archive files in a temporary
 * directory. Each numbering case appends one receipt per number string to a fresh archive, then
 * runs the check on the archive's path. It compares the text of each reported line and the record
 * that line points at, counting records from 1 in append order. The stamp-duty slot sets only the
 * receipt's total and asks whether the duty is due.
 */
#include "core/archive/ArchiveFiles.h"
#include "core/receipts/NumberingCheck.h"
#include "core/receipts/ReceiptRules.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

// The numbering check finds gaps and repeats as an auditor reads them; the
// stamp-duty reminder applies past 77,47 euro.
class TestNumbering : public QObject
{
    Q_OBJECT

private slots:
    void gapsAndRepeats_data()
    {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<qint64>>("opens");
        QTest::newRow("regular") << QStringList{"1", "2", "3"} << QStringList{} << QList<qint64>{};
        // The gap at 3 points at record 2, which holds the number just below it. The repeat of 4
        // points at record 3, its first occurrence, and the line counts both receipts.
        QTest::newRow("a gap and a repeat")
            << QStringList{"1", "2", "4", "4", "5"}
            << QStringList{"N. 3: mancante", "N. 4: ripetuto (2 ricevute)"} << QList<qint64>{2, 3};
        // Numbers are compared as values after trimming, so "5" and "005" count as one repeated
        // number whatever the order they were appended in. The gap at 6 points at record 3, the
        // later of the two records that hold 5.
        QTest::newRow("out of order, leading zeros and blanks")
            << QStringList{" 7", "5", "005", "8 "} << QStringList{"N. 5: ripetuto (2 ricevute)", "N. 6: mancante"}
            << QList<qint64>{2, 3};
        // Entries that are not numbers produce no line of their own. They are still scanned, since
        // scanned is compared with all four strings.
        QTest::newRow("not numbers are left out") << QStringList{"1", "A-2", "", "3"}
                                                  << QStringList{"N. 2: mancante"} << QList<qint64>{1};
        // Gaps are counted from the smallest number found, so 10 and 12 report only 11 and not 1
        // to 9.
        QTest::newRow("starts past one") << QStringList{"10", "12"} << QStringList{"N. 11: mancante"}
                                         << QList<qint64>{1};
    }

    void gapsAndRepeats()
    {
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, lines);
        QFETCH(QList<qint64>, opens);
        QTemporaryDir dir;
        const QString path = ReceiptArchivePath(dir.path() + QLatin1Char('/'), QStringLiteral("2026"));
        ReceiptArchive archive(path);
        QVERIFY(archive.Open());
        for (const QString &number : numbers) {
            TSchedaRicevuta receipt;
            receipt.NumRic = number;
            receipt.Causale01 = QStringLiteral("Affitto");
            QVERIFY(archive.Append(receipt));
        }
        archive.Close();
        const NumberingCheck::Result result = NumberingCheck::Check(path);
        QVERIFY(result.ok);
        // scanned counts every appended record, including those whose number could not be read.
        QCOMPARE(result.scanned, numbers.size());
        QStringList said;
        QList<qint64> opened;
        for (const NumberingCheck::Line &line : result.lines) {
            said.append(NumberingCheck::Describe(line));
            opened.append(line.record);
        }
        QCOMPARE(said, lines);
        QCOMPARE(opened, opens);
    }

    // A number far past the others lists no million lines.
    void aHugeGapIsCut()
    {
        QTemporaryDir dir;
        const QString path = ReceiptArchivePath(dir.path() + QLatin1Char('/'), QStringLiteral("2026"));
        ReceiptArchive archive(path);
        QVERIFY(archive.Open());
        for (const char *number : {"1", "999999999999"}) {
            TSchedaRicevuta receipt;
            receipt.NumRic = QString::fromLatin1(number);
            QVERIFY(archive.Append(receipt));
        }
        // The second argument caps the number of lines. Numbers 1 and 999999999999 leave
        // 999999999998 missing numbers, so the result is marked cut and holds exactly 100 lines.
        const NumberingCheck::Result result = NumberingCheck::Check(path, 100);
        QVERIFY(result.ok);
        QVERIFY(result.cut);
        QCOMPARE(result.lines.size(), 100);
    }

    void stampDuty_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("due");
        // The limit is strict: 77,47 is not past it, while 77,48 is. The comma is the decimal
        // separator, and "77,5" counts as 77,50.
        QTest::newRow("77,47") << "77,47" << false;
        QTest::newRow("77,48") << "77,48" << true;
        QTest::newRow("78") << "78,00" << true;
        QTest::newRow("77,5") << "77,5" << true;
        QTest::newRow("1250,50") << "1250,50" << true;
        // An empty total never makes the duty due.
        QTest::newRow("empty") << "" << false;
    }

    void stampDuty()
    {
        QFETCH(QString, total);
        QFETCH(bool, due);
        TSchedaRicevuta receipt;
        receipt.Intero = total;
        QCOMPARE(ReceiptRules::StampDutyDue(receipt), due);
        // The reminder setting is on when it is empty and off when it is "0". These two checks run
        // unchanged for every row.
        QVERIFY(ReceiptRules::StampDutyReminderOn(QString()));
        QVERIFY(!ReceiptRules::StampDutyReminderOn(QStringLiteral("0")));
    }
};

// A hand-written main with a QCoreApplication runs the one test object and returns nonzero when
// any test fails.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestNumbering test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_numbering.moc"
