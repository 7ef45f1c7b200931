/*
 * Tests Profile, which reads and writes sectioned key=value settings files with CR LF lines, by
 * writing files byte for byte and comparing the bytes after each Write. The cases cover
 * case-insensitive section and key matching, quote handling, Windows-1252 text, values cleaned of
 * line breaks and controls, a size cap, refusal to write unreadable files or through links, and
 * the temporary file beside the target that a write uses. Operations that need another user, a
 * file size limit or a second writer at the same time run in a child copy of this executable
 * through runWorker; the test parses what it prints.
 */
#include "core/base/Profile.h"

#include "core/base/WholeFile.h"

#include "support/Worker.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Section and key shared by the worker and the tests.
const QString kSection = QStringLiteral("Ricevente");
const QString kKey = QStringLiteral("Rigo 1");

// Worker: runs one Profile operation in a process of its own (another user,
// a file size limit) and prints its outcome. "write <path> <value> [limit]"
// prints "true" or "false" and the message; "read <path>" prints the value
// and the problem's number.
int runWorker(const QStringList &args)
{
    // args[0] names the operation and args[1] is the settings path.
    QTextStream out(stdout);
    const Profile ini(args.value(1));
    if (args.value(0) == QLatin1String("write")) {
        // A missing or non-numeric limit parses as 0, and then no limit is set.
        if (const qint64 limit = args.value(3).toLongLong(); limit > 0) {
            // Ignoring SIGXFSZ makes a write beyond the limit fail with an error instead of
            // killing the process, so Write can report the failure.
            std::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limit alike, in bytes, for every file this process writes.
            const struct rlimit size{rlim_t(limit), rlim_t(limit)};
            if (setrlimit(RLIMIT_FSIZE, &size) != 0)
                return 1;
        }
        QString error;
        const bool written = ini.Write(kSection, kKey, args.value(2), &error);
        // The message may span several lines; the test joins everything after the first line.
        out << (written ? "true" : "false") << '\n' << error;
        // Exit 0 even when Write fails, so a non-zero exit means the worker itself could not run.
        return 0;
    }
    // Saves key "<prefix> n" = n for n in 1..count, each a save of its own.
    if (args.value(0) == QLatin1String("saves")) {
        const int count = args.value(3).toInt();
        for (int n = 1; n <= count; ++n) {
            // Each key is its own Write, so two workers interleave many whole-file rewrites; a
            // failed one exits with 3.
            if (!ini.Write(kSection, args.value(2) + QString::number(n), QString::number(n)))
                return 3;
        }
        return 0;
    }
    if (args.value(0) == QLatin1String("read")) {
        Profile::Diagnostic diagnostic;
        // An unreadable file prints an empty value, then the problem as an integer for comparison
        // with Profile::Problem.
        out << ini.Read(kSection, kKey, &diagnostic) << '\n' << int(diagnostic.problem);
        return 0;
    }
    return 2;
}

// ru_maxrss is the process's peak resident size, in KiB on Linux; it never shrinks, so a
// difference between two readings measures new growth only.
qint64 peakResidentKiB()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class TestProfile : public QObject
{
    Q_OBJECT

private:
    // One temporary folder for all the tests of this object; init removes only the default
    // settings file, so other files persist between tests.
    QTemporaryDir m_dir;
    QString path(const QString &name = QStringLiteral("Quorvane.ini")) const { return m_dir.filePath(name); }

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Creates no folders; the written byte count is not checked.
    static void put(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Runs a worker as a user without privileges: as root through setpriv,
    // so that file permissions hold. Empty when it could not run.
    QByteArray asUnprivileged(const QStringList &arguments)
    {
        QStringList command = Worker::command(arguments);
        QString program = command.takeFirst();
        // Only as root is the worker wrapped in setpriv with a fixed unprivileged user and group
        // and no extra groups; any other user is already bound by file permissions.
        if (geteuid() == 0) {
            command.prepend(program);
            command = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                  QStringLiteral("--clear-groups")} + command;
            program = QStringLiteral("setpriv");
        }
        QProcess process;
        // Standard error goes to the test's output, while standard output is kept for the result.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, command);
        // A timeout, a crash or a non-zero exit gives an empty result, which callers take as
        // "could not run".
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return {};
        return process.readAllStandardOutput();
    }

private slots:
    void init()
    {
        QFile::remove(path());
    }

    void missingFileReadsEmpty()
    {
        QCOMPARE(Profile(path()).Read(QStringLiteral("Ricevente"), QStringLiteral("Rigo 1")), QString());
        // Reading never creates the file.
        QVERIFY(!QFile::exists(path()));
    }

    void firstWriteCreatesSectionWithCrLfLines()
    {
        const Profile ini(path());
        // Blanks and tabs around a value are trimmed. The third Write names the section and key in
        // another case, replaces the earlier value in place and keeps their first spelling.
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
        // The new key goes after the section's last key, before the blank line that separates it
        // from the next section.
        QVERIFY(Profile(path()).Write(QStringLiteral("Ricevente"), QStringLiteral("Rigo 2"), QStringLiteral("B")));
        QCOMPARE(contents(path()), QByteArray("[Ricevente]\r\nRigo 1=A\r\nRigo 2=B\r\n\r\n[Altro]\r\nx=1\r\n"));
    }

    void replacementLeavesEveryOtherLineAsItWas()
    {
        const QByteArray before = "; note\r\n[Ricevente]\r\nrigo 1 = vecchio\r\nRigo 2=\"  tra virgolette  \"\r\n"
                                  "[Numerazione Ricevute]\r\nInizio=5\r\nignota=x\r\n";
        put(path(), before);
        // Only the matched line is rewritten, as key=value without the blanks around '=' and with
        // the key's stored spelling; the comment, quoted value and unknown key keep their bytes.
        QVERIFY(Profile(path()).Write(QStringLiteral("RICEVENTE"), QStringLiteral("Rigo 1"), QStringLiteral("nuovo")));
        QByteArray expected = before;
        expected.replace("rigo 1 = vecchio", "rigo 1=nuovo");
        QCOMPARE(contents(path()), expected);
    }

    void quotesAreDroppedOnlyWhenTheyMatch_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("read");
        // Matching quotes of one kind at both ends are removed; any other text is returned as
        // stored.
        QTest::newRow("double") << QByteArray("\"Rossi & C.\"") << QStringLiteral("Rossi & C.");
        QTest::newRow("single") << QByteArray("'Rossi'") << QStringLiteral("Rossi");
        QTest::newRow("blanks kept inside") << QByteArray("\" a \"") << QStringLiteral(" a ");
        QTest::newRow("mismatched") << QByteArray("\"Rossi'") << QStringLiteral("\"Rossi'");
        QTest::newRow("one quote") << QByteArray("\"") << QStringLiteral("\"");
        QTest::newRow("inner quote") << QByteArray("Bar \"Sport\"") << QStringLiteral("Bar \"Sport\"");
        // Bytes are read as Windows-1252.
        QTest::newRow("code page") << QByteArray("Citt\xE0 \x80") << QStringLiteral("Città €");
        // Only the first '=' separates key from value.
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
        // A character Windows-1252 lacks is stored as '?'.
        QVERIFY(Profile(path()).Write(QStringLiteral("Ricevente"), QStringLiteral("Rigo 4"), QStringLiteral("Società € ✓")));
        QCOMPARE(contents(path()), QByteArray("[Ricevente]\r\nRigo 4=Societ\xE0 \x80 ?\r\n"));
    }

    void keyOfAnotherSectionIsNotSeen()
    {
        put(path(), "[Altro]\r\nInizio=9\r\n[Numerazione Ricevute]\r\n");
        // The key exists only in another section, and the wanted section is empty, so the read is
        // empty.
        QCOMPARE(Profile(path()).Read(QStringLiteral("Numerazione Ricevute"), QStringLiteral("Inizio")), QString());
    }

    void failedWriteNamesTheFileAndKeepsTheOldOne()
    {
        // A folder standing where the temporary file's folder should be stops
        // even root: the settings path lies below a regular file.
        const QString blocker = path(QStringLiteral("blocker"));
        // A regular file here makes blocker/... impossible to create.
        put(blocker, "x");
        QString error;
        QVERIFY(!Profile(blocker + QStringLiteral("/Quorvane.ini"))
                     .Write(QStringLiteral("Ricevente"), QStringLiteral("Rigo 1"), QStringLiteral("x"), &error));
        QVERIFY2(error.contains(QStringLiteral("Quorvane.ini")), qPrintable(error));

        // A folder in place of the file: the write fails and the folder stays.
        const QString folder = path(QStringLiteral("Cartella.ini"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!Profile(folder).Write(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"), &error));
        QVERIFY(QFileInfo(folder).isDir());
    }

    void unreadableFileIsNotReplaced()
    {
        // Writable but not readable: a rewrite would lose every other line.
        const QByteArray before = "[Numerazione Ricevute]\r\nInizio=500\r\n[Ricevente]\r\nRigo 1=Vecchio\r\n";
        put(path(), before);
        // Every permission flag on the folder, so the unprivileged worker can enter it and create
        // files there.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFileDevice::Permissions(0x7777)));
        // Write-only for everyone: the worker can open the file for writing but not read it.
        QVERIFY(QFile::setPermissions(path(), QFileDevice::WriteOwner | QFileDevice::WriteUser
                                                  | QFileDevice::WriteGroup | QFileDevice::WriteOther));

        const QByteArray read = asUnprivileged({QStringLiteral("read"), path()});
        // No result means the worker could not run without privileges, so the test is skipped
        // rather than failed.
        if (read.isEmpty())
            QSKIP("cannot run a worker without privileges here");
        // An empty value line, then the number of Problem::Unreadable.
        QCOMPARE(read, "\n" + QByteArray::number(int(Profile::Problem::Unreadable)));

        // Write must refuse, since it cannot keep lines it cannot read.
        const QList<QByteArray> written = asUnprivileged({QStringLiteral("write"), path(), QStringLiteral("Nuovo")}).split('\n');
        QCOMPARE(written.value(0), QByteArray("false"));
        const QString message = QString::fromUtf8(written.mid(1).join('\n'));
        QVERIFY2(message.startsWith(QStringLiteral("Impossibile scrivere il file \"%1\".\n\n").arg(path())), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("non può essere letto")), qPrintable(message));
        // Restores owner read so the test can compare the bytes.
        QVERIFY(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(contents(path()), before);
        // WholeFileTemporary gives the path of the temporary a Write uses; none may remain.
        QVERIFY(!QFile::exists(WholeFileTemporary(path())));
    }

    void valueNeverAddsALine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("stored");
        // A line break becomes one space, and CR LF counts as a single break.
        QTest::newRow("pasted CR LF") << QStringLiteral("Studio Rossi\r\nVia Roma 1") << QByteArray("Studio Rossi Via Roma 1");
        QTest::newRow("LF") << QStringLiteral("Studio Rossi\nVia Roma 1") << QByteArray("Studio Rossi Via Roma 1");
        QTest::newRow("CR") << QStringLiteral("Studio Rossi\rVia Roma 1") << QByteArray("Studio Rossi Via Roma 1");
        QTest::newRow("fake section") << QStringLiteral("A\r\n[Numerazione Ricevute]\r\nInizio=9")
                                      << QByteArray("A [Numerazione Ricevute] Inizio=9");
        // A tab becomes a space, while \x01, DEL and U+0085 are dropped.
        QTest::newRow("tab and other controls") << QStringLiteral("a\tb\x01" "c\x7F\u0085" "d") << QByteArray("a bcd");
        QTest::newRow("line separators") << QStringLiteral("a\u2028b\u2029c") << QByteArray("abc");
        // Breaks and blanks at the ends leave nothing behind.
        QTest::newRow("breaks at the ends") << QStringLiteral("\r\n Rossi \r\n") << QByteArray("Rossi");
    }
    void valueNeverAddsALine()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, stored);
        put(path(), "[Ricevente]\r\nRigo 1=x\r\nRigo 2=y\r\n");
        QVERIFY(Profile(path()).Write(kSection, kKey, value));
        QCOMPARE(contents(path()), "[Ricevente]\r\nRigo 1=" + stored + "\r\nRigo 2=y\r\n");
        // Text that looks like a section inside the value must not become a real section.
        QCOMPARE(Profile(path()).Read(QStringLiteral("Numerazione Ricevute"), QStringLiteral("Inizio")), QString());
    }

    void oversizedFileIsNeverLoaded_data()
    {
        QTest::addColumn<qint64>("size");
        // One byte past the cap, and 2 GiB (2 << 30 bytes).
        QTest::newRow("64 KiB + 1") << Profile::kMaxFileSize + 1;
        QTest::newRow("2 GiB") << (qint64(2) << 30);
    }
    void oversizedFileIsNeverLoaded()
    {
        QFETCH(qint64, size);
        {
            // Sparse: a valid start, then zeros up to size.
            QFile file(path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Ricevente]\r\nRigo 1=Vecchio\r\n");
            // Resizing makes the file sparse, so the zeros take no disk space.
            if (!file.resize(size))
                QSKIP("no room for a sparse file");
        }
        const qint64 peakBefore = peakResidentKiB();
        Profile::Diagnostic diagnostic;
        QCOMPARE(Profile(path()).Read(kSection, kKey, &diagnostic), QString());
        QCOMPARE(diagnostic.problem, Profile::Problem::TooLarge);
        QString error;
        QVERIFY(!Profile(path()).Write(kSection, kKey, QStringLiteral("Nuovo"), &error));
        QVERIFY2(error.startsWith(QStringLiteral("Impossibile scrivere il file \"%1\".\n\n").arg(path())), qPrintable(error));
        // The message names the cap.
        QVERIFY2(error.contains(QStringLiteral("64 KiB")), qPrintable(error));
        // The file keeps its size: nothing was rewritten or cut.
        QCOMPARE(QFileInfo(path()).size(), size);
        QVERIFY(!QFile::exists(WholeFileTemporary(path())));
        // Peak growth under 16 MiB shows the file was never loaded whole, even at 2 GiB.
        QVERIFY2(peakResidentKiB() - peakBefore < 16 * 1024,
                 qPrintable(QStringLiteral("peak grew by %1 KiB").arg(peakResidentKiB() - peakBefore)));
    }

    void fileOfTheLargestSizeIsRead()
    {
        QByteArray bytes = "[Ricevente]\r\nRigo 1=Pieno\r\n;";
        // A comment line padded with 'x' and ended by CR LF fills the file to exactly kMaxFileSize
        // bytes, so a file at the cap is still read.
        bytes += QByteArray(Profile::kMaxFileSize - bytes.size() - 2, 'x') + "\r\n";
        QCOMPARE(bytes.size(), Profile::kMaxFileSize);
        put(path(), bytes);
        QCOMPARE(Profile(path()).Read(kSection, kKey), QStringLiteral("Pieno"));
        // The new value has as many letters as the old, so the rewritten file stays exactly at the
        // cap.
        QVERIFY(Profile(path()).Write(kSection, kKey, QStringLiteral("Vuoto")));
    }

    void leftoverTemporaryIsReplaced_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("writable") << false;
        QTest::newRow("read-only") << true;
    }
    void leftoverTemporaryIsReplaced()
    {
        QFETCH(bool, readOnly);
        // What a crash between writing and renaming leaves behind.
        put(path(), "[Ricevente]\r\nRigo 1=Vecchio\r\n");
        const QString leftover = WholeFileTemporary(path());
        // A name no user file has: a leading dot and the program's suffix.
        QCOMPARE(QFileInfo(leftover).fileName(), QStringLiteral(".") + QFileInfo(path()).fileName() + ".quorvane-tmp");
        QCOMPARE(QFileInfo(leftover).path(), QFileInfo(path()).path());
        // Longer than the real contents, so leftover bytes would show if the file were reused
        // without being cut.
        put(leftover, QByteArray(5000, 'z'));
        if (readOnly)
            QVERIFY(QFile::setPermissions(leftover, QFileDevice::ReadOwner));
        QVERIFY(Profile(path()).Write(kSection, kKey, QStringLiteral("Nuovo")));
        QCOMPARE(contents(path()), QByteArray("[Ricevente]\r\nRigo 1=Nuovo\r\n"));
        QVERIFY(!QFile::exists(leftover));
    }

    void failedWriteRemovesItsTemporaryFile()
    {
        const QByteArray before = "[Ricevente]\r\nRigo 1=Vecchio\r\n";
        put(path(), before);
        QProcess worker;
        worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The limit stops the new file halfway.
        QStringList command = Worker::command(
            {QStringLiteral("write"), path(), QString(300, QLatin1Char('n')), QStringLiteral("100")});
        worker.start(command.takeFirst(), command);
        QVERIFY(worker.waitForFinished(60000));
        // Exit 0 only says the worker ran; the outcome is in its output.
        QCOMPARE(worker.exitCode(), 0);
        const QString out = QString::fromUtf8(worker.readAllStandardOutput());
        QVERIFY2(out.startsWith(QStringLiteral("false\nImpossibile scrivere il file \"%1\".\n\n").arg(path())), qPrintable(out));
        QCOMPARE(contents(path()), before);
        QVERIFY(!QFile::exists(WholeFileTemporary(path())));
    }

    // A settings file that is a link to a file elsewhere is never written
    // through: the file it names stays as it was, and the user is told why.
    void linkIsNotWrittenThrough()
    {
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.filePath(QStringLiteral("altro.ini"));
        put(outside, "[Altro]\r\nChiave=valore\r\n");
        // The settings path becomes a link to the outside file.
        QVERIFY(QFile::link(outside, path()));
        QString error;
        QVERIFY(!Profile(path()).Write(kSection, kKey, QStringLiteral("Nuovo"), &error));
        QVERIFY2(error.contains(QStringLiteral("collegamento simbolico")), qPrintable(error));
        QCOMPARE(contents(outside), QByteArray("[Altro]\r\nChiave=valore\r\n"));
        QVERIFY(QFileInfo(path()).isSymLink());
        // No temporary file was created beside the linked file either.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("altro.ini")});
        QFile::remove(path());
    }

    // Two copies of the program saving different keys at once keep both.
    void concurrentSavesLoseNothing()
    {
        // Each worker writes 200 keys of its own, one Write each.
        constexpr int kSaves = 200;
        QProcess first;
        QProcess second;
        QStringList a = Worker::command({QStringLiteral("saves"), path(), QStringLiteral("a"), QString::number(kSaves)});
        QStringList b = Worker::command({QStringLiteral("saves"), path(), QStringLiteral("b"), QString::number(kSaves)});
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(a.takeFirst(), a);
        second.start(b.takeFirst(), b);
        QVERIFY(first.waitForFinished(120000));
        QVERIFY(second.waitForFinished(120000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
        const Profile ini(path());
        QStringList lost;
        for (const QString &prefix : {QStringLiteral("a"), QStringLiteral("b")}) {
            for (int n = 1; n <= kSaves; ++n) {
                // A save that read the file before the other process's save and then replaced it
                // would drop the other's keys; each missing key is listed.
                if (ini.Read(kSection, prefix + QString::number(n)) != QString::number(n))
                    lost.append(prefix + QString::number(n));
            }
        }
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1Char(' '))));
    }

    void rewriteLeavesNoTemporaryFileBehind()
    {
        QVERIFY(Profile(path()).Write(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")));
        QVERIFY(Profile(path()).Write(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("d")));
        const QStringList files = QDir(m_dir.path()).entryList(
            {QStringLiteral("Quorvane.ini*"), QStringLiteral(".Quorvane.ini*")}, QDir::Files | QDir::Hidden);
        // After two rewrites only the settings file matches either pattern: no dot-prefixed
        // temporary is left.
        QCOMPARE(files, QStringList{QStringLiteral("Quorvane.ini")});
    }
};

int main(int argc, char **argv)
{
    // The same executable runs the tests and serves as the worker that Worker::command starts.
    return Worker::main<QCoreApplication, TestProfile>(argc, argv, runWorker);
}
#include "tst_profile.moc"
