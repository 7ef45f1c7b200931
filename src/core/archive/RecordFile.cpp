#include "core/archive/RecordFile.h"

#include "core/archive/PlatformFile.h"

#include <QDir>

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
    return checkNumber(what, number) && writeRecord(what, number - 1, record);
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
    if (!writeRecord(what, count, record)) {
        // A write cut short (a full disk) leaves no piece of a record behind.
        m_file.resize(count * m_recordSize);
        return false;
    }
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
    if (!m_file.seek(index * m_recordSize))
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
