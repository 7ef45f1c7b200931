/*
 * Tests payer search: the filter rule that decides whether a card is listed, the fixed-width line
 * built from a card, and searches over a payer file written with PayerFile. The file tests cover
 * record numbers, a damaged tail, the follow-up list, and a missing or unopenable file. Each of
 * these tests writes cards into a temporary directory, ends the writer, then searches the same
 * path. Each search gives an outcome plus lines that carry a record number and text.
 */
#include "core/archive/ArchiveFiles.h"
#include "core/base/TextRules.h"
#include "core/payers/PayerSearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using P = TSchedaPagatore;
using PayerSearch::Filters;

namespace {

// Builds a card with only the name, town of residence and note set; every other field keeps its
// default.
P card(const QString &name, const QString &town = {}, const QString &note = {})
{
    P p;
    p.Cliente = name;
    p.ComuneRes = town;
    p.Note = note;
    return p;
}

// Filters by their place: 0 name, 1 town of residence, 9 note.
Filters filters(std::initializer_list<std::pair<int, QString>> set)
{
    Filters f;
    // A place given twice keeps the last text.
    for (const auto &[place, text] : set)
        f[place] = text;
    return f;
}

} // namespace

// Lets Filters be stored in a test-data column.
Q_DECLARE_METATYPE(Filters)

class TestPayerSearch : public QObject
{
    Q_OBJECT

private slots:
    void filterRule_data()
    {
        QTest::addColumn<Filters>("filters");
        QTest::addColumn<P>("record");
        QTest::addColumn<bool>("listed");
        const P rossi = card(QStringLiteral("Rossi Mario"), QStringLiteral("Forlì"), QStringLiteral("ha pagato"));
        QTest::newRow("no filter lists every card") << Filters() << rossi << true;
        // Case is folded for plain letters, so ROSSI finds Rossi.
        QTest::newRow("name in any case") << filters({{0, QStringLiteral("ROSSI")}}) << rossi << true;
        // Each filter that is not all blanks must occur in its own field: mario in the name and
        // forl in the town.
        QTest::newRow("name and town, both occur") << filters({{0, QStringLiteral("mario")}, {1, QStringLiteral("forl")}})
                                                   << rossi << true;
        QTest::newRow("name and town, one missing") << filters({{0, QStringLiteral("mario")}, {1, QStringLiteral("roma")}})
                                                    << rossi << false;
        // The filter is not trimmed: "Rossi " occurs in "Rossi Mario", but "Mario " does not.
        QTest::newRow("trailing blank counted and needed") << filters({{0, QStringLiteral("Rossi ")}}) << rossi << true;
        QTest::newRow("trailing blank not in the field") << filters({{0, QStringLiteral("Mario ")}}) << rossi << false;
        // A filter of blanks alone is not a condition: the town holds no blank, yet the card is
        // still listed.
        QTest::newRow("blanks only: not counted") << filters({{1, QStringLiteral("  ")}}) << rossi << true;
        // A blanks-only filter still scores where its run of blanks occurs.
        QTest::newRow("blanks only scoring for a missing word")
            << filters({{0, QStringLiteral("Verdi")}, {9, QStringLiteral(" ")}}) << rossi << true;
        // Accented capitals are not folded, so FORLÌ misses Forlì while forlì finds it.
        QTest::newRow("accented letters exact") << filters({{1, QStringLiteral("FORLÌ")}}) << rossi << false;
        QTest::newRow("accented letters as stored") << filters({{1, QStringLiteral("forlì")}}) << rossi << true;
        QTest::newRow("filter longer than the field") << filters({{1, QStringLiteral("Forlì e Cesena")}}) << rossi << false;
    }
    void filterRule()
    {
        QFETCH(Filters, filters);
        QFETCH(P, record);
        QFETCH(bool, listed);
        QCOMPARE(MatchesFilters(filters, record), listed);
    }

    void listLineColumnsAreCutAndPadded()
    {
        P p;
        p.Cliente = QStringLiteral("  Anna Maria Bianchi Rossi Verdi  ");
        p.Recapito = QStringLiteral("333 1234567");
        p.CausaleRigo1 = QStringLiteral("Affitto");
        p.Prodotti = QStringLiteral("Consulenza");
        p.Note = QStringLiteral("  saldo a fine mese ");
        // The name is trimmed and cut to 26 characters, then come Tel. and the contact padded to
        // 15, the first reason line padded to 25, Prod. and the products padded to 30, and finally
        // the trimmed note, unpadded, after two blanks.
        QCOMPARE(PayerListLine(p), QStringLiteral("Anna Maria Bianchi Rossi V  Tel. 333 1234567      Affitto          "
                                                  "          Prod. Consulenza                      saldo a fine mese"));
        // An empty card gives only the fixed columns and labels: 115 characters, with nothing
        // after the last two blanks.
        QCOMPARE(PayerListLine(P()).size(), 26 + 7 + 15 + 2 + 25 + 8 + 30 + 2);
        // Columns count characters: one beyond the basic plane takes one place and is never split.
        p.Cliente = QStringLiteral("Caf\U0001F600 ") + QString(30, u'x');
        const QString line = PayerListLine(p);
        // "Caf😀 " is 5 characters, so 21 x fill the 26: that is 27 UTF-16 units but 26 characters.
        QCOMPARE(line.left(27), QStringLiteral("Caf\U0001F600 ") + QString(21, u'x'));
        QCOMPARE(TextRules::CharacterCount(line.left(27)), 26);
        p.Cliente = QStringLiteral("\U0001F600");
        // A lone emoji is padded with 25 blanks to make 26 characters.
        QCOMPARE(PayerListLine(p).left(27), QStringLiteral("\U0001F600") + QString(25, u' '));
    }

    void searchListsWithRecordNumbers()
    {
        QTemporaryDir dir;
        // PayerFilePath is given the directory with its trailing slash.
        const QString path = PayerFilePath(dir.path() + QLatin1Char('/'));
        {
            // The braces end the writer's lifetime before Search reads the same path.
            PayerFile file(path);
            QVERIFY(file.Open());
            for (const P &p : {card(QStringLiteral("Verdi")), card(QStringLiteral("Rossi")), card(QStringLiteral("Rossi"))})
                QVERIFY(file.Append(p));
        }
        const auto found = PayerSearch::Search(path, filters({{0, QStringLiteral("rossi")}}));
        QCOMPARE(found.outcome, PayerSearch::Result::Complete);
        QCOMPARE(found.lines.size(), 2);
        // Record numbers count from 1 in file order: Verdi is 1, and the two Rossi cards are 2 and
        // 3.
        QCOMPARE(found.lines.at(0).record, qint64(2));
        QCOMPARE(found.lines.at(1).record, qint64(3));
        // Equal cards make equal lines; only the record number tells them apart.
        QCOMPARE(found.lines.at(0).text, found.lines.at(1).text);

        // A file cut inside a card is listed as far as it can be read, and said so.
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::Append));
        damaged.write(QByteArray(100, 'x'));
        damaged.close();
        const auto partial = PayerSearch::Search(path, Filters());
        QCOMPARE(partial.outcome, PayerSearch::Result::Incomplete);
        QCOMPARE(partial.lines.size(), 3);
        // The three whole cards are still listed, and the stray tail is reported by its byte
        // count.
        QCOMPARE(partial.damagedBytes, qint64(100));
    }

    // Only a follow-up flag that reads "Sì" once trimmed lists the card.
    void recontactListFromTheTickedCardsOnly()
    {
        QTemporaryDir dir;
        const QString path = PayerFilePath(dir.path() + QLatin1Char('/'));
        // Seven spellings of the flag: only "Sì" and " Sì " trim to Sì, so records 1 and 4 are
        // expected.
        const QStringList flags = {QStringLiteral("Sì"), QStringLiteral("No"), QString(), QStringLiteral(" Sì "),
                                   QStringLiteral("si"), QStringLiteral("SÌ"), QStringLiteral("S")};
        {
            PayerFile file(path);
            QVERIFY(file.Open());
            for (const QString &flag : flags) {
                P p = card(QStringLiteral("Pagatore ") + flag);
                p.Ricontatta = flag;
                p.Questioni = QStringLiteral("richiamare");
                QVERIFY(file.Append(p));
            }
        }
        const auto found = PayerSearch::SearchToRecontact(path);
        QCOMPARE(found.outcome, PayerSearch::Result::Complete);
        QCOMPARE(found.lines.size(), 2);
        QCOMPARE(found.lines.at(0).record, qint64(1));
        QCOMPARE(found.lines.at(1).record, qint64(4));
        // A follow-up line ends with two blanks and then the card's Questioni text.
        QVERIFY(found.lines.at(0).text.endsWith(QStringLiteral("  richiamare")));
        for (const QString &flag : flags) {
            P p;
            p.Ricontatta = flag;
            // IsToRecontact applies the same rule card by card: it trims, then compares exactly,
            // so si, SÌ and S do not count.
            QCOMPARE(IsToRecontact(p), flag.trimmed() == QStringLiteral("Sì"));
        }
    }

    void missingFileIsCreatedEmptyAndUnreadableOneFails()
    {
        QTemporaryDir dir;
        const QString path = PayerFilePath(dir.path() + QLatin1Char('/'));
        // A path that does not exist yet is created empty and searched as complete, with no lines.
        const auto empty = PayerSearch::Search(path, Filters());
        QCOMPARE(empty.outcome, PayerSearch::Result::Complete);
        QVERIFY(empty.lines.isEmpty());
        QVERIFY(QFile::exists(path));
        QVERIFY(QFile::remove(path));
        // A directory standing where the file should be cannot be read as one, so the search
        // reports Failed.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Pagatori.pro")));
        QCOMPARE(PayerSearch::Search(path, Filters()).outcome, PayerSearch::Result::Failed);
    }
};

QTEST_GUILESS_MAIN(TestPayerSearch)
#include "tst_payersearch.moc"
