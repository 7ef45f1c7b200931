#include "core/base/Profile.h"
#include "core/base/ProgramFolder.h"

#include "support/Worker.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

// Worker: writes a setting into the folder this copy of the executable
// finds for itself, and prints that folder's name as raw bytes, or "none".
int runWorker()
{
    const std::optional<ProgramFolder> folder = ProgramFolder::ofApplication();
    if (folder && !Profile(folder->settingsFile()).Write(QStringLiteral("Ricevente"), QStringLiteral("Rigo 1"),
                                                         QStringLiteral("Studio Bianchi")))
        return 1;
    const QByteArray out = folder ? QFile::encodeName(folder->path()) : QByteArray("none");
    return fwrite(out.constData(), 1, size_t(out.size()), stdout) == size_t(out.size()) ? 0 : 1;
}

} // namespace

class TestProgramFolder : public QObject
{
    Q_OBJECT

private slots:
    void folderOfAnExecutablePath_data()
    {
        QTest::addColumn<QByteArray>("executable");
        QTest::addColumn<std::optional<QByteArray>>("folder");
        QTest::newRow("plain") << QByteArray("/opt/Quorvane/quorvane") << std::optional<QByteArray>("/opt/Quorvane/");
        QTest::newRow("UTF-8 and blanks") << QByteArray("/home/Studio Città/quorvane")
                                          << std::optional<QByteArray>("/home/Studio Città/");
        QTest::newRow("at the root") << QByteArray("/quorvane") << std::optional<QByteArray>("/");
        QTest::newRow("no folder") << QByteArray("quorvane") << std::optional<QByteArray>();
        QTest::newRow("nothing") << QByteArray() << std::optional<QByteArray>();
        QTest::newRow("Latin-1 byte") << QByteArray("/opt/Quorv\xE8ne/quorvane") << std::optional<QByteArray>();
    }
    void folderOfAnExecutablePath()
    {
        QFETCH(QByteArray, executable);
        QFETCH(std::optional<QByteArray>, folder);
        const std::optional<ProgramFolder> found = ProgramFolder::ofExecutable(executable);
        QCOMPARE(found.has_value(), folder.has_value());
        if (found)
            QCOMPARE(QFile::encodeName(found->path()), *folder);
    }

    // A copy of this executable in a folder of each name reports where it is.
    void copyFindsItsOwnFolder_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("named"); // by its own path, not through a handle
        QTest::newRow("UTF-8 and blanks") << QByteArray("Studio Citt\xC3\xA0") << true;
        // Qt has no file name for these bytes: the folder is reached through a handle.
        QTest::newRow("Latin-1 byte") << QByteArray("Quorv\xE8ne") << false;
    }
    void copyFindsItsOwnFolder()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, named);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray folder = QFile::encodeName(dir.path()) + '/' + name;
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        const QByteArray copy = folder + "/quorvane";
        // QTemporaryDir cannot name what lies in a folder Qt cannot name.
        const QByteArray settings = folder + "/Quorvane.ini";
        const auto cleanup = qScopeGuard([&] {
            ::unlink(settings.constData());
            ::unlink(copy.constData());
            ::rmdir(folder.constData());
        });
        {
            QFile source(QCoreApplication::applicationFilePath());
            QVERIFY(source.open(QIODevice::ReadOnly));
            FILE *target = fopen(copy.constData(), "wb");
            QVERIFY(target);
            const QByteArray bytes = source.readAll();
            QCOMPARE(fwrite(bytes.constData(), 1, size_t(bytes.size()), target), size_t(bytes.size()));
            QCOMPARE(fclose(target), 0);
            QCOMPARE(::chmod(copy.constData(), 0755), 0);
        }
        // The program is started through a link with a plain name, as a
        // shortcut would; the folder comes from the file itself.
        const QString link = dir.filePath(QStringLiteral("avvio"));
        QCOMPARE(::symlink(copy.constData(), QFile::encodeName(link).constData()), 0);
        QProcess worker;
        worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker.start(link, {Worker::kFlag});
        QVERIFY(worker.waitForFinished(60000));
        QCOMPARE(worker.exitCode(), 0);
        const QByteArray out = worker.readAllStandardOutput();
        if (named)
            QCOMPARE(out, folder + '/');
        else
            QVERIFY2(out.startsWith("/proc/self/fd/"), out.constData());
        // Whatever the name, the settings went into the program's own folder.
        FILE *ini = fopen(settings.constData(), "rb");
        QVERIFY(ini);
        char bytes[64] = {};
        const size_t got = fread(bytes, 1, sizeof bytes - 1, ini);
        fclose(ini);
        QCOMPARE(QByteArray(bytes, qsizetype(got)), QByteArray("[Ricevente]\r\nRigo 1=Studio Bianchi\r\n"));
    }
};

int main(int argc, char **argv)
{
    return Worker::main<QCoreApplication, TestProgramFolder>(argc, argv, [](const QStringList &) { return runWorker(); });
}

#include "tst_programfolder.moc"
