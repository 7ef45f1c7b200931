/*
 * Tests how a receipt is matched against up to six text criteria, how it becomes one fixed-width
 * list line, and how a search over an archive file reports its lines. The criteria rows are all
 * checked against one sample receipt for Rossi Mario. The list-line slot checks the column widths,
 * and checks that reading a line straight from the encoded bytes gives the same line as decoding
 * first. The search slot writes a four-record archive and checks which records are listed, in what
 * order, and how a missing or unreadable archive is reported.
 */
#include "core/receipts/ReceiptSearch.h"

#include "support/Records.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using R = TSchedaRicevuta;
using ReceiptSearch::Criteria;

namespace {

// Criteria by their place: 0 number, 1 date, 2 and 3 payer lines, 4 and 5 reason lines.
Criteria criteria(std::initializer_list<std::pair<int, QString>> set)
{
    Criteria c;
    // Each pair assigns c[place], so a later pair with the same place replaces an earlier one.
    for (const auto &[place, text] : set)
        c[place] = text;
    return c;
}

R receipt(const QString &number, const QString &date, const QString &payer, const QString &reason)
{
    // The second payer line is always the same address with an accented ì, which the criteria rows
    // about Forlì rely on.
    R r = Records::receipt(number);
    r.Data = date;
    r.Pagatore01 = payer;
    r.Pagatore02 = QStringLiteral("Via Emilia 12, Forlì");
    r.Causale01 = reason;
    return r;
}

} // namespace

Q_DECLARE_METATYPE(Criteria)

class TestReceiptSearch : public QObject
{
    Q_OBJECT

private slots:
    void criteriaRule_data()
    {
        QTest::addColumn<Criteria>("criteria");
        QTest::addColumn<bool>("listed");
        // An empty Criteria matches any receipt.
        QTest::newRow("no criteria lists every receipt") << Criteria() << true;
        QTest::newRow("a number is found inside larger ones") << criteria({{0, "1"}}) << true;
        QTest::newRow("a month fragment of the date") << criteria({{1, "/03/"}}) << true;
        QTest::newRow("a year") << criteria({{1, "2026"}}) << true;
        // Unaccented letters match regardless of case, so "ROSSI m" is found in "Rossi Mario".
        QTest::newRow("payer in any case") << criteria({{2, "ROSSI m"}}) << true;
        QTest::newRow("second payer line") << criteria({{3, "forlì"}}) << true;
        QTest::newRow("two criteria, both occur") << criteria({{2, "rossi"}, {4, "affitto"}}) << true;
        QTest::newRow("two criteria, one missing") << criteria({{2, "rossi"}, {4, "piano"}}) << false;
        // Leading blanks in a criterion are kept. " mario" is found because a blank comes before
        // Mario, while " rossi" fails because the field starts with Rossi.
        QTest::newRow("leading blank counted and needed") << criteria({{2, " mario"}}) << true;
        QTest::newRow("leading blank not in the field") << criteria({{2, " rossi"}}) << false;
        // The trailing blank is kept too, and "Affitto marzo" ends right after marzo, so this
        // fails.
        QTest::newRow("trailing blank not in the field") << criteria({{4, "marzo "}}) << false;
        // A criterion made only of blanks is ignored, so it cannot exclude the receipt.
        QTest::newRow("blanks only: not counted") << criteria({{5, "   "}}) << true;
        // Case is not folded for the accented capital, so FORLÌ does not match Forlì.
        QTest::newRow("accented capitals are not folded") << criteria({{3, "FORLÌ"}}) << false;
        // The sample's second reason line is empty, so any non-blank criterion there fails.
        QTest::newRow("an empty second reason line holds nothing") << criteria({{5, "a"}}) << false;
    }

    void criteriaRule()
    {
        QFETCH(Criteria, criteria);
        const R rossi = receipt(QStringLiteral("2110"), QStringLiteral("14/03/2026"), QStringLiteral("Rossi Mario"),
                                QStringLiteral("Affitto marzo"));
        // QTEST compares the result with the "listed" column of the current row.
        QTEST(MatchesReceiptCriteria(criteria, rossi), "listed");
    }

    void listLine()
    {
        R r = receipt(QStringLiteral("  12 "), QStringLiteral("01/03/2026"),
                      QStringLiteral("Bartolomeo Giovanni Maria Della Rovere di Montefeltro"),
                      QStringLiteral("Saldo"));
        r.Intero = QStringLiteral(" 1250,00 ");
        const QString line = ReceiptListLine(r);
        // The number is trimmed and padded into a fixed column. The 53-character payer is cut to
        // 35 characters ("...Della Rov"). The reason is padded and the total is trimmed after the
        // euro sign.
        QCOMPARE(line, QStringLiteral("Ric. n. 12             ") + QStringLiteral("  Data: 01/03/2026")
                           + QStringLiteral("  Da: Bartolomeo Giovanni Maria Della Rov")
                           + QStringLiteral("  Per: Saldo                                   ")
                           + QStringLiteral("  Totale: \u20AC 1250,00"));
        // Short and long payers alike: the reason starts in the same column.
        r.Pagatore01 = QStringLiteral("Rè");
        // Padding keeps the reason column fixed, so the two-letter accented payer puts "  Per: "
        // at the same index as the cut long payer.
        QCOMPARE(ReceiptListLine(r).indexOf(QStringLiteral("  Per: ")), line.indexOf(QStringLiteral("  Per: ")));
        // The line read from the stored bytes is the line of the decoded record.
        QCOMPARE(ReceiptSearch::ListLineOf(r.encode()), ReceiptListLine(R::decode(r.encode())));
    }

    void searchKeepsArchiveOrderAndRecordNumbers()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("2026.ric"));
        // This receipt has an empty total but still matches the payer, so it is listed.
        R blankTotal = receipt("3", "03/03/2026", "Rossi Mario", "Acconto");
        blankTotal.Intero.clear();
        QVERIFY(Records::writeArchive(path, {
                                                receipt("1", "01/03/2026", "Rossi Mario", "Affitto"),
                                                receipt("2", "02/03/2026", "Bianchi Anna", "Piano"),
                                                blankTotal,
                                                receipt("1", "01/03/2026", "Rossi Mario", "Affitto"),
                                            }));
        // Records count from 1 in file order. Record 2, Bianchi, is left out, while records 1, 3
        // and 4 are kept in that order.
        const ListScan found = ReceiptSearch::Search(path, criteria({{2, "rossi"}}));
        QCOMPARE(found.outcome, ListScan::Complete);
        QCOMPARE(found.lines.size(), 3);
        QCOMPARE(found.lines[0].record, 1);
        QCOMPARE(found.lines[1].record, 3); // blank totals are listed too
        QCOMPARE(found.lines[2].record, 4);
        // Equal lines stay apart by their records.
        QCOMPARE(found.lines[0].text, found.lines[2].text);

        // Empty criteria list all four records.
        QCOMPARE(ReceiptSearch::Search(path, {}).lines.size(), 4);

        const QString missing = dir.filePath(QStringLiteral("2030.ric"));
        // A missing archive gives a complete, empty search, and the file exists afterwards.
        QCOMPARE(ReceiptSearch::Search(missing, {}).outcome, ListScan::Complete);
        QVERIFY(QFile::exists(missing));
        const QString folder = dir.filePath(QStringLiteral("2031.ric"));
        QVERIFY(QDir().mkpath(folder));
        // A directory where the archive file should be makes the search fail instead of completing
        // empty.
        QCOMPARE(ReceiptSearch::Search(folder, {}).outcome, ListScan::Failed);
    }
};

QTEST_GUILESS_MAIN(TestReceiptSearch)
#include "tst_receiptsearch.moc"
