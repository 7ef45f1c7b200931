/*
 * Checks the Windows1252 codec both ways. Decoding all 256 byte values and encoding the text again
 * gives back the same bytes. Characters outside the code page encode as '?', and canEncode reports
 * them.
 */
#include "core/base/Windows1252.h"

#include <QTest>

class TestWindows1252 : public QObject
{
    Q_OBJECT

private slots:
    void everyByteSurvivesARoundTrip();
    void foreignCharactersBecomeQuestionMarks_data();
    void foreignCharactersBecomeQuestionMarks();
};

void TestWindows1252::everyByteSurvivesARoundTrip()
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    const QString text = Windows1252::decode(all);
    // One QChar per byte: no byte is dropped or turned into a surrogate pair.
    QCOMPARE(text.size(), 256);
    // Everything decoding produces must count as encodable, or the round trip below could not
    // hold.
    QVERIFY(Windows1252::canEncode(text));
    QCOMPARE(Windows1252::encode(text), all);
    // Spot checks against the published code page.
    QCOMPARE(text.at(0x80), QChar(0x20AC));
    QCOMPARE(text.at(0x8A), QChar(0x0160));
    QCOMPARE(text.at(0x9F), QChar(0x0178));
    QCOMPARE(text.at(0xEC), QChar(0x00EC));
}

void TestWindows1252::foreignCharactersBecomeQuestionMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("greek") << QStringLiteral("a\u03A9b") << QByteArray("a?b");
    QTest::newRow("cyrillic") << QStringLiteral("\u0416\u0416") << QByteArray("??");
    // The emoji takes two UTF-16 units in QString, yet it becomes a single '?'.
    QTest::newRow("emoji is one character") << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
    QTest::newRow("euro and accents stay") << QStringLiteral("\u20AC \u00E0\u00E8\u00EC")
                                           << QByteArray("\x80 \xE0\xE8\xEC");
}

void TestWindows1252::foreignCharactersBecomeQuestionMarks()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Windows1252::encode(text), bytes);
    // Reading a '?' in the expected bytes as "could not encode" works only because no row's text
    // holds a real '?'.
    QCOMPARE(Windows1252::canEncode(text), !bytes.contains('?'));
}

QTEST_GUILESS_MAIN(TestWindows1252)
#include "tst_windows1252.moc"
