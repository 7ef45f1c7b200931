/*
 * Tests the fixed-size record file and the receipt archive on it: creating a missing file,
 * appending, reading, overwriting and scanning, refusing bad record numbers and a folder in the
 * archive's place, and keeping only whole records when a write fails, a size limit is hit or the
 * disk fills. Some tests need a second process or a private mount, so the same executable also
 * runs as a worker: runWorker picks fillWorker, appendWorker, openWorker or hammerWorker from its
 * arguments, and each prints a short report on stdout for the test to parse. init gives every test
 * a fresh temporary folder, and copyFixture places test data in it as 2021.ric.
 */
#include "core/archive/ArchiveFiles.h"
#include "core/archive/PlatformFile.h"
#include "core/archive/RecordFile.h"

#include "support/FileSizeLimit.h"
#include "support/Worker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QTextStream>

#include <atomic>
#include <csignal>
#include <memory>
#include <optional>
#include <thread>

#include <sys/resource.h>

namespace {

// A receipt whose every field can be told apart from another receipt's.
TSchedaRicevuta receipt(const QString &numRic)
{
    TSchedaRicevuta r;
    r.NumRic = numRic;
    r.Data = QStringLiteral("01/02/2021");
    r.Importo = QStringLiteral("120");
    r.Cents = QStringLiteral("50");
    r.ImpLettere = QStringLiteral("CENTOVENTI");
    r.CentLettere = QStringLiteral("50");
    r.Intero = QStringLiteral("120,50");
    r.Ricevente01 = QStringLiteral("Studio Bianchi");
    // The long filler ties many of the record's bytes to numRic, so comparing a stored receipt
    // with receipt(r.NumRic) catches a record whose bytes were mixed with another's.
    r.Pagatore01 = QStringLiteral("Pagatore ") + numRic + QString(200, QLatin1Char('p'));
    r.Causale01 = QStringLiteral("Causale ") + numRic;
    r.Causale02 = QString(240, QLatin1Char('c')) + numRic;
    return r;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ru_maxrss is the peak resident set, which on Linux getrusage reports in kibibytes; since it
// never falls, tests compare two readings to see how far a stretch of code raised it.
qint64 peakResidentKiB()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs this executable again as a worker: the second copy of the program,
// or a process inside a mount namespace of its own.
QStringList workerArguments(const QStringList &arguments)
{
    // mid(1) drops the first element of Worker::command's list, leaving the arguments that
    // QProcess::start is given after applicationFilePath.
    return Worker::command(arguments).mid(1);
}

// Worker: waits for a line on stdin, then appends count receipts numbered
// prefix-1 ... prefix-count, one action (open, append, close) each.
int appendWorker(const QString &path, const QString &prefix, int count)
{
    QTextStream in(stdin);
    // Blocking on one line of stdin lets the test start both workers and release them together, so
    // their appends interleave.
    in.readLine();
    for (int i = 1; i <= count; ++i) {
        // A fresh archive for each receipt sends every append through its own Open and locking, as
        // separate actions of two running copies would.
        ReceiptArchive archive(path);
        // The error text goes to stderr, which the test forwards, and exit code 1 fails the test's
        // exit-code check.
        if (!archive.Open() || !archive.Append(receipt(prefix + QLatin1Char('-') + QString::number(i)))) {
            QTextStream(stderr) << archive.errorString() << '\n';
            return 1;
        }
    }
    return 0;
}

// Worker: tries to open, prints "opened" or "failed".
int openWorker(const QString &path)
{
    ReceiptArchive archive(path);
    // The test reads only stdout, so the word is the whole result; the exit code stays 0 either
    // way.
    QTextStream(stdout) << (archive.Open() ? "opened" : "failed") << '\n';
    return 0;
}

// Worker: appends until a write fails (a full disk, or a file size limit
// when limit is given), then checks that every receipt saved before can
// still be read. Prints "saved <n>", "error <text>", "intact <n>".
int fillWorker(const QString &path, qint64 limit)
{
    // A limit of 0 or less leaves RLIMIT_FSIZE alone, so appends run until the filesystem itself
    // is full, as on the small tmpfs.
    if (limit > 0) {
        // Past the limit a write fails with EFBIG instead of killing us.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both limit bytes; with 3 * 1528 + 400, three receipts fit and
        // the fourth append reaches the limit after 400 bytes.
        const struct rlimit size{rlim_t(limit), rlim_t(limit)};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0)
            return 1;
    }
    QTextStream out(stdout);
    ReceiptArchive archive(path);
    if (!archive.Open())
        return 1;
    // saved holds the number Append returned, not a loop count, so it is the last record number
    // the archive acknowledged.
    qint64 saved = 0;
    for (;;) {
        qint64 number = 0;
        // Record n carries the text n, which the intact check below compares against.
        if (!archive.Append(receipt(QString::number(saved + 1)), &number))
            break;
        saved = number;
    }
    out << "saved " << saved << '\n' << "error " << archive.errorString() << '\n';
    archive.Close();

    // A second open must count exactly saved records; a failed append that left a partial record
    // counted, or lost one, makes the worker exit 1.
    ReceiptArchive again(path);
    qint64 count = -1;
    if (!again.Open() || !again.Count(&count) || count != saved)
        return 1;
    qint64 intact = 0;
    // Each record is compared with the receipt its number would have produced, so a record
    // shifted, mixed or torn is not counted as intact.
    again.Scan([&](qint64 number, const TSchedaRicevuta &r) {
        if (r == receipt(QString::number(number)))
            ++intact;
        return true;
    });
    // The three lines each end in a newline, so splitting the report gives four entries, the last
    // empty, as checkFillReport expects.
    out << "intact " << intact << '\n';
    return 0;
}

// Worker: a copy of the program on a slow disk that saves without a pause:
// it holds the file's lock 20 ms at a time and takes it again at once,
// until killed. Says "holding" once it first holds it.
int hammerWorker(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return 1;
    // The loop has no exit; the test ends the worker with kill.
    for (bool told = false;;) {
        // A failed attempt retries at once and a release is followed straight away by the next
        // try, so a waiter gets in only if the lock grants it a turn.
        if (!PlatformFile::lockExclusive(file, nullptr))
            continue;
        if (!told) {
            // Qt::endl flushes, so the test's waitForReadyRead sees the line while the loop keeps
            // going.
            QTextStream(stdout) << "holding" << Qt::endl;
            told = true;
        }
        QThread::msleep(20);
        PlatformFile::unlock(file);
    }
}

int runWorker(const QStringList &args)
{
    // Missing arguments read as empty strings or 0 through value(); an unknown kind returns 2.
    if (args.value(0) == QLatin1String("hammer"))
        return hammerWorker(args.value(1));
    if (args.value(0) == QLatin1String("append"))
        return appendWorker(args.value(1), args.value(2), args.value(3).toInt());
    if (args.value(0) == QLatin1String("open"))
        return openWorker(args.value(1));
    if (args.value(0) == QLatin1String("fill"))
        return fillWorker(args.value(1), args.value(2).toLongLong());
    return 2;
}

// Exit code of a namespace script that could not set up its mounts.
constexpr int kCannotMount = 77;

} // namespace

// Each slot runs in a fresh temporary folder from init; workers and mount-namespace scripts run
// this same executable.
class TestRecordFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function; replacing m_dir drops the previous QTemporaryDir, which
    // removes its folder and files.
    void init();

    void paths();
    void missingFileIsCreatedEmpty_data();
    void missingFileIsCreatedEmpty();
    void appendReadOverwrite();
    void outOfRangeNumbersFail();
    void trailingPartialRecordIsOverwrittenByAppend();
    void lengthByteAboveWidthStaysInsideTheField();
    void folderInPlaceOfTheFileIsNotReplaced();
    void readOnlyFolderIsNotReplaced();
    void failedWriteKeepsWhatWasSaved();
    void fullDiskKeepsWhatWasSaved();
    void scanReadsAsItGoes();
    void scanStopsWhenAsked();
    void scanMemoryDoesNotGrowWithTheFile();
    void twoProcessesAppendingLoseNothing();
    void readersWaitForAWriter_data();
    void readersWaitForAWriter();
    void appendCutShortLeavesNoPieceOfARecord();
    void aCopySavingWithoutPauseLetsAWaitingOneIn();

private:
    // Runs script under "unshare -m sh -c" and returns its output; $1 is the
    // temporary folder, $2 this executable. Nothing where mount namespaces
    // are not permitted (the script exits with kCannotMount when a mount fails).
    std::optional<QByteArray> inMountNamespace(const QString &script);
    // Copies a test data file in as 2021.ric, readable and writable by the owner; returns an empty
    // string when the copy fails.
    QString copyFixture(const QString &name);
    // Checks the report of the fill worker.
    void checkFillReport(const QByteArray &report, int expectedSaved);

    // Held by pointer so init can replace it for each test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRecordFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestRecordFile::copyFixture(const QString &name)
{
    // Every fixture lands under the same name, so a test works with one copied fixture at a time.
    const QString target = m_dir->filePath(QStringLiteral("2021.ric"));
    if (!QFile::copy(QStringLiteral(QUORVANE_TEST_DATA "/") + name, target))
        return QString();
    // The copy can carry the source's read-only permissions; the tests that append need it
    // writable.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

std::optional<QByteArray> TestRecordFile::inMountNamespace(const QString &script)
{
    // A trial unshare -m true tells whether mount namespaces are allowed at all; if not, the
    // caller gets nullopt and skips.
    if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}) != 0)
        return std::nullopt;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The script first makes every mount private so its own mounts stay inside the namespace;
    // after the -c script, sh fills $0, then $1 is the temporary folder and $2 this executable.
    process.start(QStringLiteral("unshare"),
                  {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                   QStringLiteral("mount --make-rprivate / || exit %1; ").arg(kCannotMount) + script,
                   QStringLiteral("sh"), m_dir->path(), QCoreApplication::applicationFilePath()});
    // A script still running after two minutes gives an empty output, which the caller's checks
    // then fail on, not a skip.
    if (!process.waitForFinished(120000))
        return QByteArray();
    // kCannotMount from a script that ended normally means one of its mounts failed, treated as
    // not permitted, like a failed trial.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == kCannotMount)
        return std::nullopt;
    return process.readAllStandardOutput();
}

void TestRecordFile::paths()
{
    // With a folder that ends in a separator of either kind, ReceiptArchivePath adds only
    // year.ric; PayerFilePath, given a folder with none, still puts a slash before Pagatori.pro.
    QCOMPARE(ReceiptArchivePath(QStringLiteral("/opt/Quorvane/"), QStringLiteral("2024")),
             QStringLiteral("/opt/Quorvane/2024.ric"));
    QCOMPARE(ReceiptArchivePath(QStringLiteral("C:\\Quorvane\\"), QStringLiteral("2024")),
             QStringLiteral("C:\\Quorvane\\2024.ric"));
    QCOMPARE(PayerFilePath(QStringLiteral("/opt/Quorvane")), QStringLiteral("/opt/Quorvane/Pagatori.pro"));
}

void TestRecordFile::missingFileIsCreatedEmpty_data()
{
    QTest::addColumn<bool>("payers");
    QTest::newRow("receipt archive") << false;
    QTest::newRow("payer file") << true;
}

void TestRecordFile::missingFileIsCreatedEmpty()
{
    QFETCH(bool, payers);
    const QString path = payers ? PayerFilePath(m_dir->path()) : ReceiptArchivePath(m_dir->path(), "2024");
    RecordFile file(path, payers ? TSchedaPagatore::Size : TSchedaRicevuta::Size);
    QVERIFY2(file.Open(), qPrintable(file.errorString()));
    qint64 count = -1;
    QVERIFY(file.Count(&count));
    QCOMPARE(count, 0);
    int visited = 0;
    // Scanning an empty file succeeds without calling the visitor.
    QVERIFY(file.Scan([&](qint64, QByteArrayView) { return ++visited, true; }));
    QCOMPARE(visited, 0);
    file.Close();
    // Open created the missing file as a regular file of zero bytes.
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestRecordFile::appendReadOverwrite()
{
    const QString path = ReceiptArchivePath(m_dir->path(), "2024");
    {
        ReceiptArchive archive(path);
        QVERIFY(archive.Open());
        for (int i = 1; i <= 3; ++i) {
            qint64 number = 0;
            // Append reports the new record's number through its second argument; numbering starts
            // at 1.
            QVERIFY2(archive.Append(receipt(QString::number(i)), &number), qPrintable(archive.errorString()));
            QCOMPARE(number, i);
        }
        QVERIFY(archive.Overwrite(2, receipt(QStringLiteral("due"))));
    }
    // Three receipts of 1528 bytes each: overwriting record 2 replaced it in place without growing
    // the file.
    QCOMPARE(QFileInfo(path).size(), 3 * 1528);

    // A new action sees what the last one left.
    ReceiptArchive archive(path);
    QVERIFY(archive.Open());
    qint64 count = 0;
    QVERIFY(archive.Count(&count));
    QCOMPARE(count, 3);
    const QStringList expected{QStringLiteral("1"), QStringLiteral("due"), QStringLiteral("3")};
    for (int k = 1; k <= 3; ++k) {
        TSchedaRicevuta r;
        QVERIFY(archive.Read(k, &r));
        QVERIFY(r == receipt(expected.at(k - 1)));
    }
    QStringList scanned;
    // Returning false stops a scan, so the list reaching all three names shows the numbers came as
    // 1, 2, 3.
    QVERIFY(archive.Scan([&](qint64 number, const TSchedaRicevuta &r) {
        scanned << r.NumRic;
        return number == scanned.size();
    }));
    QCOMPARE(scanned, expected);
}

void TestRecordFile::outOfRangeNumbersFail()
{
    // The fixture holds two whole receipts and 700 bytes of a third, so 3 is past the last whole
    // record although bytes exist there.
    const QString path = copyFixture(QStringLiteral("partial-trailing.ric"));
    const QByteArray before = fileBytes(path);
    ReceiptArchive archive(path);
    QVERIFY(archive.Open());
    TSchedaRicevuta r;
    // Each of 0, -1 and 3 fails both Read and Overwrite, and the read's message names the file.
    for (qint64 k : {qint64(0), qint64(-1), qint64(3)}) {
        QVERIFY(!archive.Read(k, &r));
        QVERIFY(archive.errorString().contains(path));
        QVERIFY(!archive.Overwrite(k, receipt(QStringLiteral("x"))));
        QVERIFY(!archive.errorString().isEmpty());
    }
    archive.Close();
    // After Close an Append fails instead of reopening, and the file keeps every byte.
    QVERIFY(!archive.Append(receipt(QStringLiteral("closed"))));
    QCOMPARE(fileBytes(path), before);
}

void TestRecordFile::trailingPartialRecordIsOverwrittenByAppend()
{
    const QString path = copyFixture(QStringLiteral("partial-trailing.ric"));
    const QByteArray before = fileBytes(path);
    QCOMPARE(before.size(), 2 * 1528 + 700);

    ReceiptArchive archive(path);
    QVERIFY(archive.Open());
    qint64 count = 0;
    // The 700-byte tail is not counted as a record.
    QVERIFY(archive.Count(&count));
    QCOMPARE(count, 2);
    QStringList scanned;
    QVERIFY(archive.Scan([&](qint64, const TSchedaRicevuta &r) { return scanned << r.Pagatore01, true; }));
    QCOMPARE(scanned, (QStringList{QStringLiteral("Rossi Mario"), QStringLiteral("Bianchi Anna")}));

    qint64 number = 0;
    // The appended receipt starts at 2 * 1528, over the tail, so the file ends at 3 * 1528 bytes
    // instead of 2 * 1528 + 700 + 1528.
    QVERIFY(archive.Append(receipt(QStringLiteral("3")), &number));
    QCOMPARE(number, 3);
    archive.Close();

    const QByteArray after = fileBytes(path);
    QCOMPARE(after.size(), 3 * 1528);
    QCOMPARE(after.left(2 * 1528), before.left(2 * 1528));
    // encode() gives the bytes a receipt is stored as.
    QCOMPARE(after.mid(2 * 1528), receipt(QStringLiteral("3")).encode());
}

void TestRecordFile::lengthByteAboveWidthStaysInsideTheField()
{
    const QString path = copyFixture(QStringLiteral("length-over-width.ric"));
    ReceiptArchive archive(path);
    QVERIFY(archive.Open());
    // The same checks run on a Read and on a Scan copy: a field whose stored length byte is too
    // large must still decode to only what the field holds, 30 characters of NumRic and 250 of
    // Causale02 here.
    const auto check = [](const TSchedaRicevuta &r) {
        QCOMPARE(r.NumRic, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"));
        QCOMPARE(r.Data, QStringLiteral("01/02/2021"));
        QCOMPARE(r.Causale02, QString(250, QLatin1Char('c')));
    };
    TSchedaRicevuta first;
    QVERIFY(archive.Read(1, &first));
    check(first);
    // In a scan the next record lies right after the field in memory.
    QList<TSchedaRicevuta> scanned;
    QVERIFY(archive.Scan([&](qint64, const TSchedaRicevuta &r) { return scanned << r, true; }));
    QCOMPARE(scanned.size(), 2);
    check(scanned.at(0));
    // Record 2 decodes on its own, so nothing of record 1's field spilled into it.
    QCOMPARE(scanned.at(1).NumRic, QStringLiteral("2"));
}

void TestRecordFile::folderInPlaceOfTheFileIsNotReplaced()
{
    const QString path = ReceiptArchivePath(m_dir->path(), "2024");
    QVERIFY(QDir().mkdir(path));
    QVERIFY(QFile::copy(QStringLiteral(QUORVANE_TEST_DATA "/partial-trailing.ric"), path + "/keep"));
    ReceiptArchive archive(path);
    // With a folder holding a file at the archive's path, Open fails naming it, later calls fail
    // too, and the folder and its content stay untouched.
    QVERIFY(!archive.Open());
    QVERIFY(archive.errorString().contains(path));
    qint64 count = 0;
    QVERIFY(!archive.Count(&count));
    QVERIFY(!archive.Append(receipt(QStringLiteral("1"))));
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(QFileInfo(path + "/keep").size(), 2 * 1528 + 700);
}

void TestRecordFile::readOnlyFolderIsNotReplaced()
{
    const QString existing = copyFixture(QStringLiteral("partial-trailing.ric"));
    const QByteArray before = fileBytes(existing);
    // The temporary folder is bind-mounted over itself and remounted read-only; an existing
    // archive and a missing one must both fail to open, and the missing one is not created.
    const auto out = inMountNamespace(
        QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,ro,bind \"$1\" || exit %1; "
                       "\"$2\" --worker open \"$1/2021.ric\" && \"$2\" --worker open \"$1/2022.ric\"")
            .arg(kCannotMount));
    if (!out)
        QSKIP("mount namespaces are not permitted here");
    // && runs the second worker only if the first exits 0, which openWorker always does, so two
    // lines are expected.
    QCOMPARE(*out, QByteArray("failed\nfailed\n"));
    QCOMPARE(fileBytes(existing), before);
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("2022.ric"))));
}

void TestRecordFile::failedWriteKeepsWhatWasSaved()
{
    // Room for three receipts and part of a fourth.
    const QString path = ReceiptArchivePath(m_dir->path(), "2024");
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The limit of 3 * 1528 + 400 bytes lets three receipts fit, so saved must be 3.
    worker.start(QCoreApplication::applicationFilePath(),
                 workerArguments({QStringLiteral("fill"), path, QString::number(3 * 1528 + 400)}));
    QVERIFY(worker.waitForFinished(60000));
    QCOMPARE(worker.exitCode(), 0);
    checkFillReport(worker.readAllStandardOutput(), 3);
}

void TestRecordFile::fullDiskKeepsWhatWasSaved()
{
    // A 64 KiB tmpfs over the folder fills the disk for real; how many receipts fit depends on the
    // filesystem, so expectedSaved is -1 and only the report's consistency is checked.
    const auto out = inMountNamespace(
        QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$1\" || exit %1; "
                       "\"$2\" --worker fill \"$1/2024.ric\"")
            .arg(kCannotMount));
    if (!out)
        QSKIP("mount namespaces are not permitted here");
    checkFillReport(*out, -1);
}

void TestRecordFile::checkFillReport(const QByteArray &report, int expectedSaved)
{
    const QList<QByteArray> lines = report.split('\n');
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.at(0).startsWith("saved "));
    // mid(6) skips "saved ".
    const int saved = lines.at(0).mid(6).toInt();
    QVERIFY(saved > 0);
    if (expectedSaved >= 0)
        QCOMPARE(saved, expectedSaved);
    // The error of the failed append must name the file.
    QVERIFY2(lines.at(1).startsWith("error ") && lines.at(1).contains("2024.ric"), lines.at(1).constData());
    // Every receipt the archive acknowledged must read back as written.
    QCOMPARE(lines.at(2), "intact " + QByteArray::number(saved));
}

void TestRecordFile::scanReadsAsItGoes()
{
    const QString path = ReceiptArchivePath(m_dir->path(), "2024");
    const int total = 300;
    {
        RecordFile file(path, TSchedaRicevuta::Size);
        QVERIFY(file.Open());
        // Raw RecordFile appends of encode() store the same bytes ReceiptArchive would.
        for (int i = 1; i <= total; ++i)
            QVERIFY(file.Append(receipt(QString::number(i)).encode()));
    }
    // Records changed during the scan, ahead of it, are seen changed: the
    // scan did not take the file in at its start.
    ReceiptArchive archive(path);
    QVERIFY(archive.Open());
    QStringList seen;
    // On the first visit another archive overwrites record 300 and this one appends record 301; a
    // scan that had read the file up front would see neither.
    QVERIFY(archive.Scan([&](qint64 number, const TSchedaRicevuta &r) {
        if (number == 1) {
            ReceiptArchive other(path);
            if (!other.Open() || !other.Overwrite(total, receipt(QStringLiteral("changed"))))
                return false;
            if (!archive.Append(receipt(QStringLiteral("appended"))))
                return false;
        }
        seen << r.NumRic;
        return true;
    }));
    // 301 visits with the last two names changed show the scan read each record on reaching it and
    // took the count as it went.
    QCOMPARE(seen.size(), total + 1);
    QCOMPARE(seen.at(total - 1), QStringLiteral("changed"));
    QCOMPARE(seen.at(total), QStringLiteral("appended"));
}

void TestRecordFile::scanStopsWhenAsked()
{
    const QString path = copyFixture(QStringLiteral("partial-trailing.ric"));
    ReceiptArchive archive(path);
    QVERIFY(archive.Open());
    int visited = 0;
    // The first visit returns false, ending the scan after one record, yet Scan still reports
    // success.
    QVERIFY(archive.Scan([&](qint64, const TSchedaRicevuta &) { return ++visited < 1; }));
    QCOMPARE(visited, 1);
}

void TestRecordFile::scanMemoryDoesNotGrowWithTheFile()
{
    // A sparse file of 512 MiB costs no disk; a reader that held it whole
    // would raise the peak memory by as much.
    const QString path = m_dir->filePath(QStringLiteral("big.ric"));
    // 536870912 / 1528 gives 351355 whole receipts, 536870440 bytes.
    const qint64 records = (qint64(512) << 20) / TSchedaRicevuta::Size;
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Resizing a new file leaves a hole that takes no data blocks; a filesystem that refuses
        // the size skips the test.
        if (!file.resize(records * TSchedaRicevuta::Size))
            QSKIP("no room for a sparse file");
    }
    const qint64 peakBefore = peakResidentKiB();
    RecordFile file(path, TSchedaRicevuta::Size);
    QVERIFY(file.Open());
    qint64 visited = 0;
    // Each record of the hole reads as zeros of full size; the visitor stops the scan on a wrong
    // number or size.
    QVERIFY(file.Scan([&](qint64 number, QByteArrayView record) {
        ++visited;
        return number == visited && record.size() == TSchedaRicevuta::Size;
    }));
    QCOMPARE(visited, records);
    // The scan may raise peak resident memory by under 64 MiB, an eighth of the file.
    QVERIFY2(peakResidentKiB() - peakBefore < 64 * 1024,
             qPrintable(QStringLiteral("peak grew by %1 KiB").arg(peakResidentKiB() - peakBefore)));
}

void TestRecordFile::twoProcessesAppendingLoseNothing()
{
    const QString path = ReceiptArchivePath(m_dir->path(), "2024");
    const int each = 500;
    QProcess a;
    QProcess b;
    // Two workers, prefixes A and B, each append 500 receipts, one open per receipt.
    for (auto [process, prefix] : {std::pair{&a, "A"}, std::pair{&b, "B"}}) {
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       workerArguments({QStringLiteral("append"), path, QLatin1String(prefix),
                                        QString::number(each)}));
        QVERIFY(process->waitForStarted());
    }
    // Both start appending at the same moment.
    a.write("go\n");
    b.write("go\n");
    QVERIFY(a.waitForBytesWritten());
    QVERIFY(b.waitForBytesWritten());
    for (QProcess *process : {&a, &b}) {
        QVERIFY(process->waitForFinished(240000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
    }

    // 1000 receipts of 1528 bytes: 1528000 bytes, with no gap, overlap or partial record.
    QCOMPARE(QFileInfo(path).size(), 2 * each * 1528);
    ReceiptArchive archive(path);
    QVERIFY(archive.Open());
    QSet<QString> numbers;
    bool whole = true;
    // Each record must equal the receipt its own NumRic makes, and 1000 distinct names show no
    // append overwrote another.
    QVERIFY(archive.Scan([&](qint64, const TSchedaRicevuta &r) {
        numbers.insert(r.NumRic);
        whole = whole && r == receipt(r.NumRic);
        return true;
    }));
    QVERIFY(whole);
    QCOMPARE(numbers.size(), 2 * each);
    for (int i = 1; i <= each; ++i) {
        QVERIFY(numbers.contains(QStringLiteral("A-%1").arg(i)));
        QVERIFY(numbers.contains(QStringLiteral("B-%1").arg(i)));
    }
}

void TestRecordFile::readersWaitForAWriter_data()
{
    QTest::addColumn<bool>("scan");
    QTest::newRow("read") << false;
    QTest::newRow("scan") << true;
}

void TestRecordFile::readersWaitForAWriter()
{
    QFETCH(bool, scan);
    const QString path = ReceiptArchivePath(m_dir->path(), "2024");
    {
        ReceiptArchive archive(path);
        QVERIFY(archive.Open());
        QVERIFY(archive.Append(receipt(QStringLiteral("1"))));
    }
    // Another open of the file, as a writer in the middle of an overwrite.
    QFile writer(path);
    QVERIFY(writer.open(QIODevice::ReadWrite));
    QVERIFY(PlatformFile::lockExclusive(writer, nullptr));

    // The reader says when it starts waiting for the lock, however long a
    // busy machine takes to get it there.
    static std::atomic<bool> waiting;
    waiting = false;
    PlatformFile::setLockWaitObserver([](PlatformFile::LockWait wait) {
        if (wait == PlatformFile::LockWait::Begins)
            waiting = true;
    });
    std::atomic<bool> finished = false;
    bool read = false;
    // The reader runs on its own thread because its Open and Read or Scan block until the writer
    // unlocks.
    std::thread reader([&] {
        RecordFile file(path, TSchedaRicevuta::Size);
        if (file.Open()) {
            QByteArray record;
            read = scan ? file.Scan([](qint64, QByteArrayView) { return true; }) : file.Read(1, &record);
        }
        finished = true;
    });
    // Passes only if the reader reported waiting before it finished; a reader that finished first
    // did not wait, and qWaitFor gives up after its default timeout.
    const bool waited = QTest::qWaitFor([&] { return waiting || finished; }) && !finished;
    // Unlocking lets the reader through; joining before the checks settles read and finished, and
    // clearing the observer keeps it out of later tests.
    PlatformFile::unlock(writer);
    reader.join();
    PlatformFile::setLockWaitObserver(nullptr);
    QVERIFY2(waited, "the reader did not wait for the writer's lock");
    QVERIFY(read);
}

// A full disk stops an append halfway: the file keeps its whole records
// and nothing of the new one, so no reader ever meets a piece of it.
void TestRecordFile::appendCutShortLeavesNoPieceOfARecord()
{
    const QString path = m_dir->filePath(QStringLiteral("2021.ric"));
    ReceiptArchive archive(path);
    QVERIFY(archive.Open());
    QVERIFY(archive.Append(receipt(QStringLiteral("1"))));
    {
        // While in scope, FileSizeLimit caps files at one receipt plus 100 bytes, so the second
        // append can write at most 100 bytes of its record.
        FileSizeLimit full(TSchedaRicevuta::Size + 100);
        QVERIFY(full.isSet());
        QVERIFY(!archive.Append(receipt(QStringLiteral("2"))));
    }
    // The file is back to exactly one receipt: what was written under the limit is gone.
    QCOMPARE(QFileInfo(path).size(), TSchedaRicevuta::Size);
    // With the limit lifted the next append takes number 2, so record 2 reads as receipt 3.
    QVERIFY(archive.Append(receipt(QStringLiteral("3"))));
    TSchedaRicevuta second;
    QVERIFY(archive.Read(2, &second));
    QCOMPARE(second.NumRic, QStringLiteral("3"));
}

// Another copy saving again and again never keeps this one out for the
// whole wait: waiters take turns with it.
void TestRecordFile::aCopySavingWithoutPauseLetsAWaitingOneIn()
{
    const QString path = ReceiptArchivePath(m_dir->path() + QLatin1Char('/'), QStringLiteral("2024"));
    // The empty archive must exist before the hammer opens it ReadWrite.
    QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    QProcess hammer;
    hammer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hammer.start(QCoreApplication::applicationFilePath(), workerArguments({QStringLiteral("hammer"), path}));
    QVERIFY(hammer.waitForStarted());
    // The guard kills the hammer on every way out, including a failed QVERIFY.
    const auto stop = qScopeGuard([&] {
        hammer.kill();
        hammer.waitForFinished();
    });
    // Waits for "holding", so the saves below start while the hammer is cycling the lock.
    QVERIFY(hammer.waitForReadyRead(30000));
    // Twenty separate opens and appends must each succeed while the hammer keeps taking the lock
    // back.
    for (int i = 1; i <= 20; ++i) {
        ReceiptArchive archive(path);
        const bool saved = archive.Open() && archive.Append(receipt(QStringLiteral("waiting-%1").arg(i)));
        QVERIFY2(saved, qPrintable(archive.errorString()));
    }
    // The hammer still running shows the saves got in alongside it, not after it stopped.
    QVERIFY2(hammer.state() == QProcess::Running, "the other copy stopped saving");

    ReceiptArchive archive(path);
    QVERIFY(archive.Open());
    int ours = 0;
    bool whole = true;
    QVERIFY(archive.Scan([&](qint64, const TSchedaRicevuta &r) {
        whole = whole && r == receipt(r.NumRic);
        ours += r.NumRic.startsWith(QLatin1String("waiting-"));
        return true;
    }));
    QVERIFY(whole);
    // The hammer only locks and writes nothing, so every record is one of these 20.
    QCOMPARE(ours, 20);
}

int main(int argc, char **argv)
{
    // Worker::main is given both the test class and runWorker, so this executable serves as the
    // test run and as the worker the tests start with --worker.
    return Worker::main<QCoreApplication, TestRecordFile>(argc, argv, runWorker);
}

#include "tst_recordfile.moc"
