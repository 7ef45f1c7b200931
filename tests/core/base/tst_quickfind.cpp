/*
 * Tests QuickFind, which looks for a typed key in a list of lines and says which line to select.
 * It is given the line count, a function that returns each line, the selected row, the key and the
 * key the window remembers, and it updates that remembered key in place. The rows expect a new key
 * to be searched from the top. A key that matches the remembered one once lowered goes on after
 * the selection and wraps round to the start.
 */
#include "core/base/QuickFind.h"

#include "core/base/TextRules.h"

#include <QStringList>
#include <QTest>

class TestQuickFind : public QObject
{
    Q_OBJECT

private slots:
    // Each row: the lines, the line selected (-1 none), the last key the
    // window remembers, the key typed; then what is selected and found.
    void quickFind_data()
    {
        // One data row per case, fetched by quickFind below; outcome is a QuickFindResult value
        // stored as int.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("lastKey");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("select");
        // "Rossini Luca" also holds "rossi" once lowered, so the key has two lines to cycle
        // between: rows 0 and 2.
        const QStringList three = {QStringLiteral("ROSSI MARIO"), QStringLiteral("BIANCHI ANNA"),
                                   QStringLiteral("Rossini Luca")};
        QTest::newRow("empty list") << QStringList() << -1 << QString() << "rossi" << int(QuickFindResult::EmptyList) << -1;
        // The remembered "x" differs from "rossi", so the selection at 2 is ignored and the search
        // starts at row 0, matching "ROSSI MARIO" whatever its case.
        QTest::newRow("new key finds the first line from the top") << three << 2 << "x" << "rossi"
                                                                   << int(QuickFindResult::Found) << 0;
        // "ROSSI" lowers to the remembered "rossi", so the search resumes after row 0: row 1
        // "BIANCHI ANNA" fails and row 2 "Rossini Luca" matches.
        QTest::newRow("same key goes on to the next") << three << 0 << "rossi" << "ROSSI"
                                                      << int(QuickFindResult::Found) << 2;
        // From row 2 there is nothing below, so the search wraps to row 0.
        QTest::newRow("same key wraps round") << three << 2 << "rossi" << "rossi" << int(QuickFindResult::Found) << 0;
        // The wrap comes back to the selected row itself, which still matches, so Found repeats
        // row 1 rather than reporting NotFound.
        QTest::newRow("only occurrence found again") << three << 1 << "bianchi" << "bianchi"
                                                     << int(QuickFindResult::Found) << 1;
        QTest::newRow("no occurrence keeps the selection") << three << 1 << QString() << "verdi"
                                                           << int(QuickFindResult::NotFound) << 1;
        // With no selection, a failed search still selects row 0.
        QTest::newRow("nothing selected: the first") << three << -1 << QString() << "verdi"
                                                     << int(QuickFindResult::NotFound) << 0;
        // An empty key is not treated as matching every line; the selection stays at 1.
        QTest::newRow("empty key never finds") << three << 1 << "x" << "" << int(QuickFindResult::NotFound) << 1;
        // Only "rossini luca" holds "i l" across the blank; "rossi mario" has "i m" there.
        QTest::newRow("blank counts as typed") << three << -1 << QString() << "i l" << int(QuickFindResult::Found) << 2;
        QTest::newRow("without the blank, no line") << three << -1 << QString() << "il" << int(QuickFindResult::NotFound) << 0;
        // Row 1 is expected, not row 0: lowering must leave È as it is, so "caffÈ" matches "CAFFÈ"
        // lowered but not "Caffè".
        QTest::newRow("accented letters match exactly") << QStringList{QStringLiteral("Caffè Nero"), QStringLiteral("CAFFÈ")}
                                                        << -1 << QString() << "caffÈ" << int(QuickFindResult::Found) << 1;
    }
    void quickFind()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, selected);
        QFETCH(QString, lastKey);
        QFETCH(QString, key);
        QFETCH(int, outcome);
        QFETCH(int, select);
        // The lambda captures lines by reference and is called only for indexes below the count
        // given.
        const QuickFindResult result =
            QuickFind(int(lines.size()), [&lines](int i) { return lines.at(i); }, selected, key, &lastKey);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.select, select);
        // Every outcome but EmptyList, NotFound and an empty key included, leaves the remembered
        // key as the lowered typed key.
        if (outcome != QuickFindResult::EmptyList)
            QCOMPARE(lastKey, TextRules::LowerCase(key));
    }

    // Pressing Trova again and again visits every line holding the key, in turn.
    void repeatedFindCyclesThroughEveryOccurrence()
    {
        const QStringList lines = {QStringLiteral("a rossi"), QStringLiteral("b"), QStringLiteral("c rossi"),
                                   QStringLiteral("d rossi")};
        // Starts empty, so the first "Rossi" counts as a new key and begins from the top; later
        // calls find it remembered.
        QString lastKey;
        int selected = -1;
        QList<int> visited;
        // Four presses for three matching lines, so the fourth shows the wrap back to row 0.
        for (int i = 0; i < 4; ++i) {
            // Each result's select becomes the next call's selection, as the window would keep it.
            selected = QuickFind(4, [&lines](int n) { return lines.at(n); }, selected, QStringLiteral("Rossi"), &lastKey)
                           .select;
            visited.append(selected);
        }
        QCOMPARE(visited, (QList<int>{0, 2, 3, 0}));
    }
};

QTEST_GUILESS_MAIN(TestQuickFind)
#include "tst_quickfind.moc"
