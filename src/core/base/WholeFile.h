#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Small files read and written whole: the settings and password files, the
// logo, the spreadsheet exports.
//
// A save writes ".<name>.quorvane-tmp" beside the target
// (.Quorvane.ini.quorvane-tmp for Quorvane.ini), a name no user file has,
// puts it on the disk, renames it over the target and puts the folder entry
// on the disk too: a crash, a full disk or a short write leaves the old file
// as it was. A failed save removes its temporary file; one left behind by a
// crash is known to be ours, and the next save of the same file replaces it.
// A target that is a symbolic link is refused and left as it is: nothing is
// written through a link. On failure, reason holds an Italian sentence.
bool SaveWholeFile(const QString &path, QByteArrayView bytes, QString *reason = nullptr);

// The same save written a piece at a time, for files too large to hold
// (the spreadsheet exports): Open, Write as often as needed, Commit. A
// writer that goes away uncommitted removes its temporary file and leaves
// the target as it was. Each call returns false with an Italian reason once
// a step has failed.
class WholeFileWriter
{
public:
    explicit WholeFileWriter(const QString &path);
    ~WholeFileWriter();

    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;

    bool Open(QString *reason = nullptr);
    bool Write(QByteArrayView bytes, QString *reason = nullptr);
    bool Commit(QString *reason = nullptr);

private:
    bool fail(int code, QString *reason);
    void abandon();

    QString m_path;
    QByteArray m_target;
    QByteArray m_temporary;
    QByteArray m_folder;
    int m_fd = -1;
    qint64 m_written = 0;
    struct Platform;
    Platform *m_platform = nullptr;
};

// The temporary file a save of path writes first.
QString WholeFileTemporary(const QString &path);
inline const QString kTemporarySuffix = QStringLiteral(".quorvane-tmp");
// Whether a file name is that of one of our temporary files.
bool IsWholeFileTemporary(const QString &name);

// Removes the temporary files a crash left in folder, except those another
// copy of the program is writing now. Returns how many went.
int RemoveTemporaryLeftovers(const QString &folder);

// How long any wait for another copy of the program's lock lasts.
constexpr int kLockDeadlineMs = 5000;

// Makes folder and whatever of its parents is missing, each lasting on the
// disk (its parent synced) before this returns. On failure, reason holds an
// Italian sentence.
bool MakeLastingFolder(const QString &folder, QString *reason = nullptr);

// Holds, for its life, the lock that makes a read, edit and write of one
// small file a single step among copies of the program: it locks the
// file's folder, waiting at most a few seconds. Where the file system has
// no locks it holds none and says it does.
class FolderLock
{
public:
    explicit FolderLock(const QString &filePath);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    bool locked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

enum class WholeFileRead { Read, Missing, Unreadable, TooLarge };

// Reads a file of at most maxSize bytes without ever holding more than
// maxSize + 1 of them: a damaged file of any size costs no memory. Only Read
// fills bytes; Unreadable and TooLarge leave an Italian sentence in reason.
WholeFileRead ReadWholeFile(const QString &path, qint64 maxSize, QByteArray *bytes,
                            QString *reason = nullptr);

// The Italian sentence for a system error code (errno).
QString SystemReason(int code);
