#include "gui/kit/ListKit.h"

#include <QTest>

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
};

QTEST_MAIN(TestListKit)
#include "tst_listkit.moc"
