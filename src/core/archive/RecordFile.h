#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// A flat file of fixed-size records, numbered from 1, without header: record
// k starts at byte (k - 1) * recordSize. Trailing bytes short of a whole
// record are not a record; the next append writes over them.
//
// Open it for one user action and close it at the end (the destructor closes
// too). Every operation returns false on failure and leaves the reason in
// errorString(); nothing is shown to the user. Every write is one write of
// the whole record, on the disk before the call returns; appends and
// overwrites hold the file's exclusive lock, so copies of the program on
// several workstations can share one file without losing a record. Reads
// and scans hold a shared lock while they read, so they never see a record
// half overwritten.
//
// A write killed half-way (the system stops a killed write at a page
// boundary), or cut by a power loss, must not leave a record that is half
// old and half new, and the file itself stays byte for byte what other
// programs read. So each write first puts what it is about to replace in a
// rollback journal beside the file, "<file>.journal", on the disk, then
// writes the record, then marks the journal spent. Open() finds the journal
// of a write that never finished and puts the old bytes back (an append is
// cut back to the last whole record); a journal that was itself cut short is
// ignored, as the record was not yet touched, and so is one whose record was
// written whole. The journal keeps one size and stays beside the file, so
// that writing it costs one sync of data and no change to the folder; a
// file or journal that the save creates has its name put on the disk too,
// before the save returns.
//
// A journal names the file and the record size it belongs to, and is used
// only when it is a plain file that restores whole records inside this
// file. Anything else found under its name (a link, a pipe, another file's
// journal, a damaged one) is never applied: Open() renames it
// "<file>.journal.scartato" and says so in notice(). Nothing is written
// through a link, neither the file nor its journal.
class RecordFile
{
public:
    RecordFile(QString path, qsizetype recordSize);
    ~RecordFile();

    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    const QString &path() const { return m_path; }
    qsizetype recordSize() const { return m_recordSize; }
    // The system's words, for a diagnostic.
    QString errorString() const { return m_error; }

    // What kind of failure the last operation met, for a window to word it.
    enum class Failure {
        None,
        Busy,    // another copy of the program held the file past the deadline
        Changed, // the record is no longer what the caller showed (Overwrite)
        Refused, // a link, a pipe or a device in place of the file or its journal
        Other,   // see reason()
    };
    Failure failure() const { return m_failure; }
    // An Italian sentence saying why the last operation failed.
    QString reason() const { return m_reason; }
    // An Italian sentence when Open() found a journal it would not use and
    // set it aside; empty otherwise.
    QString notice() const { return m_notice; }
    // Told every notice as it happens, so the program can show it whatever
    // opened the file. Empty: nobody is told.
    using NoticeObserver = std::function<void(const QString &notice)>;
    static void setNoticeObserver(NoticeObserver observer);

    // Opens the file for reading and writing, creating it empty when it is
    // missing, and undoes a write that a crash left unfinished. An existing
    // file that cannot be opened so is left untouched.
    bool Open();

    static QString journalPath(const QString &path) { return path + QStringLiteral(".journal"); }
    bool isOpen() const { return m_fd >= 0; }
    void Close();

    bool Count(qint64 *count);
    // 1 <= number <= count.
    bool Read(qint64 number, QByteArray *record);
    // When stillAsShown is given, the record is written only if what the
    // file holds now passes it (checked under the lock); else Changed.
    using Check = std::function<bool(QByteArrayView current)>;
    bool Overwrite(qint64 number, QByteArrayView record, const Check &stillAsShown = {});
    // Writes just past the last whole record; number receives its number.
    bool Append(QByteArrayView record, qint64 *number = nullptr);

    // Hands every whole record to visit in file order, reading a few at a
    // time, until the end of the file or until visit returns false. visit
    // may use this file (read or write records) while the scan goes on.
    using Visitor = std::function<bool(qint64 number, QByteArrayView record)>;
    bool Scan(const Visitor &visit);

    // Hands the whole file, trailing bytes included, to sink a block at a
    // time under one shared lock: a copy of the file as it stood at one
    // moment, no save half done in it. Stops with false when sink does.
    using Sink = std::function<bool(QByteArrayView block)>;
    bool ReadWhole(const Sink &sink);

private:
    // Clears the last failure; false when the file is not open.
    bool begin(const QString &what);
    void closeJournal();
    bool fail(const QString &what, const QString &reason, int code = 0);
    bool failWith(const QString &what, int code);
    bool checkOpen(const QString &what);
    bool checkRecordSize(const QString &what, QByteArrayView record);
    bool countRecords(const QString &what, qint64 *count);
    // number is that of a whole record of the file as it is now.
    bool checkNumber(const QString &what, qint64 number);
    bool writeBytes(const QString &what, qint64 offset, QByteArrayView bytes);
    // Puts on the disk what a write of record at offset is about to
    // replace: old, and the size the file had (an append's journal holds
    // no bytes).
    bool beginJournal(const QString &what, qint64 offset, qint64 restoreSize, QByteArrayView old,
                      QByteArrayView record);
    bool endJournal(const QString &what, bool sync = false);
    // Looks at the journal Open() finds, and undoes the write a crash left
    // unfinished, if any.
    bool checkJournal();
    bool inspectJournal();
    void setJournalAside(const QString &why);
    qint64 readAt(qint64 offset, char *data, qint64 size);

    QString m_path;
    qsizetype m_recordSize;
    int m_fd = -1;
    int m_journal = -1;
    QString m_error;
    QString m_reason;
    QString m_notice;
    Failure m_failure = Failure::None;
};
