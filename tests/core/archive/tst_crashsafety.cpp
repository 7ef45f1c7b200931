#include "core/archive/PlatformFile.h"
#include "core/archive/RecordFile.h"
#include "core/archive/TSchedaPagatore.h"
#include "core/archive/TSchedaRicevuta.h"

#include "support/Worker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Saves killed at random moments: a worker overwrites and appends records in
// a loop, saying which saves were acknowledged, and is killed with SIGKILL.
// After each kill the file, opened again, holds every record whole (its old
// or its new version, never a mix), a whole number of records, and every
// acknowledged save.
namespace {

constexpr int kRecordsKept = 6;

// A record that names its number and version in every part of it, so a
// record made of two versions shows.
QByteArray makeRecord(qsizetype size, qint64 number, qint64 version)
{
    QByteArray record(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        record[i] = char((number * 31 + version * 17 + i / 8) & 0xff);
    // Its number and version at its start and its end.
    const QByteArray tag = QByteArray::number(number) + ':' + QByteArray::number(version) + ';';
    record.replace(0, tag.size(), tag);
    record.replace(size - tag.size(), tag.size(), tag);
    return record;
}

// The version a stored record holds, or -1 when it is no version of record number.
qint64 versionOf(const QByteArray &record, qint64 number)
{
    const qsizetype end = record.indexOf(';');
    if (end < 0)
        return -1;
    const QList<QByteArray> parts = record.left(end).split(':');
    if (parts.size() != 2 || parts.at(0).toLongLong() != number)
        return -1;
    const qint64 version = parts.at(1).toLongLong();
    return record == makeRecord(record.size(), number, version) ? version : -1;
}

// The worker: saves forever, writing "number version" to its output after
// each acknowledged save.
int runWorker(const QStringList &args)
{
    RecordFile file(args.value(0), args.value(1).toLongLong());
    if (!file.Open())
        return 2;
    qint64 count = 0;
    if (!file.Count(&count))
        return 3;
    QHash<qint64, qint64> versions;
    for (qint64 n = 1; n <= count; ++n) {
        QByteArray record;
        if (!file.Read(n, &record) || versionOf(record, n) < 0)
            return 4;
        versions[n] = versionOf(record, n);
    }
    QRandomGenerator random(args.value(2).toUInt());
    for (;;) {
        qint64 number = 0;
        qint64 version = 0;
        if (count < kRecordsKept) {
            number = count + 1;
            if (!file.Append(makeRecord(file.recordSize(), number, 0)))
                return 5;
            ++count;
        } else {
            number = 1 + random.bounded(count);
            version = versions.value(number) + 1;
            if (!file.Overwrite(number, makeRecord(file.recordSize(), number, version)))
                return 6;
        }
        versions[number] = version;
        const QByteArray ack = QByteArray::number(number) + ' ' + QByteArray::number(version) + '\n';
        if (::write(STDOUT_FILENO, ack.constData(), size_t(ack.size())) != ack.size())
            return 7;
    }
}

} // namespace

class TestCrashSafety : public QObject
{
    Q_OBJECT

private slots:
    void killedSavesLeaveWholeRecords_data()
    {
        QTest::addColumn<qsizetype>("recordSize");
        QTest::addColumn<bool>("inMemory");
        QTest::addColumn<int>("kills");
        QTest::newRow("cards") << qsizetype(TSchedaPagatore::Size) << false << 150;
        QTest::newRow("receipts") << qsizetype(TSchedaRicevuta::Size) << false << 150;
        // Large records spend long in the write itself, where a kill tears them.
        QTest::newRow("large records") << qsizetype(512 * 1024) << false << 150;
        QTest::newRow("large records in memory") << qsizetype(4 * 1024 * 1024) << true << 150;
    }

    void killedSavesLeaveWholeRecords()
    {
        QFETCH(qsizetype, recordSize);
        QFETCH(bool, inMemory);
        QFETCH(int, kills);
        // The sanitizer run checks memory, not luck: it kills fewer times.
        if (const int fewer = qEnvironmentVariableIntValue("QUORVANE_CRASH_KILLS"); fewer > 0)
            kills = qMin(kills, fewer);
        std::unique_ptr<QTemporaryDir> dir;
        if (inMemory) {
            if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
                QSKIP("no tmpfs at /dev/shm");
            dir = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/quorvane-crash-XXXXXX"));
        } else {
            dir = std::make_unique<QTemporaryDir>();
        }
        QVERIFY(dir->isValid());
        const QString path = dir->filePath(QStringLiteral("records.dat"));
        QHash<qint64, qint64> acknowledged;
        QRandomGenerator random(20261213);
        int torn = 0;
        int lost = 0;
        for (int kill = 0; kill < kills; ++kill) {
            QProcess worker;
            worker.setProcessChannelMode(QProcess::SeparateChannels);
            const QStringList command = Worker::command(
                {path, QString::number(recordSize), QString::number(random.generate())});
            worker.start(command.first(), command.mid(1));
            QVERIFY(worker.waitForStarted());
            // Kill it somewhere in its saves: after it started saving, at a random moment.
            QElapsedTimer started;
            started.start();
            worker.waitForReadyRead(2000);
            QTest::qSleep(int(random.bounded(25)));
            ::kill(pid_t(worker.processId()), SIGKILL);
            // Killed at once, but a busy machine may be slow to say so.
            QVERIFY(worker.waitForFinished(60000));
            QCOMPARE(worker.exitStatus(), QProcess::CrashExit);
            for (const QByteArray &line : worker.readAllStandardOutput().split('\n')) {
                const QList<QByteArray> parts = line.split(' ');
                if (parts.size() == 2)
                    acknowledged[parts.at(0).toLongLong()] = parts.at(1).toLongLong();
            }

            RecordFile file(path, recordSize);
            QVERIFY2(file.Open(), qPrintable(file.errorString()));
            QCOMPARE(QFileInfo(path).size() % recordSize, 0);
            qint64 count = 0;
            QVERIFY(file.Count(&count));
            for (auto saved = acknowledged.cbegin(); saved != acknowledged.cend(); ++saved) {
                QByteArray record;
                if (saved.key() > count || !file.Read(saved.key(), &record)) {
                    ++lost;
                    continue;
                }
                const qint64 version = versionOf(record, saved.key());
                if (version < 0)
                    ++torn;
                else if (version < saved.value())
                    ++lost;
            }
            if (torn || lost)
                break;
        }
        QCOMPARE(torn, 0);
        QCOMPARE(lost, 0);
    }

    // A file system without locks is used without them.
    void noLocksOnTheFileSystem()
    {
        QTemporaryDir dir;
        PlatformFile::setLockAttempt([](int, bool) {
            errno = ENOLCK;
            return -1;
        });
        RecordFile file(dir.filePath(QStringLiteral("records.dat")), 64);
        const bool opened = file.Open();
        qint64 number = 0;
        const bool appended = file.Append(makeRecord(64, 1, 0), &number);
        QByteArray record;
        const bool read = file.Read(1, &record);
        PlatformFile::setLockAttempt(nullptr);
        QVERIFY(opened);
        QVERIFY2(appended, qPrintable(file.errorString()));
        QVERIFY(read);
        QCOMPARE(versionOf(record, 1), 0);
    }

    // A lock another copy holds makes a save give up after the deadline, with a reason.
    void aLockHeldElsewhereHasADeadline()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("records.dat"));
        RecordFile holder(path, 64);
        QVERIFY(holder.Open());
        QVERIFY(holder.Append(makeRecord(64, 1, 0)));
        QFile held(path);
        QVERIFY(held.open(QIODevice::ReadWrite));
        QString error;
        QVERIFY(PlatformFile::lockExclusive(held, &error));

        RecordFile waiter(path, 64);
        QVERIFY(waiter.Open());
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!waiter.Overwrite(1, makeRecord(64, 1, 1)));
        QVERIFY(waited.elapsed() >= PlatformFile::lockDeadlineMs - 100);
        QVERIFY(waited.elapsed() < PlatformFile::lockDeadlineMs + 2000);
        QVERIFY2(waiter.errorString().contains(QStringLiteral("held the file")), qPrintable(waiter.errorString()));
        PlatformFile::unlock(held);
        QVERIFY(waiter.Overwrite(1, makeRecord(64, 1, 1)));
    }
};

int main(int argc, char **argv)
{
    return Worker::main<QCoreApplication, TestCrashSafety>(argc, argv, runWorker);
}

#include "tst_crashsafety.moc"
