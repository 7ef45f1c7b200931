/*
 * Tests Backup::Write, Inspect and Restore, and Commands::Run, against a temporary program folder
 * that init fills before each test with the program's files and with unrelated files. Each test
 * writes a zip into a separate copies folder, then reads its entry list through libzip, inspects
 * it, restores it, or alters it and expects Inspect and Restore to refuse it with the same reason.
 * Folders are compared as whole maps of relative path to bytes. main hands runWorker to
 * Worker::main, and the crash test starts this same executable through Worker::command and kills
 * it while it writes backups.
 */
#include "core/archive/ArchiveFiles.h"
#include "core/archive/RecordFile.h"
#include "core/backup/Backup.h"
#include "core/backup/Commands.h"
#include "core/base/FolderInUse.h"

#include "support/Worker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <zip.h>

// A backup holds what the program owns and nothing else, restores it
// byte for byte, refuses a zip that is not whole or not its own, and never
// leaves half a zip under its name.
namespace {

// Every backup is stamped with this fixed moment, so the zip's name and Contents::made are known
// in advance; later calls add seconds to it so each restore or backup gets a later time.
const QDateTime kWhen(QDate(2026, 12, 13), QTime(14, 5));

// A file that cannot be opened reads as an empty array, so a missing file and a dangling link
// compare equal to an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Missing parent folders are created first. A failing QVERIFY here only returns from this helper;
// the failure is still recorded for the running test.
void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Record n is filled with fill + n % 20, so neighbouring records differ: size 3, count 3, fill 'a'
// gives "aaabbbccc".
QByteArray records(qsizetype size, int count, char fill)
{
    QByteArray bytes;
    for (int n = 0; n < count; ++n)
        bytes += QByteArray(size, char(fill + n % 20));
    return bytes;
}

// Every file under folder, relative path to bytes.
QMap<QString, QByteArray> tree(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden picks up dot files such as the leftover temporary, and System picks up the dangling
    // link, which a plain Files filter would skip.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to folder, and QMap keeps them sorted, so two trees compare equal
        // regardless of listing order.
        files.insert(QDir(folder).relativeFilePath(path), fileBytes(path));
    }
    return files;
}

// Names come back sorted so they can be compared with a fixed list; a zip libzip cannot open gives
// an empty list. ZIP_RDONLY and zip_discard leave the file unchanged.
QStringList zipNames(const QString &zipPath)
{
    QStringList names;
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        names.append(QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0)));
    zip_discard(zip);
    names.sort();
    return names;
}

// Worker: writes backups of folder into target until killed, saying "wrote" after each.
int runWorker(const QStringList &args)
{
    QTextStream out(stdout);
    // Each round stamps its backup one minute later, so every zip gets a new name; the loop ends
    // only on a failed write (exit 1) or when the parent kills the process.
    for (int minute = 0;; ++minute) {
        const Backup::Written written = Backup::Write(ProgramFolder(args.value(0)), args.value(1), kWhen.addSecs(60 * minute));
        if (!written.ok)
            return 1;
        // Qt::endl flushes, so the parent's waitForReadyRead sees the line as soon as a zip is
        // finished.
        out << "wrote" << Qt::endl;
    }
}

} // namespace

// init builds a new temporary root for every test, so each test starts from the same filled
// program folder and an empty copies folder.
class TestBackup : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Ends with a slash: file paths are formed by appending names to it.
    QString m_program;
    // Sibling of the program folder inside the same temporary root; backups and safety copies land
    // here.
    QString m_copies;

    // Seven files belong to the program: the settings, the dll, the logo, the payer file, two
    // receipt archives and one attachment whose name has a non-ASCII letter. The count of 7 and
    // the zip listing in the tests depend on this set.
    void fillProgramFolder()
    {
        put(m_program + QStringLiteral("Quorvane.ini"), "[Ricevente]\r\nRigo 1=Studio Bianchi\r\n");
        put(m_program + QStringLiteral("unins000.dll"), "scrambled password");
        put(m_program + QStringLiteral("Logo.bmp"), "BM logo");
        put(PayerFilePath(m_program), records(TSchedaPagatore::Size, 3, 'a'));
        put(ReceiptArchivePath(m_program, QStringLiteral("2025")), records(TSchedaRicevuta::Size, 4, 'k'));
        put(ReceiptArchivePath(m_program, QStringLiteral("2026")), records(TSchedaRicevuta::Size, 2, 'p'));
        put(m_program + QStringLiteral("Documenti_Allegati/Contratto però.pdf"), "%PDF- contratto");
        // Not the program's data: the executable, exports, PDFs, leftovers, a link.
        put(m_program + QStringLiteral("quorvane"), "ELF");
        put(m_program + QStringLiteral("Guida.pdf"), "%PDF- guida");
        put(m_program + QStringLiteral("Pagatori.xls"), "export");
        put(m_program + QStringLiteral("PDF/Ricevuta 1 del 01-02-2026.pdf"), "%PDF- ricevuta");
        put(m_program + QStringLiteral(".Quorvane.ini.quorvane-tmp"), "leftover");
        // The link target does not exist, so this is a dangling link with a receipt archive's
        // name; the expected listing leaves it out.
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("altrove")), m_program + QStringLiteral("2024.ric")));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_program = m_dir->filePath(QStringLiteral("Quorvane")) + QLatin1Char('/');
        m_copies = m_dir->filePath(QStringLiteral("Copie"));
        QVERIFY(QDir().mkpath(m_program));
        QVERIFY(QDir().mkpath(m_copies));
        fillProgramFolder();
    }

    void holdsWhatTheProgramOwnsAndRestoresIt()
    {
        // Snapshot of the folder as backed up, taken before Write, and compared after the restore.
        const QMap<QString, QByteArray> saved = tree(m_program);
        const Backup::Written written = Backup::Write(ProgramFolder(m_program), m_copies, kWhen);
        QVERIFY2(written.ok, qPrintable(written.error));
        // The name is derived from kWhen down to the minute.
        QCOMPARE(QFileInfo(written.path).fileName(), QStringLiteral("Quorvane-copia-2026-12-13-1405.zip"));
        // Seven program files; MANIFEST.sha256 appears in the listing but not in the count.
        QCOMPARE(written.files, 7);
        // The executable, exports, PDF folder, leftover temporary and link are absent.
        QCOMPARE(zipNames(written.path),
                 (QStringList{"2025.ric", "2026.ric", "Documenti_Allegati/Contratto però.pdf", "Logo.bmp",
                              "MANIFEST.sha256", "Pagatori.pro", "Quorvane.ini", "unins000.dll"}));
        const Backup::Contents contents = Backup::Inspect(written.path);
        QVERIFY2(contents.ok, qPrintable(contents.error));
        QCOMPARE(contents.made, kWhen);

        // The folder changes: a file gone, others different, a journal beside an archive.
        QVERIFY(QFile::remove(ReceiptArchivePath(m_program, QStringLiteral("2025"))));
        put(m_program + QStringLiteral("Quorvane.ini"), "[Ricevente]\r\nRigo 1=Altro\r\n");
        put(m_program + QStringLiteral("Documenti_Allegati/Contratto però.pdf"), "%PDF- altro");
        put(PayerFilePath(m_program), records(TSchedaPagatore::Size, 5, 'x'));
        put(RecordFile::journalPath(PayerFilePath(m_program)), "QVJOURN2 of the file before");
        const QMap<QString, QByteArray> changed = tree(m_program);

        // Restore gets a time an hour after the backup; the safety copy it writes must not take
        // the name of the zip being restored, as checked below.
        const Backup::Restored restored = Backup::Restore(ProgramFolder(m_program), written.path, kWhen.addSecs(3600));
        QVERIFY2(restored.ok, qPrintable(restored.error));
        QCOMPARE(restored.files, 7);
        // Writing the settings back replaced the leftover of a crashed save of them, as any save does.
        QMap<QString, QByteArray> expected = saved;
        expected.remove(QStringLiteral(".Quorvane.ini.quorvane-tmp"));
        // Keys first, so a missing or extra file (the removed archive, the journal) fails with a
        // readable list before the bytes are compared. Unrelated files stay as they were.
        QCOMPARE(tree(m_program).keys(), expected.keys());
        QCOMPARE(tree(m_program), expected);
        // The files as they were before the restore, beside the zip.
        QCOMPARE(QFileInfo(restored.safetyCopy).absolutePath(), QFileInfo(written.path).absolutePath());
        QVERIFY(Backup::Inspect(restored.safetyCopy).ok);
        QVERIFY(QFileInfo(restored.safetyCopy).fileName() != QFileInfo(written.path).fileName());
        // Restoring the safety copy into an empty folder shows it holds the changed state rather
        // than the original one.
        QTemporaryDir back;
        QVERIFY(Backup::Restore(ProgramFolder(back.path() + QLatin1Char('/')), restored.safetyCopy, kWhen.addSecs(7200)).ok);
        QCOMPARE(fileBytes(back.filePath(QStringLiteral("Quorvane.ini"))), changed.value(QStringLiteral("Quorvane.ini")));
        QCOMPARE(fileBytes(back.filePath(QStringLiteral("Pagatori.pro"))), changed.value(QStringLiteral("Pagatori.pro")));
    }

    void withOutputsWhenAsked()
    {
        // With {true} as the fourth argument, the export and the receipt in the PDF folder are
        // added, while the top-level Guida.pdf still stays out.
        const Backup::Written written = Backup::Write(ProgramFolder(m_program), m_copies, kWhen, {true});
        QVERIFY2(written.ok, qPrintable(written.error));
        QVERIFY(zipNames(written.path).contains(QStringLiteral("Pagatori.xls")));
        QVERIFY(zipNames(written.path).contains(QStringLiteral("PDF/Ricevuta 1 del 01-02-2026.pdf")));
        QVERIFY(!zipNames(written.path).contains(QStringLiteral("Guida.pdf")));
        QVERIFY(Backup::Inspect(written.path).ok);
    }

    // A zip that is not whole, not checked, or not the program's restores nothing.
    void refusedZipsRestoreNothing_data()
    {
        // flipped alters one stored byte, cut keeps the first half of the file, foreign drops the
        // manifest, climbing adds an entry whose name leaves the folder, extra adds an attachment
        // the manifest does not list.
        QTest::addColumn<QString>("kind");
        QTest::newRow("a byte changed") << "flipped";
        QTest::newRow("cut short") << "cut";
        QTest::newRow("no manifest") << "foreign";
        QTest::newRow("a file leaving the folder") << "climbing";
        QTest::newRow("a file the manifest does not list") << "extra";
    }

    void refusedZipsRestoreNothing()
    {
        QFETCH(QString, kind);
        const Backup::Written written = Backup::Write(ProgramFolder(m_program), m_copies, kWhen);
        QVERIFY(written.ok);
        QByteArray zipBytes = fileBytes(written.path);
        if (kind == QLatin1String("flipped")) {
            // The byte at the start of the settings text is used when it is stored uncompressed,
            // otherwise one a third of the way in; flipping bit 0x20 of 'S' gives 's'.
            const qsizetype at = zipBytes.indexOf("Studio") >= 0 ? zipBytes.indexOf("Studio") : zipBytes.size() / 3;
            zipBytes[at] = char(zipBytes.at(at) ^ 0x20);
            put(written.path, zipBytes);
        } else if (kind == QLatin1String("cut")) {
            // Half the bytes, so the end of the archive is lost.
            put(written.path, zipBytes.left(zipBytes.size() / 2));
        } else {
            int code = 0;
            // Flags 0 open the zip for changes, which zip_close writes back.
            zip_t *zip = zip_open(QFile::encodeName(written.path).constData(), 0, &code);
            QVERIFY(zip);
            // zip_source_buffer with 0 as its last argument reads these bytes only when zip_close
            // writes, so they must stay valid until then.
            static const QByteArray evil = "evil";
            static const QByteArray line = QByteArray(64, 'a') + "  ../fuori.txt\n";
            if (kind == QLatin1String("foreign"))
                QVERIFY(zip_delete(zip, zip_uint64_t(zip_name_locate(zip, "MANIFEST.sha256", 0))) == 0);
            if (kind == QLatin1String("climbing"))
                QVERIFY(zip_file_add(zip, "../fuori.txt", zip_source_buffer(zip, evil.data(), evil.size(), 0), 0) >= 0);
            if (kind == QLatin1String("extra"))
                QVERIFY(zip_file_add(zip, "Documenti_Allegati/in più.txt",
                                     zip_source_buffer(zip, evil.data(), evil.size(), 0), ZIP_FL_ENC_UTF_8) >= 0);
            QCOMPARE(zip_close(zip), 0);
        }
        // The folder now differs from the backup, so any partial restore would show in the tree
        // comparison.
        put(m_program + QStringLiteral("Quorvane.ini"), "[Ricevente]\r\nRigo 1=Attuale\r\n");
        const QMap<QString, QByteArray> before = tree(m_program);
        // Kept to show a refused restore writes no safety copy.
        const QStringList copiesBefore = QDir(m_copies).entryList(QDir::Files);

        const Backup::Contents contents = Backup::Inspect(written.path);
        QVERIFY(!contents.ok);
        QVERIFY2(!contents.error.isEmpty(), "no reason given");
        const Backup::Restored restored = Backup::Restore(ProgramFolder(m_program), written.path, kWhen.addSecs(60));
        QVERIFY(!restored.ok);
        // Restore must report exactly the reason Inspect gives.
        QCOMPARE(restored.error, contents.error);
        QCOMPARE(tree(m_program), before);
        QCOMPARE(QDir(m_copies).entryList(QDir::Files), copiesBefore);
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("fuori.txt"))));
    }

    // Killed at random moments while writing backups: every zip under a
    // final name is whole and passes its check.
    void killedBackupsLeaveNoHalfZip()
    {
        // Six thousand receipt records make each backup take long enough for kills to land while a
        // zip is being written.
        put(ReceiptArchivePath(m_program, QStringLiteral("2026")), records(TSchedaRicevuta::Size, 6000, 'p'));
        // Fixed seed, so the waits repeat from run to run.
        QRandomGenerator random(20261213);
        for (int kill = 0; kill < 8; ++kill) {
            QProcess worker;
            const QStringList command = Worker::command({m_program, m_copies});
            worker.start(command.first(), command.mid(1));
            QVERIFY(worker.waitForStarted());
            // Odd rounds wait for the first "wrote", so at least one zip exists for the check
            // below; even rounds may kill before any zip is done.
            if (kill % 2)
                QVERIFY(worker.waitForReadyRead(60000));
            // Waits 0 to 399 ms before killing.
            QTest::qWait(int(random.bounded(400)));
            worker.kill();
            QVERIFY(worker.waitForFinished());
        }
        // Only final names are matched; whatever else a killed write left behind is not inspected.
        const QStringList zips = QDir(m_copies).entryList({QStringLiteral("Quorvane-copia-*.zip")}, QDir::Files);
        QVERIFY(!zips.isEmpty());
        for (const QString &zip : zips) {
            const Backup::Contents contents = Backup::Inspect(QDir(m_copies).filePath(zip));
            QVERIFY2(contents.ok, qPrintable(zip + QStringLiteral(": ") + contents.error));
        }
    }

    void commands()
    {
        QString said;
        QString complained;
        QTextStream out(&said);
        QTextStream err(&complained);
        const ProgramFolder folder(m_program);
        // Run writes to the streams it is given, so the output can be read from strings.
        QCOMPARE(Commands::Run({"--help"}, folder, kWhen, out, err), 0);
        QVERIFY(said.contains(QStringLiteral("--backup <cartella>")));
        QVERIFY(said.contains(QStringLiteral("--restore <file.zip>")));
        // A missing folder argument and a folder that does not exist both give a non-zero result.
        QVERIFY(Commands::Run({"--backup"}, folder, kWhen, out, err) != 0);
        QVERIFY(Commands::Run({"--backup", m_dir->filePath(QStringLiteral("nessuna"))}, folder, kWhen, out, err) != 0);
        QVERIFY(complained.contains(QStringLiteral("non esiste")));

        said.clear();
        QCOMPARE(Commands::Run({"--backup", m_copies}, folder, kWhen, out, err), 0);
        // QTextStream buffers, so it is flushed before its string is read.
        out.flush();
        const QString zip = QDir(m_copies).filePath(Backup::FileName(kWhen));
        QVERIFY2(QFileInfo::exists(zip), qPrintable(said));
        {
            // The program open on the folder: no restore under its feet.
            const FolderInUse windows(folder, FolderInUse::Mode::Windows);
            complained.clear();
            QVERIFY(Commands::Run({"--restore", zip}, folder, kWhen, out, err) != 0);
            err.flush();
            QVERIFY(complained.contains(QStringLiteral("aperto")));
        }
        // With the folder no longer marked open, the same zip restores.
        QCOMPARE(Commands::Run({"--restore", zip}, folder, kWhen.addSecs(60), out, err), 0);
    }
};

int main(int argc, char **argv)
{
    // The same executable runs the tests and serves as the worker that Worker::command starts.
    return Worker::main<QCoreApplication, TestBackup>(argc, argv, runWorker);
}

#include "tst_backup.moc"
