/*
 * Tests the password storage: fixed scramble results and their inverse, the 16-bit key arithmetic,
 * and refusal of oversized or non-hex files. It also covers how typed passwords are matched at
 * login, each outcome of a change, and that a change keeps the other lines of the file. Each test
 * function works on unins000.dll in one temporary folder, removed before it runs.
 */
#include "core/access/Crypt.h"
#include "core/access/PasswordRules.h"
#include "core/base/Profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using PasswordRules::Change;
using PasswordRules::Login;

// Evaluated by the compiler, where an overflowing int product is an error
// instead of a silent wrap.
static_assert(Crypt::NextKey(0xFFFF, 0) == quint16((0xFFFFull * 47093 + 30881) % 65536));
// The scrambled byte joins the key before the product: 9046 + 0xFF = 9301, then times 47093 plus
// 30881, reduced mod 65536.
static_assert(Crypt::NextKey(9046, 0xFF) == quint16(((9046ull + 0xFF) * 47093 + 30881) % 65536));

class TestPassword : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file;

    // Stores a password as a change would, normalized then scrambled, into a fresh file; a failing
    // QVERIFY here ends only this helper, recording the failure.
    void store(const QString &plain)
    {
        QFile::remove(m_file);
        QVERIFY(Profile(m_file).Write(PasswordRules::kSection, PasswordRules::kKey,
                                      Crypt::ScramblePassword(PasswordRules::Normalized(plain))));
    }
    // Writes the bytes as given, bypassing Profile, to lay out damaged or hand-made files.
    void storeRaw(const QByteArray &bytes)
    {
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private slots:
    void init()
    {
        m_file = m_dir.filePath(QStringLiteral("unins000.dll"));
        QFile::remove(m_file);
    }

    void scrambleKnownVectors_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("stored");
        // Each character becomes two hex digits: one letter gives two, the 14 letters give 28, and
        // the accented letter also gives two, so it is a single byte.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("one character") << QStringLiteral("A") << QStringLiteral("62");
        QTest::newRow("first access") << QStringLiteral("QUADRIFOGLIATO") << QStringLiteral("72FA51B396942104FD3A5A5CDEB1");
        QTest::newRow("accented") << QStringLiteral("àbc") << QStringLiteral("C38110");
    }
    void scrambleKnownVectors()
    {
        QFETCH(QString, plain);
        QFETCH(QString, stored);
        QCOMPARE(Crypt::ScramblePassword(plain), stored);
        QCOMPARE(Crypt::UnscramblePassword(stored), std::optional<QString>(plain));
        // Lower-case hex digits read back the same.
        QCOMPARE(Crypt::UnscramblePassword(stored.toLower()), std::optional<QString>(plain));
    }

    void keyUpdateIsModulo65536_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("scrambled");
        QTest::newRow("start key") << 9046 << 0x72;
        QTest::newRow("product above 2^31") << 0xB000 << 0x10;
        QTest::newRow("largest key") << 0xFFFF << 0;
        // The sum wraps before the product: 0xFF01 + 0xFF = 0x10000 gives 0, and 0xFFFF + 0xFF =
        // 0x100FE gives 0xFE.
        QTest::newRow("sum wraps to zero") << 0xFF01 << 0xFF;
        QTest::newRow("sum wraps past zero") << 0xFFFF << 0xFF;
    }
    void keyUpdateIsModulo65536()
    {
        QFETCH(int, key);
        QFETCH(int, scrambled);
        // Computed in 64 bits with the sum reduced first, so the reference value itself never
        // overflows.
        const quint64 expected = ((quint64(key) + quint64(scrambled)) % 65536 * 47093 + 30881) % 65536;
        QCOMPARE(quint64(Crypt::NextKey(quint16(key), quint8(scrambled))), expected);
    }

    void damagedFileOfAnySizeIsRefused_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("64 KiB + 1") << Profile::kMaxFileSize + 1;
        QTest::newRow("2 GiB") << (qint64(2) << 30);
    }
    void damagedFileOfAnySizeIsRefused()
    {
        QFETCH(qint64, size);
        {
            // The first-access password, then zeros: sparse, it costs no disk.
            QFile file(m_file);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The valid first-access value comes first, so only the size can make the file be
            // refused.
            file.write("[Accesso]\r\nValore=72FA51B396942104FD3A5A5CDEB1\r\n");
            if (!file.resize(size))
                QSKIP("no room for a sparse file");
        }
        QCOMPARE(PasswordRules::CheckLogin(m_file, QStringLiteral("quadrifogliato")), Login::ReadError);
        QCOMPARE(PasswordRules::ChangePassword(m_file, QStringLiteral("quadrifogliato"), QStringLiteral("y"),
                                               QStringLiteral("y")),
                 Change::Failed);
        // The refused change leaves the file untouched, at its full size.
        QCOMPARE(QFileInfo(m_file).size(), size);
        QFile::remove(m_file);
    }

    void everyByteRoundTrips()
    {
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QString plain;
        // U+0080 to U+009F become 'A' because in Windows-1252 those bytes stand for other
        // characters; the euro sign makes the 256th character.
        for (int i = 0; i < 255; ++i)
            plain += QChar(char16_t(i < 0x80 || i >= 0xA0 ? i : 0x41));
        plain += QStringLiteral("\u20AC");
        QCOMPARE(Crypt::UnscramblePassword(Crypt::ScramblePassword(plain)), std::optional<QString>(plain));
    }

    void unscrambleIgnoresLoneDigitAndRefusesNonHex()
    {
        // An odd last digit is ignored, while a non-hex digit or a blank refuses the whole text.
        QCOMPARE(Crypt::UnscramblePassword(QStringLiteral("627")), std::optional<QString>(QStringLiteral("A")));
        QCOMPARE(Crypt::UnscramblePassword(QStringLiteral("6G")), std::nullopt);
        QCOMPARE(Crypt::UnscramblePassword(QStringLiteral("62 1")), std::nullopt);
    }

    void login_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("lower case") << "quadrifogliato" << "quadrifogliato" << true;
        QTest::newRow("mixed case and blanks") << "quadrifogliato" << "  QuadriFogliato\t" << true;
        QTest::newRow("wrong") << "quadrifogliato" << "quadrifoglio" << false;
        // Only ASCII letters are upper-cased: a typed É stays É and cannot match the stored é,
        // while the plain letters of PERCHé match. The change test reads back CITTà the same way.
        QTest::newRow("accent typed lower") << "perché" << "PERCHé" << true;
        QTest::newRow("accent typed upper") << "perché" << "perchÉ" << false;
        // An empty entry is rejected.
        QTest::newRow("empty typed") << "quadrifogliato" << "" << false;
    }
    void login()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        store(stored);
        QCOMPARE(PasswordRules::CheckLogin(m_file, typed), accepted ? Login::Accepted : Login::Rejected);
    }

    void installedFileOpensWithTheFirstAccessPassword()
    {
        // The shipped file must open with the first-access password and hold the same value as the
        // first-access row of scrambleKnownVectors.
        const QString installed = QStringLiteral(QUORVANE_PROGRAM_DIR "/unins000.dll");
        QCOMPARE(PasswordRules::CheckLogin(installed, QStringLiteral("quadrifogliato")), Login::Accepted);
        QCOMPARE(Profile(installed).Read(PasswordRules::kSection, PasswordRules::kKey),
                 QStringLiteral("72FA51B396942104FD3A5A5CDEB1"));
    }

    void missingOrDamagedFile()
    {
        // With no file the answer is a plain rejection, not a read error, and a change does not
        // create the file.
        QCOMPARE(PasswordRules::CheckLogin(m_file, QStringLiteral("quadrifogliato")), Login::Rejected);
        QCOMPARE(PasswordRules::CheckLogin(m_file, QString()), Login::Rejected);
        QCOMPARE(PasswordRules::ChangePassword(m_file, QString(), QStringLiteral("y"), QStringLiteral("y")),
                 Change::OldPasswordWrong);
        QCOMPARE(PasswordRules::ChangePassword(m_file, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("y")),
                 Change::OldPasswordWrong);
        QVERIFY(!QFile::exists(m_file));

        // A 'Z' among the digits makes the stored value unreadable: login gives a read error and a
        // change fails.
        storeRaw("[Accesso]\r\nValore=72FA5ZB3\r\n");
        QCOMPARE(PasswordRules::CheckLogin(m_file, QStringLiteral("quadrifogliato")), Login::ReadError);
        QCOMPARE(PasswordRules::ChangePassword(m_file, QStringLiteral("quadrifogliato"), QStringLiteral("y"),
                                               QStringLiteral("y")),
                 Change::Failed);

        // One extra trailing digit is ignored, as in unscrambleIgnoresLoneDigitAndRefusesNonHex.
        storeRaw("[Accesso]\r\nValore=72FA51B396942104FD3A5A5CDEB1F\r\n");
        QCOMPARE(PasswordRules::CheckLogin(m_file, QStringLiteral("quadrifogliato")), Login::Accepted);
    }

    void change()
    {
        store(QStringLiteral("quadrifogliato"));
        QCOMPARE(PasswordRules::ChangePassword(m_file, QStringLiteral("sbagliata"), QStringLiteral("nuova"),
                                               QStringLiteral("nuova")),
                 Change::OldPasswordWrong);
        // The confirmation differs only in case and is refused, while below ' Città ' confirms
        // 'Città'. Blanks are trimmed before comparing, but case is not folded.
        QCOMPARE(PasswordRules::ChangePassword(m_file, QStringLiteral("quadrifogliato"), QStringLiteral("Nuova"),
                                               QStringLiteral("nuova")),
                 Change::NotConfirmed);
        QCOMPARE(PasswordRules::CheckLogin(m_file, QStringLiteral("quadrifogliato")), Login::Accepted);

        QCOMPARE(PasswordRules::ChangePassword(m_file, QStringLiteral(" QUADRIFOGLIATO "), QStringLiteral(" Città "),
                                               QStringLiteral("Città")),
                 Change::Changed);
        QCOMPARE(PasswordRules::CheckLogin(m_file, QStringLiteral("quadrifogliato")), Login::Rejected);
        QCOMPARE(PasswordRules::CheckLogin(m_file, QStringLiteral("citTà")), Login::Accepted);
        // Lower-case section and key names find the entry, which holds the normalized CITTà.
        QCOMPARE(Profile(m_file).Read(QStringLiteral("accesso"), QStringLiteral("valore")),
                 Crypt::ScramblePassword(QStringLiteral("CITTà")));
    }

    void changeKeepsOtherLines()
    {
        // A comment before the section and a second section after it must come back byte for byte,
        // CR LF included.
        storeRaw("; installazione\r\n[Accesso]\r\nValore=" + Crypt::ScramblePassword(QStringLiteral("A")).toLatin1()
                 + "\r\n[Altro]\r\nx=1\r\n");
        QCOMPARE(PasswordRules::ChangePassword(m_file, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")),
                 Change::Changed);
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), "; installazione\r\n[Accesso]\r\nValore=" + Crypt::ScramblePassword(QStringLiteral("B")).toLatin1()
                                     + "\r\n[Altro]\r\nx=1\r\n");
    }

    void passwordOutsideTheCodePageIsRefused()
    {
        store(QStringLiteral("quadrifogliato"));
        // A character outside the code page refuses the whole change, and the old password still
        // works.
        QCOMPARE(PasswordRules::ChangePassword(m_file, QStringLiteral("quadrifogliato"), QStringLiteral("caffè☕"),
                                               QStringLiteral("caffè☕")),
                 Change::Unrepresentable);
        QCOMPARE(PasswordRules::CheckLogin(m_file, QStringLiteral("quadrifogliato")), Login::Accepted);

        // The euro sign has a byte of its own and matches itself again.
        QCOMPARE(PasswordRules::ChangePassword(m_file, QStringLiteral("quadrifogliato"), QStringLiteral("100€"),
                                               QStringLiteral("100€")),
                 Change::Changed);
        QCOMPARE(PasswordRules::CheckLogin(m_file, QStringLiteral("100€")), Login::Accepted);
    }
};

// Runs on a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestPassword)
#include "tst_password.moc"
