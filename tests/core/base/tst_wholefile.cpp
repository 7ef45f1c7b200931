#include "core/base/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Whole-file saves replace only a plain file, never hang on what stands
// under their names, and give up waiting for another copy in time.
class TestWholeFile : public QObject
{
    Q_OBJECT

private slots:
    void onlyAPlainFileIsReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a pipe") << "fifo";
        QTest::newRow("a character device") << "device";
    }

    void onlyAPlainFileIsReplaced()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("Riepilogo.pdf"));
        const QByteArray name = QFile::encodeName(target);
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
            QSKIP("making a device node needs privileges this run lacks");
        }
        QString reason;
        QVERIFY(!SaveWholeFile(target, "%PDF-1.4", &reason));
        QCOMPARE(reason, SystemReason(ENODEV));
        struct stat status;
        QCOMPARE(::lstat(name.constData(), &status), 0);
        QVERIFY(!S_ISREG(status.st_mode));
        QVERIFY(!QFileInfo::exists(WholeFileTemporary(target)));
        // Nor is it read as a file, where reading would wait for ever.
        QByteArray bytes;
        QCOMPARE(ReadWholeFile(target, 1024, &bytes, &reason), WholeFileRead::Unreadable);
    }

    // A pipe left under the temporary name is ours: it goes, and the save is made.
    void aPipeUnderTheTemporaryNameGoes()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("Quorvane.ini"));
        QCOMPARE(::mkfifo(QFile::encodeName(WholeFileTemporary(target)).constData(), 0600), 0);
        QString reason;
        QVERIFY2(SaveWholeFile(target, "[Ricevente]\r\n", &reason), qPrintable(reason));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("[Ricevente]\r\n"));
        QVERIFY(!QFileInfo::exists(WholeFileTemporary(target)));
    }

    // Another copy writing the same file holds its temporary file: the save
    // waits for it, but not for ever, and says so.
    void theWaitForAnotherCopyEnds()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("Quorvane.ini"));
        const QByteArray temporary = QFile::encodeName(WholeFileTemporary(target));
        const int other = ::open(temporary.constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(other >= 0);
        struct flock whole{};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        QCOMPARE(::fcntl(other, F_OFD_SETLK, &whole), 0);
        QElapsedTimer waited;
        waited.start();
        QString reason;
        QVERIFY(!SaveWholeFile(target, "x", &reason));
        QVERIFY(waited.elapsed() >= kLockDeadlineMs - 100);
        QCOMPARE(reason, SystemReason(EBUSY));
        QVERIFY(reason.contains(QStringLiteral("altra copia del programma")));
        ::close(other);
        QVERIFY2(SaveWholeFile(target, "x", &reason), qPrintable(reason));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestWholeFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wholefile.moc"
