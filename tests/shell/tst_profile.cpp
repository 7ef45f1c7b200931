/*
 * Tests a profile-file reader and writer through its Read and Write calls alone, comparing the
 * exact bytes left on disk. Every test uses one file in a temporary folder, and init deletes that
 * file before each test, so no test sees another's leftovers. put lays down a starting file byte
 * for byte, and contents reads the result back, giving empty bytes when the file cannot be opened.
 */
#include "shell/Profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestProfile : public QObject
{
    Q_OBJECT

private:
    // Made once with the test object and shared by every test; each test only ever touches names
    // inside it.
    QTemporaryDir m_dir;
    QString path(const QString &name = QStringLiteral("Quorvane.ini")) const { return m_dir.filePath(name); }

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void put(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // A failed open fails the test but returns only from put, so the caller's next check still
        // runs.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private slots:
    void init()
    {
        // Fails quietly when the file is already absent.
        QFile::remove(path());
    }

    void missingFileReadsEmpty()
    {
        // A Read on a missing file returns an empty string and must not create the file.
        QCOMPARE(Profile(path()).Read(QStringLiteral("Ricevente"), QStringLiteral("Rigo 1")), QString());
        QVERIFY(!QFile::exists(path()));
    }

    void firstWriteCreatesSectionWithCrLfLines()
    {
        const Profile ini(path());
        QVERIFY(ini.Write(QStringLiteral("Numerazione Ricevute"), QStringLiteral("Inizio"), QStringLiteral(" 100 ")));
        QVERIFY(ini.Write(QStringLiteral("Ricevente"), QStringLiteral("Rigo 1"), QStringLiteral("\tMario Rossi  ")));
        QVERIFY(ini.Write(QStringLiteral("numerazione ricevute"), QStringLiteral("INIZIO"), QStringLiteral("7")));
        QCOMPARE(contents(path()),
                 QByteArray("[Numerazione Ricevute]\r\nInizio=7\r\n[Ricevente]\r\nRigo 1=Mario Rossi\r\n"));
        QCOMPARE(ini.Read(QStringLiteral("RICEVENTE"), QStringLiteral("rigo 1")), QStringLiteral("Mario Rossi"));
    }

    void newKeyJoinsItsSection()
    {
        put(path(), "[Ricevente]\r\nRigo 1=A\r\n\r\n[Altro]\r\nx=1\r\n");
        QVERIFY(Profile(path()).Write(QStringLiteral("Ricevente"), QStringLiteral("Rigo 2"), QStringLiteral("B")));
        // The new key lands after the section's last key, ahead of the blank line that separates
        // it from [Altro].
        QCOMPARE(contents(path()), QByteArray("[Ricevente]\r\nRigo 1=A\r\nRigo 2=B\r\n\r\n[Altro]\r\nx=1\r\n"));
    }

    void replacementLeavesEveryOtherLineAsItWas()
    {
        const QByteArray before = "; note\r\n[Ricevente]\r\nrigo 1 = vecchio\r\nRigo 2=\"  tra virgolette  \"\r\n"
                                  "[Numerazione Ricevute]\r\nInizio=5\r\nignota=x\r\n";
        put(path(), before);
        // Only the matched line changes: it becomes name=value with the stored key spelling, the
        // spaces around '=' dropped, and the comment, quoted value and unknown key kept byte for
        // byte.
        QVERIFY(Profile(path()).Write(QStringLiteral("RICEVENTE"), QStringLiteral("Rigo 1"), QStringLiteral("nuovo")));
        QByteArray expected = before;
        expected.replace("rigo 1 = vecchio", "rigo 1=nuovo");
        QCOMPARE(contents(path()), expected);
    }

    void quotesAreDroppedOnlyWhenTheyMatch_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("read");
        QTest::newRow("double") << QByteArray("\"Rossi & C.\"") << QStringLiteral("Rossi & C.");
        QTest::newRow("single") << QByteArray("'Rossi'") << QStringLiteral("Rossi");
        QTest::newRow("blanks kept inside") << QByteArray("\" a \"") << QStringLiteral(" a ");
        QTest::newRow("mismatched") << QByteArray("\"Rossi'") << QStringLiteral("\"Rossi'");
        QTest::newRow("one quote") << QByteArray("\"") << QStringLiteral("\"");
        QTest::newRow("inner quote") << QByteArray("Bar \"Sport\"") << QStringLiteral("Bar \"Sport\"");
        // Stored bytes are decoded as Windows-1252, as the expected text shows.
        QTest::newRow("code page") << QByteArray("Citt\xE0 \x80") << QStringLiteral("Città €");
        // Only the first '=' splits key from value.
        QTest::newRow("equals in value") << QByteArray("a=b") << QStringLiteral("a=b");
    }
    void quotesAreDroppedOnlyWhenTheyMatch()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, read);
        put(path(), "[Ricevente]\r\nRigo 3=" + stored + "\r\n");
        QCOMPARE(Profile(path()).Read(QStringLiteral("Ricevente"), QStringLiteral("Rigo 3")), read);
    }

    void valuesAreWrittenInWindows1252()
    {
        QVERIFY(Profile(path()).Write(QStringLiteral("Ricevente"), QStringLiteral("Rigo 4"), QStringLiteral("Società € ✓")));
        // A character the code page lacks, here the check mark, is written as '?'.
        QCOMPARE(contents(path()), QByteArray("[Ricevente]\r\nRigo 4=Societ\xE0 \x80 ?\r\n"));
    }

    void keyOfAnotherSectionIsNotSeen()
    {
        put(path(), "[Altro]\r\nInizio=9\r\n[Numerazione Ricevute]\r\n");
        // Inizio exists only under [Altro], and the wanted section is empty, so the read finds
        // nothing.
        QCOMPARE(Profile(path()).Read(QStringLiteral("Numerazione Ricevute"), QStringLiteral("Inizio")), QString());
    }

    void failedWriteNamesTheFileAndKeepsTheOldOne()
    {
        // A folder standing where the temporary file's folder should be stops
        // even root: the settings path lies below a regular file.
        const QString blocker = path(QStringLiteral("blocker"));
        // A regular file in the folder's place makes the settings path impossible to create.
        put(blocker, "x");
        QString error;
        QVERIFY(!Profile(blocker + QStringLiteral("/Quorvane.ini"))
                     .Write(QStringLiteral("Ricevente"), QStringLiteral("Rigo 1"), QStringLiteral("x"), &error));
        // The error text must name the file that could not be written.
        QVERIFY2(error.contains(QStringLiteral("Quorvane.ini")), qPrintable(error));

        // A folder in place of the file: the write fails and the folder stays.
        const QString folder = path(QStringLiteral("Cartella.ini"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!Profile(folder).Write(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"), &error));
        // The failed write must not replace or remove the folder.
        QVERIFY(QFileInfo(folder).isDir());
    }

    void rewriteLeavesNoTemporaryFileBehind()
    {
        QVERIFY(Profile(path()).Write(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")));
        QVERIFY(Profile(path()).Write(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("d")));
        // The pattern catches any name starting with Quorvane.ini, so a leftover file named after
        // it would show up here.
        const QStringList files = QDir(m_dir.path()).entryList({QStringLiteral("Quorvane.ini*")}, QDir::Files);
        QCOMPARE(files, QStringList{QStringLiteral("Quorvane.ini")});
    }
};

// Runs the tests under a QCoreApplication, with no windows needed.
QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
