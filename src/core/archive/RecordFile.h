#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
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
// boundary) must not leave a record that is half old and half new, and the
// file itself stays byte for byte what other programs read. So each write
// first puts what it is about to replace in a rollback journal beside the
// file, "<file>.journal", on the disk, then writes the record, then marks
// the journal spent. Open() finds the journal of a write that never
// finished and puts the old bytes back (an append is cut back to the last
// whole record); a journal that was itself cut short is ignored, as the
// record was not yet touched, and so is one whose record was written whole.
// The journal keeps one size and stays beside the file, so that writing it
// costs one sync of data and no change to the folder.
class RecordFile
{
public:
    RecordFile(QString path, qsizetype recordSize);
    ~RecordFile();

    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    const QString &path() const { return m_path; }
    qsizetype recordSize() const { return m_recordSize; }
    QString errorString() const { return m_error; }

    // Opens the file for reading and writing, creating it empty when it is
    // missing, and undoes a write that a crash left unfinished. An existing
    // file that cannot be opened so is left untouched.
    bool Open();

    static QString journalPath(const QString &path) { return path + QStringLiteral(".journal"); }
    bool isOpen() const { return m_file.isOpen(); }
    void Close();

    bool Count(qint64 *count);
    // 1 <= number <= count.
    bool Read(qint64 number, QByteArray *record);
    bool Overwrite(qint64 number, QByteArrayView record);
    // Writes just past the last whole record; number receives its number.
    bool Append(QByteArrayView record, qint64 *number = nullptr);

    // Hands every whole record to visit in file order, reading a few at a
    // time, until the end of the file or until visit returns false. visit
    // may use this file (read or write records) while the scan goes on.
    using Visitor = std::function<bool(qint64 number, QByteArrayView record)>;
    bool Scan(const Visitor &visit);

private:
    bool fail(const QString &what, const QString &reason);
    bool checkOpen(const QString &what);
    bool checkRecordSize(const QString &what, QByteArrayView record);
    bool countRecords(const QString &what, qint64 *count);
    // number is that of a whole record of the file as it is now.
    bool checkNumber(const QString &what, qint64 number);
    bool writeRecord(const QString &what, qint64 index, QByteArrayView record);
    bool writeBytes(const QString &what, qint64 offset, QByteArrayView bytes);
    // Puts on the disk what a write of record at offset is about to
    // replace: old, and the size the file had (an append's journal holds
    // no bytes).
    bool beginJournal(const QString &what, qint64 offset, qint64 restoreSize, QByteArrayView old,
                      QByteArrayView record);
    bool endJournal(const QString &what, bool sync = false);
    // Whether a write left a journal it did not mark spent.
    bool journalIsLive() const;
    // Undoes the write a crash left unfinished, if any.
    bool rollBack();
    qint64 readAt(qint64 offset, char *data, qint64 size);

    QString m_path;
    qsizetype m_recordSize;
    QFile m_file;
    QFile m_journal;
    QString m_error;
};
