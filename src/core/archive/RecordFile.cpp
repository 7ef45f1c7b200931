#include "core/archive/RecordFile.h"

#include "core/archive/PlatformFile.h"

#include <QDir>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace {

// What one system call reads during a scan: large enough that a year of
// receipts costs few calls, small enough that memory stays flat.
constexpr qint64 kScanBlockBytes = 256 * 1024;

// Holds one of the file's locks for the life of the object: the exclusive
// one while writing, a shared one while reading.
class FileLock
{
public:
    enum Kind { Shared, Exclusive };
    FileLock(QFile &file, Kind kind) : m_file(file)
    {
        m_locked = kind == Exclusive ? PlatformFile::lockExclusive(file, &m_error)
                                     : PlatformFile::lockShared(file, &m_error);
    }
    ~FileLock()
    {
        if (m_locked)
            PlatformFile::unlock(m_file);
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool locked() const { return m_locked; }
    const QString &error() const { return m_error; }

private:
    QFile &m_file;
    bool m_locked = false;
    QString m_error;
};

// The journal: magic, the offset of the write, the size to give the file
// back, the length of the old bytes, a checksum of the new record, room for
// a record's old bytes (its length whatever the write, so rewriting the
// journal never changes its size and costs one sync of data alone), then a
// checksum of all that. Numbers are little-endian.
constexpr char kJournalMagic[8] = {'Q', 'V', 'J', 'O', 'U', 'R', 'N', '1'};
constexpr qsizetype kJournalHeader = 8 + 4 * 8;

// FNV-1a: enough to tell a journal cut short from a whole one, and a record
// written whole from one that is not.
quint64 checksum(QByteArrayView bytes)
{
    quint64 hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash ^= quint8(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

void putNumber(char *at, quint64 value)
{
    for (int i = 0; i < 8; ++i)
        at[i] = char((value >> (8 * i)) & 0xff);
}

quint64 numberAt(QByteArrayView bytes, qsizetype at)
{
    quint64 value = 0;
    for (int i = 0; i < 8; ++i)
        value |= quint64(quint8(bytes.at(at + i))) << (8 * i);
    return value;
}

struct Journal
{
    qint64 offset = 0;
    qint64 restoreSize = 0;
    quint64 newChecksum = 0;
    QByteArray old;
};

QByteArray encodeJournal(qsizetype recordSize, qint64 offset, qint64 restoreSize, QByteArrayView old,
                         QByteArrayView record)
{
    QByteArray bytes(kJournalHeader + recordSize + 8, '\0');
    std::copy(std::begin(kJournalMagic), std::end(kJournalMagic), bytes.data());
    putNumber(bytes.data() + 8, quint64(offset));
    putNumber(bytes.data() + 16, quint64(restoreSize));
    putNumber(bytes.data() + 24, quint64(old.size()));
    putNumber(bytes.data() + 32, checksum(record));
    std::copy(old.begin(), old.end(), bytes.data() + kJournalHeader);
    putNumber(bytes.data() + bytes.size() - 8, checksum(QByteArrayView(bytes).first(bytes.size() - 8)));
    return bytes;
}

// False for a journal that is not whole (its write never reached the
// record) or that a finished write marked as spent.
bool decodeJournal(QByteArrayView bytes, qsizetype recordSize, Journal *journal)
{
    if (bytes.size() != kJournalHeader + recordSize + 8
        || !bytes.startsWith(QByteArrayView(kJournalMagic, sizeof kJournalMagic)))
        return false;
    if (numberAt(bytes, bytes.size() - 8) != checksum(bytes.first(bytes.size() - 8)))
        return false;
    const quint64 length = numberAt(bytes, 24);
    if (length > quint64(recordSize))
        return false;
    journal->offset = qint64(numberAt(bytes, 8));
    journal->restoreSize = qint64(numberAt(bytes, 16));
    journal->newChecksum = numberAt(bytes, 32);
    journal->old = bytes.sliced(kJournalHeader, qsizetype(length)).toByteArray();
    return journal->offset >= 0 && journal->restoreSize >= 0;
}

} // namespace

RecordFile::RecordFile(QString path, qsizetype recordSize)
    : m_path(std::move(path)), m_recordSize(recordSize)
{
    Q_ASSERT(recordSize > 0);
}

RecordFile::~RecordFile()
{
    Close();
}

bool RecordFile::Open()
{
    Close();
    m_error.clear();
    m_file.setFileName(m_path);
    // Unbuffered: each record goes to the system in one write, and reads see
    // what other copies of the program wrote a moment ago.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return fail(QStringLiteral("open"), m_file.errorString());
    if (journalIsLive() && !rollBack()) {
        m_file.close();
        return false;
    }
    return true;
}

void RecordFile::Close()
{
    if (m_file.isOpen())
        m_file.close();
}

bool RecordFile::Count(qint64 *count)
{
    m_error.clear();
    return checkOpen(QStringLiteral("count the records of"))
        && countRecords(QStringLiteral("count the records of"), count);
}

bool RecordFile::Read(qint64 number, QByteArray *record)
{
    const QString what = QStringLiteral("read record %1 of").arg(number);
    m_error.clear();
    if (!checkOpen(what))
        return false;
    // A writer holds the exclusive lock, so the record is never half overwritten.
    FileLock lock(m_file, FileLock::Shared);
    if (!lock.locked())
        return fail(what, lock.error());
    if (!checkNumber(what, number))
        return false;
    QByteArray bytes(m_recordSize, Qt::Uninitialized);
    const qint64 got = readAt((number - 1) * m_recordSize, bytes.data(), m_recordSize);
    if (got < 0)
        return fail(what, m_file.errorString());
    if (got < m_recordSize)
        return fail(what, QStringLiteral("the file ends inside the record"));
    *record = bytes;
    return true;
}

bool RecordFile::Overwrite(qint64 number, QByteArrayView record)
{
    const QString what = QStringLiteral("overwrite record %1 of").arg(number);
    m_error.clear();
    if (!checkOpen(what) || !checkRecordSize(what, record))
        return false;
    FileLock lock(m_file, FileLock::Exclusive);
    if (!lock.locked())
        return fail(what, lock.error());
    if (!checkNumber(what, number))
        return false;
    const qint64 offset = (number - 1) * m_recordSize;
    QByteArray old(m_recordSize, Qt::Uninitialized);
    qint64 size = 0;
    QString reason;
    if (readAt(offset, old.data(), m_recordSize) != m_recordSize)
        return fail(what, m_file.errorString());
    if (!PlatformFile::currentSize(m_file, &size, &reason))
        return fail(what, reason);
    if (!beginJournal(what, offset, size, old, record))
        return false;
    if (!writeRecord(what, number - 1, record)) {
        // A write that failed part-way (a full disk over a file with holes)
        // is undone as a crash would be.
        const QString error = m_error;
        if (writeBytes(what, offset, old))
            endJournal(what);
        else
            m_journal.close(); // live: the next open puts the old record back
        m_error = error;
        return false;
    }
    return endJournal(what);
}

bool RecordFile::Append(QByteArrayView record, qint64 *number)
{
    const QString what = QStringLiteral("append a record to");
    m_error.clear();
    if (!checkOpen(what) || !checkRecordSize(what, record))
        return false;
    // From counting to writing nobody else may append, or two copies of the
    // program would write their receipts into the same slot.
    FileLock lock(m_file, FileLock::Exclusive);
    if (!lock.locked())
        return fail(what, lock.error());
    qint64 count = 0;
    if (!countRecords(what, &count))
        return false;
    if (!beginJournal(what, count * m_recordSize, count * m_recordSize, {}, record))
        return false;
    if (!writeRecord(what, count, record)) {
        // A write cut short (a full disk) leaves no piece of a record behind.
        const QString error = m_error;
        if (m_file.resize(count * m_recordSize))
            endJournal(what);
        else
            m_journal.close(); // live: the next open cuts the file back
        m_error = error;
        return false;
    }
    if (!endJournal(what))
        return false;
    if (number)
        *number = count + 1;
    return true;
}

bool RecordFile::Scan(const Visitor &visit)
{
    const QString what = QStringLiteral("read");
    m_error.clear();
    if (!checkOpen(what))
        return false;
    QByteArray block(qMax<qint64>(1, kScanBlockBytes / m_recordSize) * m_recordSize, Qt::Uninitialized);
    qint64 number = 0;
    for (;;) {
        qint64 got = 0;
        {
            // Locked per block only: visit may write to this very file.
            FileLock lock(m_file, FileLock::Shared);
            if (!lock.locked())
                return fail(what, lock.error());
            got = readAt(number * m_recordSize, block.data(), block.size());
        }
        if (got < 0)
            return fail(what, m_file.errorString());
        const qint64 whole = got / m_recordSize;
        for (qint64 i = 0; i < whole; ++i) {
            ++number;
            if (!visit(number, QByteArrayView(block.constData() + i * m_recordSize, m_recordSize)))
                return true;
        }
        if (got < block.size())
            return true;
    }
}

bool RecordFile::fail(const QString &what, const QString &reason)
{
    m_error = QStringLiteral("Cannot %1 %2: %3").arg(what, QDir::toNativeSeparators(m_path), reason);
    return false;
}

bool RecordFile::checkOpen(const QString &what)
{
    return m_file.isOpen() || fail(what, QStringLiteral("the file is not open"));
}

bool RecordFile::checkRecordSize(const QString &what, QByteArrayView record)
{
    return record.size() == m_recordSize
        || fail(what, QStringLiteral("a record of %1 bytes instead of %2")
                          .arg(record.size())
                          .arg(m_recordSize));
}

bool RecordFile::checkNumber(const QString &what, qint64 number)
{
    qint64 count = 0;
    if (!countRecords(what, &count))
        return false;
    return (number >= 1 && number <= count) || fail(what, QStringLiteral("the file holds %1 records").arg(count));
}

bool RecordFile::countRecords(const QString &what, qint64 *count)
{
    qint64 size = 0;
    QString reason;
    if (!PlatformFile::currentSize(m_file, &size, &reason))
        return fail(what, reason);
    *count = size / m_recordSize;
    return true;
}

bool RecordFile::writeRecord(const QString &what, qint64 index, QByteArrayView record)
{
    return writeBytes(what, index * m_recordSize, record);
}

bool RecordFile::writeBytes(const QString &what, qint64 offset, QByteArrayView record)
{
    if (!m_file.seek(offset))
        return fail(what, m_file.errorString());
    // One write; the loop only runs again after a short write, to learn why.
    qint64 total = 0;
    while (total < record.size()) {
        const qint64 written = m_file.write(record.data() + total, record.size() - total);
        if (written < 0)
            return fail(what, m_file.errorString());
        if (written == 0)
            return fail(what, QStringLiteral("nothing could be written"));
        total += written;
    }
    QString reason;
    if (!PlatformFile::syncToDisk(m_file, &reason))
        return fail(what, reason);
    return true;
}

bool RecordFile::beginJournal(const QString &what, qint64 offset, qint64 restoreSize, QByteArrayView old,
                              QByteArrayView record)
{
    m_journal.setFileName(journalPath(m_path));
    if (!m_journal.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return fail(what, QStringLiteral("the journal cannot be written: %1").arg(m_journal.errorString()));
    const QByteArray bytes = encodeJournal(m_recordSize, offset, restoreSize, old, record);
    QString reason;
    if (!m_journal.seek(0) || m_journal.write(bytes) != bytes.size()
        || !PlatformFile::syncToDisk(m_journal, &reason)) {
        const QString why = reason.isEmpty() ? m_journal.errorString() : reason;
        m_journal.close();
        return fail(what, QStringLiteral("the journal cannot be written: %1").arg(why));
    }
    return true;
}

bool RecordFile::endJournal(const QString &what, bool sync)
{
    // Marked spent in place, without a sync after a write: should the mark
    // be lost, the record is found whole and the journal is not used.
    static const char spent[sizeof kJournalMagic] = {};
    QString why;
    const bool marked = m_journal.seek(0) && m_journal.write(spent, sizeof spent) == qint64(sizeof spent)
                        && (!sync || PlatformFile::syncToDisk(m_journal, &why));
    if (why.isEmpty())
        why = m_journal.errorString();
    m_journal.close();
    return marked || fail(what, QStringLiteral("the journal cannot be written: %1").arg(why));
}

bool RecordFile::journalIsLive() const
{
    QFile journal(journalPath(m_path));
    char magic[sizeof kJournalMagic] = {};
    return journal.open(QIODevice::ReadOnly) && journal.read(magic, sizeof magic) == qint64(sizeof magic)
           && std::equal(std::begin(magic), std::end(magic), std::begin(kJournalMagic));
}

bool RecordFile::rollBack()
{
    const QString what = QStringLiteral("finish the interrupted write to");
    // A copy of the program writing now holds the lock and its journal:
    // waiting for the lock waits for it to finish.
    FileLock lock(m_file, FileLock::Exclusive);
    if (!lock.locked())
        return fail(what, lock.error());
    m_journal.setFileName(journalPath(m_path));
    if (!m_journal.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return !m_journal.exists() || fail(what, m_journal.errorString());
    // Left live when putting the old record back fails: the next open tries again.
    const auto closeJournal = qScopeGuard([this] { m_journal.close(); });
    const QByteArray bytes = m_journal.readAll();
    Journal journal;
    if (!decodeJournal(bytes, m_recordSize, &journal))
        return true;
    // The record written whole stays: the write finished, only its mark was lost.
    QByteArray written(m_recordSize, Qt::Uninitialized);
    const bool finished = readAt(journal.offset, written.data(), m_recordSize) == m_recordSize
                          && checksum(written) == journal.newChecksum;
    if (!finished) {
        qint64 size = 0;
        QString reason;
        if (!journal.old.isEmpty() && !writeBytes(what, journal.offset, journal.old))
            return false;
        if (!PlatformFile::currentSize(m_file, &size, &reason))
            return fail(what, reason);
        if (size > journal.restoreSize && !m_file.resize(journal.restoreSize))
            return fail(what, m_file.errorString());
        if (!PlatformFile::syncToDisk(m_file, &reason))
            return fail(what, reason);
    }
    // Spent on the disk before anyone writes again.
    return endJournal(what, true);
}

// Reads until size bytes or the end of the file; -1 on error.
qint64 RecordFile::readAt(qint64 offset, char *data, qint64 size)
{
    if (!m_file.seek(offset))
        return -1;
    qint64 total = 0;
    while (total < size) {
        const qint64 got = m_file.read(data + total, size - total);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        total += got;
    }
    return total;
}
