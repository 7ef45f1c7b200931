#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Small files read and written whole: the settings and password files, the
// logo, the spreadsheet exports.
//
// A save writes "<name>.tmp" beside the target (Quorvane.ini.tmp for
// Quorvane.ini), puts it on the disk, renames it over the target and puts
// the folder entry on the disk too: a crash, a full disk or a short write
// leaves the old file as it was. A failed save removes its temporary file;
// one left behind by a crash is overwritten and renamed away by the next
// save of the same file. On failure, reason holds an Italian sentence.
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
    struct Platform;
    Platform *m_platform = nullptr;
};

// The temporary file a save of path writes first.
QString WholeFileTemporary(const QString &path);

enum class WholeFileRead { Read, Missing, Unreadable, TooLarge };

// Reads a file of at most maxSize bytes without ever holding more than
// maxSize + 1 of them: a damaged file of any size costs no memory. Only Read
// fills bytes; Unreadable and TooLarge leave an Italian sentence in reason.
WholeFileRead ReadWholeFile(const QString &path, qint64 maxSize, QByteArray *bytes,
                            QString *reason = nullptr);

// The Italian sentence for a system error code (errno).
QString SystemReason(int code);
