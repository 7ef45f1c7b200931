#include "gui/kit/ListKit.h"

#include "support/GuiTestMain.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

namespace {

// The order the lists promise, written the plain way: character by
// character without regard to case, a line before the longer lines it
// begins, equal lines in the order given.
bool plainlyBefore(const QString &a, const QString &b)
{
    const int c = QStringView(a).compare(QStringView(b), Qt::CaseInsensitive);
    return c != 0 ? c < 0 : false;
}

} // namespace

class TestListKit : public QObject
{
    Q_OBJECT

private slots:
    // Sorted alphabetically whatever the case; equal lines keep their order,
    // and each line keeps the record it came from.
    void linesSortWithoutRegardToCase()
    {
        ResultLines lines;
        lines.setLines({{QStringLiteral("rossi b"), 1},
                        {QStringLiteral("Rossi a"), 2},
                        {QStringLiteral("ROSSI A"), 3},
                        {QStringLiteral("Bianchi"), 4},
                        {QStringLiteral("Rossi"), 5},
                        {QStringLiteral("Àlfa"), 6}},
                       true);
        QCOMPARE(lines.texts(), (QStringList{QStringLiteral("Bianchi"), QStringLiteral("Rossi"),
                                             QStringLiteral("Rossi a"), QStringLiteral("ROSSI A"),
                                             QStringLiteral("rossi b"), QStringLiteral("Àlfa")}));
        QCOMPARE(lines.line(2).record, qint64(2));
        QCOMPARE(lines.line(3).record, qint64(3));
        lines.setLines({{QStringLiteral("b"), 1}, {QStringLiteral("a"), 2}}, false);
        QCOMPARE(lines.texts(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    }

    // Lines sharing long beginnings (the padded names of one payer), in
    // mixed case and with accents, sort as the plain comparison orders
    // them; equal ones keep their order.
    void longListsSortAsThePlainComparison()
    {
        QRandomGenerator random(1213);
        const QStringList names = {QStringLiteral("Rossi Mario"), QStringLiteral("ROSSI MARIO"),
                                   QStringLiteral("Rossi Marìo"), QStringLiteral("Bellò Anna"),
                                   QStringLiteral("bellò anna"), QStringLiteral("Dell'Orto Zoe")};
        QList<ResultLines::Line> given;
        for (int i = 0; i < 3000; ++i) {
            const QString name = names.at(random.bounded(int(names.size()))).leftJustified(26);
            const QString rest = QStringLiteral("  Tel. %1").arg(random.bounded(40)).repeated(random.bounded(1, 3));
            given.append({name + rest, i});
        }
        QList<ResultLines::Line> expected = given;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const ResultLines::Line &a, const ResultLines::Line &b) { return plainlyBefore(a.text, b.text); });
        ResultLines lines;
        lines.setLines(given, true);
        for (int row = 0; row < expected.size(); ++row) {
            QCOMPARE(lines.line(row).text, expected.at(row).text);
            QCOMPARE(lines.line(row).record, expected.at(row).record);
        }
        lines.setLines({{QStringLiteral("b"), 1}, {QStringLiteral("a"), 2}}, false);
        QCOMPARE(lines.texts(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    }
};

QUORVANE_GUI_TEST_MAIN(TestListKit)
#include "tst_listkit.moc"
