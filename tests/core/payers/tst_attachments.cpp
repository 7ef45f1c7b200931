/*
 * Exercises Attachments, which copies a file the user picks into the Documenti_Allegati folder of
 * the program folder. The tests cover the name rules and each CopyOutcome: Copied, Declined,
 * AlreadyThere, Failed and NameNotStorable. A refused or failed copy must leave the folder as it
 * was. init gives every test a fresh temporary directory holding the program folder "Programma"
 * and a "Scelti" folder for picked files. Faults are staged with pipes, links, a file or folder in
 * the way, and a lowered file-size limit. The consent callback is counted to show when the user is
 * asked.
 */
#include "core/base/WholeFile.h"
#include "core/payers/Attachments.h"

#include "support/PowerCut.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/resource.h>

using Attachments::CopyOutcome;
using Attachments::CopyResult;

namespace {

// A missing file reads as "<missing>", so it never compares equal to expected contents, empty ones
// included.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A short write counts as a failure too; qFatal ends the run rather than let a test go on without
// its setup.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Lowers the largest file this process may write, so that a write fails
// even for root; put back when it goes, also when a check fails.
class FileSizeLimit
{
public:
    // Only the soft limit is lowered, so the destructor can raise it back to the saved value.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of the signal
        // ending the process.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_saved;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // Restores the limit and then the old handler, so later tests and the QtTest log can write
    // freely.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    // The limits in force before, restored by the destructor.
    struct rlimit m_saved;
    // The SIGXFSZ handler in force before, put back by the destructor.
    void (*m_handler)(int);
};

} // namespace

class TestAttachments : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void folderEndsInTheSeparator();
    void names_data();
    void names();
    void copiesIntoAMissingFolder();
    void aCopyIntoANewFolderSurvivesAPowerCut();
    void aPipeIsNeitherCopiedNorReplaced();
    void existingFile_data();
    void existingFile();
    void theAttachmentItselfIsNotCopied_data();
    void theAttachmentItselfIsNotCopied();
    void failures_data();
    void failures();
    void failedReplaceKeepsTheOldFile();
    void aCrashLeftoverNeverBlocksANewCopy();
    void unstorableNameIsNotCopied_data();
    void unstorableNameIsNotCopied();

private:
    // Plain concatenation, which relies on Folder ending in '/', as folderEndsInTheSeparator
    // checks.
    QString attachment(const QString &name) const { return Attachments::Folder(m_folder) + name; }
    QString outside(const QString &name, const QByteArray &bytes);

    // Held by pointer so init can replace it per test; replacing it deletes the previous directory
    // and all it holds.
    std::unique_ptr<QTemporaryDir> m_dir;
    ProgramFolder m_folder;
};

// QtTest calls this before each test function and each data row, so no test sees another's files.
// The attachments folder itself is not made here: tests that need it call mkpath, and the others
// show the copy creating it.
void TestAttachments::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = ProgramFolder(m_dir->filePath(QStringLiteral("Programma")));
    QVERIFY(QDir().mkpath(m_folder.path()));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("Scelti"))));
}

// A file the user picks, somewhere outside the program folder.
QString TestAttachments::outside(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(QStringLiteral("Scelti/") + name);
    write(path, bytes);
    return path;
}

void TestAttachments::folderEndsInTheSeparator()
{
    // m_folder.path() already ends in a separator, so the folder name follows it directly.
    QCOMPARE(Attachments::Folder(m_folder), m_folder.path() + QStringLiteral("Documenti_Allegati/"));
    QVERIFY(!Attachments::Folder(m_folder).contains(QLatin1Char('\\')));
}

void TestAttachments::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("storable");
    // IsStorableName and AttachmentPath differ. Trimmed blanks, characters beyond Windows-1252 and
    // names over 250 characters are not storable, yet still get a path. Empty, dot, climbing,
    // absolute, nested and control-character names get none.
    QTest::addColumn<QString>("path"); // relative to the attachments folder; "-" for none
    QTest::newRow("plain") << "contratto.pdf" << true << "contratto.pdf";
    QTest::newRow("Windows-1252 text") << "Fattura n. 3 – però €.pdf" << true << "Fattura n. 3 – però €.pdf";
    QTest::newRow("two dots inside") << "bozza..finale.txt" << true << "bozza..finale.txt";
    QTest::newRow("no dot") << "LEGGIMI" << true << "LEGGIMI";
    QTest::newRow("slot text with blanks around") << "  nota.txt \t" << false << "nota.txt";
    QTest::newRow("empty") << "" << false << "-";
    QTest::newRow("blank") << "   " << false << "-";
    QTest::newRow("parent folder") << ".." << false << "-";
    QTest::newRow("this folder") << "." << false << "-";
    QTest::newRow("climbs with slashes") << "../../etc/passwd" << false << "-";
    QTest::newRow("climbs with backslashes") << "..\\..\\Windows\\win.ini" << false << "-";
    QTest::newRow("absolute") << "/etc/passwd" << false << "-";
    QTest::newRow("sub-folder") << "sotto/file.txt" << false << "-";
    QTest::newRow("Windows sub-folder") << "sotto\\file.txt" << false << "-";
    QTest::newRow("control character") << "a\x01" "b.txt" << false << "-";
    QTest::newRow("beyond Windows-1252") << "日本.txt" << false << "日本.txt";
    // 246 letters plus ".txt" makes 250 characters, the longest storable name; the next row's 251
    // is one too many.
    QTest::newRow("250 characters") << QString(246, QLatin1Char('a')) + ".txt" << true
                                    << QString(246, QLatin1Char('a')) + ".txt";
    QTest::newRow("251 characters") << QString(247, QLatin1Char('a')) + ".txt" << false
                                    << QString(247, QLatin1Char('a')) + ".txt";
}

void TestAttachments::names()
{
    QFETCH(QString, name);
    QFETCH(bool, storable);
    QFETCH(QString, path);
    QCOMPARE(Attachments::IsStorableName(name), storable);
    QCOMPARE(Attachments::AttachmentPath(m_folder, name), path == QLatin1String("-") ? QString() : attachment(path));
}

void TestAttachments::copiesIntoAMissingFolder()
{
    const QString source = outside(QStringLiteral("Carta d'identità.pdf"), "%PDF- identity card");
    int asked = 0;
    // The comma expression counts the call and consents; asked must stay 0 because nothing stands
    // under that name yet.
    const CopyResult result = Attachments::CopyIntoAttachments(m_folder, source, [&] { return ++asked, true; });
    QCOMPARE(result.outcome, CopyOutcome::Copied);
    QCOMPARE(result.name, QStringLiteral("Carta d'identità.pdf"));
    QCOMPARE(asked, 0);
    QCOMPARE(bytesOf(attachment(result.name)), QByteArray("%PDF- identity card"));
    QCOMPARE(bytesOf(source), QByteArray("%PDF- identity card"));
    // Listing hidden files too shows no temporary file was left beside the copy.
    QCOMPARE(QDir(Attachments::Folder(m_folder)).entryList(QDir::Files | QDir::Hidden),
             QStringList{result.name});
}

// The folder the copy made, and the copy itself, are on the disk once the
// copy says it is done: a power cut after that finds the whole attachment.
void TestAttachments::aCopyIntoANewFolderSurvivesAPowerCut()
{
    // Larger than one small write, so a copy cut short would show as a partial file.
    const QByteArray bytes = QByteArray(3000, 'p').prepend("%PDF- contract ");
    const QString source = outside(QStringLiteral("contratto.pdf"), bytes);
    QTemporaryDir scratch(PowerCut::scratchTemplate());
    QVERIFY(scratch.isValid());
    PowerCut cut(m_folder.path());
    QCOMPARE(Attachments::CopyIntoAttachments(m_folder, source, [] { return true; }).outcome, CopyOutcome::Copied);
    cut.acknowledge(QStringLiteral("copied"));
    QString problem;
    // The callback checks each folder state PowerCut gives it. Before the "copied"
    // acknowledgement, a missing or partial copy is allowed. After it, the file must hold every
    // byte. Once problem is set, the callback keeps returning false.
    const bool held = cut.eachState(
        [&](const QString &folder, const QStringList &acknowledged) {
            QFile copy(folder + QStringLiteral("/Documenti_Allegati/contratto.pdf"));
            const QByteArray found = copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
            if (!acknowledged.isEmpty() && found != bytes)
                problem = QStringLiteral("the acknowledged copy holds %1 bytes").arg(found.size());
            return problem.isEmpty();
        },
        scratch.filePath(QStringLiteral("state")));
    QVERIFY2(held, qPrintable(problem + QStringLiteral(" — ") + cut.lastState()));
}

// A pipe chosen as the document would never end; a pipe standing where the
// copy goes is not replaced by a plain file.
void TestAttachments::aPipeIsNeitherCopiedNorReplaced()
{
    const QString pipe = m_dir->filePath(QStringLiteral("Scelti/tubo"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A pipe as the source is refused with the ENODEV reason SaveWholeFile gives for anything that
    // is not a plain file, instead of reading from it for ever.
    CopyResult result = Attachments::CopyIntoAttachments(m_folder, pipe, [] { return true; });
    QCOMPARE(result.outcome, CopyOutcome::Failed);
    QCOMPARE(result.reason, SystemReason(ENODEV));

    QVERIFY(QDir().mkpath(Attachments::Folder(m_folder)));
    // A pipe stands under the destination name this time, with an ordinary source file.
    QCOMPARE(::mkfifo(QFile::encodeName(attachment(QStringLiteral("nota.txt"))).constData(), 0600), 0);
    result = Attachments::CopyIntoAttachments(m_folder, outside(QStringLiteral("nota.txt"), "nota"), [] { return true; });
    QCOMPARE(result.outcome, CopyOutcome::Failed);
    // The pipe is still there: no plain file replaced it.
    QVERIFY(QFileInfo(attachment(QStringLiteral("nota.txt"))).isFile() == false);
}

void TestAttachments::existingFile_data()
{
    QTest::addColumn<bool>("consent");
    QTest::addColumn<CopyOutcome>("outcome");
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("replaced on consent") << true << CopyOutcome::Copied << QByteArray("new contract");
    QTest::newRow("declined") << false << CopyOutcome::Declined << QByteArray("old contract");
}

void TestAttachments::existingFile()
{
    QFETCH(bool, consent);
    QFETCH(CopyOutcome, outcome);
    QFETCH(QByteArray, kept);
    QVERIFY(QDir().mkpath(Attachments::Folder(m_folder)));
    write(attachment(QStringLiteral("contratto.pdf")), "old contract");
    const QString source = outside(QStringLiteral("contratto.pdf"), "new contract");
    int asked = 0;
    // Returns the row's consent, counting calls; the existing "contratto.pdf" must make the copy
    // ask exactly once.
    const CopyResult result = Attachments::CopyIntoAttachments(m_folder, source, [&] {
        ++asked;
        return consent;
    });
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.name, QStringLiteral("contratto.pdf"));
    QCOMPARE(asked, 1);
    QCOMPARE(bytesOf(attachment(QStringLiteral("contratto.pdf"))), kept);
    // On both answers the folder holds only the one file, with no temporary left over.
    QCOMPARE(QDir(Attachments::Folder(m_folder)).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("contratto.pdf")});
}

void TestAttachments::theAttachmentItselfIsNotCopied_data()
{
    QTest::addColumn<QString>("chosen"); // relative to the program folder
    QTest::newRow("straight") << "Documenti_Allegati/contratto.pdf";
    // The path has ".." and "." in it, yet the copy still sees that the source is the attachment
    // itself.
    QTest::newRow("a roundabout way") << "Documenti_Allegati/../Documenti_Allegati/./contratto.pdf";
}

void TestAttachments::theAttachmentItselfIsNotCopied()
{
    QFETCH(QString, chosen);
    QVERIFY(QDir().mkpath(Attachments::Folder(m_folder)));
    write(attachment(QStringLiteral("contratto.pdf")), "the contract");
    bool asked = false;
    const CopyResult result = Attachments::CopyIntoAttachments(m_folder, m_folder.file(chosen), [&] {
        asked = true;
        return true;
    });
    // The user is not asked and the file is not rewritten.
    QCOMPARE(result.outcome, CopyOutcome::AlreadyThere);
    QCOMPARE(result.name, QStringLiteral("contratto.pdf"));
    QVERIFY(!asked);
    QCOMPARE(bytesOf(attachment(QStringLiteral("contratto.pdf"))), QByteArray("the contract"));
}

void TestAttachments::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    // Each reason is matched as a prefix of result.reason, so text after it, such as a path, may
    // vary.
    QTest::newRow("file too large for the disk") << "limit" << "Il file supera la dimensione consentita.";
    QTest::newRow("chosen file vanished") << "vanished" << "Il file o la cartella non esiste.";
    QTest::newRow("a file where the folder goes") << "folder" << "Impossibile creare la cartella";
    QTest::newRow("a folder where the file goes") << "dir" << "Al posto del file c'è una cartella.";
    QTest::newRow("a link where the file goes") << "link" << "Al posto del file c'è un collegamento simbolico";
    // Documenti_Allegati is a link to a folder outside the program folder; the copy must fail
    // rather than write through it.
    QTest::newRow("the folder is a link") << "folder link" << "La cartella";
}

// Nothing in the attachments folder changes and the reason is said.
void TestAttachments::failures()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    // 64 KiB, well over the 1000-byte limit the "limit" row sets.
    const QByteArray photo(64 * 1024, 'x');
    QString source = outside(QStringLiteral("foto.jpg"), photo);
    const QString folder = Attachments::Folder(m_folder);
    // Where links lead: a file and a folder outside the program's folder.
    QTemporaryDir elsewhere;
    const QString outsideFile = elsewhere.filePath(QStringLiteral("documento.txt"));
    write(outsideFile, "a file outside");
    if (fault == QLatin1String("folder")) {
        write(m_folder.file(QStringLiteral("Documenti_Allegati")), "not a folder");
    } else if (fault == QLatin1String("folder link")) {
        QVERIFY(QFile::link(elsewhere.path(), m_folder.file(QStringLiteral("Documenti_Allegati"))));
    } else {
        QVERIFY(QDir().mkpath(folder));
        // A second file gives the listing an entry that must come through the failed copy
        // unchanged.
        write(attachment(QStringLiteral("altro.txt")), "another card's file");
    }
    if (fault == QLatin1String("vanished"))
        QVERIFY(QFile::remove(source));
    if (fault == QLatin1String("dir"))
        QVERIFY(QDir().mkdir(attachment(QStringLiteral("foto.jpg"))));
    if (fault == QLatin1String("link"))
        QVERIFY(QFile::link(outsideFile, attachment(QStringLiteral("foto.jpg"))));
    // Lists each entry as name=contents, or name=dir for folders. bytesOf follows links, so a link
    // entry shows the contents of the file it leads to.
    const auto before = [&] {
        QStringList listing;
        for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            listing << info.fileName() + QLatin1Char('=') + QString::fromLatin1(info.isDir() ? "dir" : bytesOf(info.filePath()));
        return listing;
    };
    const QStringList listing = before();

    CopyResult result;
    {
        // The limit holds only for the copy. Rows other than "limit" ask for no limit at all, so
        // they fail for their own reasons.
        const FileSizeLimit limit(fault == QLatin1String("limit") ? rlim_t(1000) : RLIM_INFINITY);
        result = Attachments::CopyIntoAttachments(m_folder, source, [] { return true; });
    }
    QCOMPARE(result.outcome, CopyOutcome::Failed);
    QCOMPARE(result.name, QStringLiteral("foto.jpg"));
    QVERIFY2(result.reason.startsWith(reason), qPrintable(result.reason));
    // The folder is unchanged, the linked outside file is unchanged, and nothing new was created
    // outside through a link.
    QCOMPARE(before(), listing);
    QCOMPARE(bytesOf(outsideFile), QByteArray("a file outside"));
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("documento.txt")});
}

// A copy killed half-way leaves its temporary file; the next copy of the
// same name replaces it, and a user's own "foto.jpg.tmp" is just a file.
void TestAttachments::aCrashLeftoverNeverBlocksANewCopy()
{
    QVERIFY(QDir().mkpath(Attachments::Folder(m_folder)));
    const QString leftover = WholeFileTemporary(attachment(QStringLiteral("foto.jpg")));
    // The temporary name is the target's name with a leading dot and a ".quorvane-tmp" suffix, so
    // it cannot clash with a user's "foto.jpg.tmp".
    QCOMPARE(QFileInfo(leftover).fileName(), QStringLiteral(".foto.jpg.quorvane-tmp"));
    write(leftover, "half a photo");
    write(attachment(QStringLiteral("foto.jpg.tmp")), "another card's photo");
    const QString source = outside(QStringLiteral("foto.jpg"), "the whole photo");
    const CopyResult result = Attachments::CopyIntoAttachments(m_folder, source, [] { return true; });
    QCOMPARE(result.outcome, CopyOutcome::Copied);
    QCOMPARE(bytesOf(attachment(QStringLiteral("foto.jpg"))), QByteArray("the whole photo"));
    // The leftover was replaced by the finished copy, so no temporary remains.
    QVERIFY(!QFile::exists(leftover));
    QCOMPARE(bytesOf(attachment(QStringLiteral("foto.jpg.tmp"))), QByteArray("another card's photo"));
}

void TestAttachments::failedReplaceKeepsTheOldFile()
{
    QVERIFY(QDir().mkpath(Attachments::Folder(m_folder)));
    write(attachment(QStringLiteral("foto.jpg")), "the old photo");
    const QString source = outside(QStringLiteral("foto.jpg"), QByteArray(64 * 1024, 'n'));
    CopyResult result;
    bool asked = false;
    {
        const FileSizeLimit limit(1000);
        // The assignment yields true, so consent is given and counted. The write then fails under
        // the 1000-byte limit.
        result = Attachments::CopyIntoAttachments(m_folder, source, [&] { return asked = true; });
    }
    QVERIFY(asked);
    QCOMPARE(result.outcome, CopyOutcome::Failed);
    QCOMPARE(bytesOf(attachment(QStringLiteral("foto.jpg"))), QByteArray("the old photo"));
    // The old photo survives the failed replacement, and no temporary file is left beside it.
    QCOMPARE(QDir(Attachments::Folder(m_folder)).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("foto.jpg")});
}

void TestAttachments::unstorableNameIsNotCopied_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("beyond Windows-1252") << "写真.jpg";
    // A leading blank makes the name unstorable, as in the names rows where blanks around a name
    // are rejected.
    QTest::newRow("leading blank") << " foto.jpg";
    QTest::newRow("backslash in a Linux name") << "a\\b.jpg";
    // 251 characters with no extension, one over the 250 allowed.
    QTest::newRow("too long for the card") << QString(251, QLatin1Char('f'));
}

void TestAttachments::unstorableNameIsNotCopied()
{
    QFETCH(QString, name);
    const QString source = outside(name, "photo");
    const CopyResult result = Attachments::CopyIntoAttachments(m_folder, source, [] { return true; });
    QCOMPARE(result.outcome, CopyOutcome::NameNotStorable);
    QCOMPARE(result.name, name);
    // The name is rejected before anything is written: the attachments folder is not even created.
    QVERIFY(!QFileInfo::exists(Attachments::Folder(m_folder)));
}

QTEST_GUILESS_MAIN(TestAttachments)
#include "tst_attachments.moc"
