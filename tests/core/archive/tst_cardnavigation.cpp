/*
 * Tests CardNavigation on an archive of receipt records: where each browsing step lands from a
 * given card, and how Save appends a new card and then overwrites it. It also checks that a folder
 * in place of the archive, or an overwrite past the end, fails. Record numbers start at 1, and
 * position 0 is a card not yet in the file.
 */
#include "core/archive/CardNavigation.h"
#include "core/archive/TSchedaRicevuta.h"

#include "support/Records.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using CardNavigation::Outcome;
using CardNavigation::Step;
using R = TSchedaRicevuta;

// Lets the two enums serve as QTest data columns and QFETCH values.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Step)

class TestCardNavigation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("2026.ric")); }

private slots:
    // Removes both a file and an empty folder of that name, since unreachableArchiveFails leaves a
    // folder there.
    void init()
    {
        QFile::remove(path());
        QDir(m_dir.path()).rmdir(QStringLiteral("2026.ric"));
    }

    void browse_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<Step>("step");
        QTest::addColumn<qint64>("position"); // 0: a card not in the file
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<qint64>("number");
        QTest::newRow("first") << 3 << Step::First << qint64(2) << Outcome::Load << qint64(1);
        QTest::newRow("last") << 3 << Step::Last << qint64(0) << Outcome::Load << qint64(3);
        QTest::newRow("next") << 3 << Step::Next << qint64(1) << Outcome::Load << qint64(2);
        // Moving past either end loads nothing and reports number 0.
        QTest::newRow("next at the end") << 3 << Step::Next << qint64(3) << Outcome::Nothing << qint64(0);
        QTest::newRow("next from a new card") << 3 << Step::Next << qint64(0) << Outcome::Load << qint64(1);
        QTest::newRow("previous") << 3 << Step::Previous << qint64(3) << Outcome::Load << qint64(2);
        QTest::newRow("previous at the start") << 3 << Step::Previous << qint64(1) << Outcome::Nothing << qint64(0);
        // From a new card both Next and Previous land on record 1; from a position past the end,
        // Previous lands on the last.
        QTest::newRow("previous from a new card") << 3 << Step::Previous << qint64(0) << Outcome::Load << qint64(1);
        QTest::newRow("previous past the end") << 3 << Step::Previous << qint64(9) << Outcome::Load << qint64(3);
        // An empty archive answers Empty for First, Last and Next.
        for (Step step : {Step::First, Step::Last, Step::Next})
            QTest::addRow("empty archive, step %d", int(step)) << 0 << step << qint64(0) << Outcome::Empty << qint64(0);
    }
    void browse()
    {
        QFETCH(int, count);
        QFETCH(Step, step);
        QFETCH(qint64, position);
        QFETCH(Outcome, outcome);
        QFETCH(qint64, number);
        QVERIFY(Records::writeArchive(path(), Records::receipts(count)));
        const auto result = CardNavigation::Browse<R>(path(), step, position);
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(result.number, number);
        // Receipts are numbered 1 to count, so the loaded one must carry its own number as text.
        if (outcome == Outcome::Load)
            QCOMPARE(result.record.NumRic, QString::number(number));
    }

    void saveAppendsThenOverwrites()
    {
        // Counting a missing archive is no failure: it reports Ready with no records.
        const auto count = CardNavigation::Count<R>(path());
        QCOMPARE(count.outcome, Outcome::Ready);
        QCOMPARE(count.number, qint64(0));
        QVERIFY(QFile::exists(path())); // a missing archive is created empty

        // Position 0 appends, and the new record's number comes back to serve as the position of
        // the next save.
        const auto appended = CardNavigation::Save(path(), Records::receipt(QStringLiteral("1")), 0);
        QCOMPARE(appended.outcome, Outcome::Appended);
        QCOMPARE(appended.number, qint64(1));
        R changed = Records::receipt(QStringLiteral("1"));
        changed.Pagatore01 = QStringLiteral("Anna Verdi");
        const auto overwritten = CardNavigation::Save(path(), changed, appended.number);
        QCOMPARE(overwritten.outcome, Outcome::Overwritten);
        QCOMPARE(overwritten.number, qint64(1));
        // One record only: the second save replaced the first rather than adding to it.
        QCOMPARE(Records::readArchive(path()), QList<R>{changed});
    }

    // A folder where the archive should be: every action fails, nothing is made up.
    void unreachableArchiveFails()
    {
        // A folder with the archive's name makes every open fail.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("2026.ric")));
        QCOMPARE(CardNavigation::Count<R>(path()).outcome, Outcome::Failed);
        QCOMPARE(CardNavigation::Duplicate<R>(path()).outcome, Outcome::Failed);
        QCOMPARE(CardNavigation::Browse<R>(path(), Step::First, 0).outcome, Outcome::Failed);
        const auto saved = CardNavigation::Save(path(), Records::receipt(QStringLiteral("1")), 0);
        QCOMPARE(saved.outcome, Outcome::Failed);
        QVERIFY(!saved.error.isEmpty());
    }

    // Overwriting a record that is not there is a failure, never an append.
    void overwritePastTheEndFails()
    {
        QVERIFY(Records::writeArchive(path(), Records::receipts(2)));
        // Position 5 in a two-record archive fails, and the file keeps its two records.
        QCOMPARE(CardNavigation::Save(path(), Records::receipt(QStringLiteral("5")), 5).outcome, Outcome::Failed);
        QCOMPARE(Records::readArchive(path()).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestCardNavigation)
#include "tst_cardnavigation.moc"
