#include "core/archive/ArchiveFiles.h"
#include "core/archive/RecordFile.h"
#include "core/base/DiskCalls.h"
#include "core/base/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

// What stands beside an archive under its journal's name is used only when
// it is this archive's own journal of an unfinished write of whole records:
// anything else is set aside with a message and never applied, and neither
// the archive nor its journal is written through a link.
namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray record(qsizetype size, int number, char fill = 'r')
{
    QByteArray bytes(size, fill);
    bytes.replace(0, 8, QByteArray::number(number).rightJustified(8, '0'));
    return bytes;
}

// An archive of count records, without a journal.
bool makeArchive(const QString &path, qsizetype size, int count)
{
    QByteArray bytes;
    for (int n = 1; n <= count; ++n)
        bytes += record(size, n);
    return writeFile(path, bytes);
}

// The journal a real overwrite of record number of path writes first: what
// a crash right after it would leave live.
QByteArray liveJournalOf(const QString &path, qsizetype size, int number)
{
    QByteArray first;
    const QByteArray journal = QFile::encodeName(RecordFile::journalPath(path));
    DiskCalls::setObserver([&](const DiskCalls::Event &event) {
        if (first.isEmpty() && event.kind == DiskCalls::Event::Written && event.path == journal)
            first = event.bytes;
    });
    RecordFile file(path, size);
    const bool saved = file.Open() && file.Overwrite(number, record(size, number, 'n'));
    DiskCalls::setObserver({});
    return saved ? first : QByteArray();
}

// FNV-1a, as the journal seals itself: a forged journal that passes its own check.
QByteArray resealed(QByteArray journal)
{
    quint64 hash = 14695981039346656037ULL;
    for (qsizetype i = 0; i < journal.size() - 8; ++i) {
        hash ^= quint8(journal.at(i));
        hash *= 1099511628211ULL;
    }
    for (int i = 0; i < 8; ++i)
        journal[journal.size() - 8 + i] = char((hash >> (8 * i)) & 0xff);
    return journal;
}

QByteArray withNumber(QByteArray journal, int at, quint64 value)
{
    for (int i = 0; i < 8; ++i)
        journal[at + i] = char((value >> (8 * i)) & 0xff);
    return resealed(journal);
}

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    // Each foreign journal is set aside; the archive keeps every byte, opens,
    // and saves again with a journal of its own.
    void foreignJournalsAreSetAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a file outside") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("another year's live journal") << "other year";
        QTest::newRow("the payer file's journal") << "payers";
        QTest::newRow("1 GiB") << "huge";
        QTest::newRow("a pipe") << "fifo";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("offset inside a record") << "inside";
        QTest::newRow("restores beyond the end") << "beyond";
        QTest::newRow("an older format") << "older";
    }

    void foreignJournalsAreSetAside()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QTemporaryDir outside;
        QVERIFY(dir.isValid() && outside.isValid());
        const qsizetype size = TSchedaRicevuta::Size;
        const QString path = ReceiptArchivePath(dir.path() + QLatin1Char('/'), QStringLiteral("2025"));
        const QString journal = RecordFile::journalPath(path);
        const QString elsewhere = outside.filePath(QStringLiteral("elsewhere"));
        QVERIFY(makeArchive(path, size, 6));
        const QByteArray before = fileBytes(path);

        if (kind == QLatin1String("link")) {
            QVERIFY(writeFile(elsewhere, "not the program's"));
            QVERIFY(QFile::link(elsewhere, journal));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(elsewhere, journal));
        } else if (kind == QLatin1String("other year") || kind == QLatin1String("payers")) {
            const bool payers = kind == QLatin1String("payers");
            const QString other = payers ? PayerFilePath(dir.path() + QLatin1Char('/'))
                                         : ReceiptArchivePath(dir.path() + QLatin1Char('/'), QStringLiteral("2024"));
            const qsizetype otherSize = payers ? TSchedaPagatore::Size : size;
            QVERIFY(makeArchive(other, otherSize, 3));
            const QByteArray live = liveJournalOf(other, otherSize, 2);
            QVERIFY(!live.isEmpty());
            QVERIFY(writeFile(journal, live));
        } else if (kind == QLatin1String("huge")) {
            QFile file(journal);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64(1) << 30));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(journal));
        } else {
            // This archive's own live journal, forged after the fact.
            const QByteArray live = liveJournalOf(path, size, 3);
            QVERIFY(!live.isEmpty());
            QVERIFY(writeFile(path, before));
            QByteArray forged;
            if (kind == QLatin1String("inside"))
                forged = withNumber(live, 16, quint64(2 * size + size / 2));
            else if (kind == QLatin1String("beyond"))
                forged = withNumber(withNumber(withNumber(live, 32, 0), 16, quint64(1) << 34), 24, quint64(1) << 34);
            else
                forged = resealed(QByteArray(live).replace(0, 8, "QVJOURN1"));
            QVERIFY(writeFile(journal, forged));
        }

        RecordFile file(path, size);
        QVERIFY2(file.Open(), qPrintable(file.errorString()));
        QVERIFY2(file.notice().contains(QStringLiteral("messo da parte")), qPrintable(file.notice()));
        QVERIFY(file.notice().contains(QStringLiteral("2025.ric.journal")));
        QCOMPARE(fileBytes(path), before);
        QVERIFY(!QFileInfo(journal).exists() && !QFileInfo(journal).isSymLink());
        QVERIFY(QFileInfo(journal + QStringLiteral(".scartato")).exists()
                || QFileInfo(journal + QStringLiteral(".scartato")).isSymLink());
        if (kind == QLatin1String("link"))
            QCOMPARE(fileBytes(elsewhere), QByteArray("not the program's"));
        if (kind == QLatin1String("dangling"))
            QVERIFY(!QFileInfo::exists(elsewhere));

        // Saving again works, with a journal of its own that a later crash could use.
        QVERIFY2(file.Overwrite(6, record(size, 6, 'z')), qPrintable(file.errorString()));
        qint64 count = 0;
        QVERIFY(file.Count(&count));
        QCOMPARE(count, 6);
        QCOMPARE(fileBytes(path).left(5 * size), before.left(5 * size));
        QVERIFY(QFileInfo(journal).isFile() && !QFileInfo(journal).isSymLink());
        QVERIFY(QFileInfo(journal).size() < 4 * size);
        file.Close();
        RecordFile again(path, size);
        QVERIFY(again.Open());
        QCOMPARE(again.notice(), QString());
    }

    // A live journal of this very archive is still applied: the record half
    // written goes back to what it was.
    void ownLiveJournalPutsTheRecordBack()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const qsizetype size = TSchedaPagatore::Size;
        const QString path = PayerFilePath(dir.path() + QLatin1Char('/'));
        QVERIFY(makeArchive(path, size, 3));
        const QByteArray before = fileBytes(path);
        const QByteArray live = liveJournalOf(path, size, 2);
        QVERIFY(!live.isEmpty());
        // The crash: the journal live, the record torn half-way.
        QByteArray torn = before;
        torn.replace(size, size / 2, QByteArray(size / 2, 'n'));
        QVERIFY(writeFile(path, torn));
        QVERIFY(writeFile(RecordFile::journalPath(path), live));
        RecordFile file(path, size);
        QVERIFY(file.Open());
        QCOMPARE(file.notice(), QString());
        QCOMPARE(fileBytes(path), before);
    }

    // Nothing is written through a link: neither the archive nor, at save
    // time, its journal. The link and what it leads to stay as they were.
    void linksAreRefused()
    {
        QTemporaryDir dir;
        QTemporaryDir outside;
        QVERIFY(dir.isValid() && outside.isValid());
        const qsizetype size = TSchedaRicevuta::Size;
        const QString target = outside.filePath(QStringLiteral("2025.ric"));
        QVERIFY(makeArchive(target, size, 2));
        const QString path = dir.filePath(QStringLiteral("2025.ric"));
        QVERIFY(QFile::link(target, path));
        RecordFile linked(path, size);
        QVERIFY(!linked.Open());
        QCOMPARE(linked.failure(), RecordFile::Failure::Refused);
        QCOMPARE(linked.reason(), SystemReason(ELOOP));

        // A link put in the journal's place while the archive is open.
        const QString own = dir.filePath(QStringLiteral("2026.ric"));
        QVERIFY(makeArchive(own, size, 2));
        const QByteArray before = fileBytes(own);
        RecordFile file(own, size);
        QVERIFY(file.Open());
        const QString elsewhere = outside.filePath(QStringLiteral("elsewhere"));
        QVERIFY(writeFile(elsewhere, "outside"));
        QVERIFY(QFile::link(elsewhere, RecordFile::journalPath(own)));
        QVERIFY(!file.Overwrite(1, record(size, 1, 'n')));
        QCOMPARE(file.failure(), RecordFile::Failure::Refused);
        QVERIFY(!file.Append(record(size, 3, 'n')));
        QCOMPARE(fileBytes(elsewhere), QByteArray("outside"));
        QCOMPARE(fileBytes(own), before);
    }

    // A pipe or a device where a record file should be is refused at once,
    // without hanging.
    void aPipeInPlaceOfTheArchiveIsRefused()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Pagatori.pro"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        RecordFile file(path, TSchedaPagatore::Size);
        QVERIFY(!file.Open());
        QCOMPARE(file.failure(), RecordFile::Failure::Refused);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestJournal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journal.moc"
