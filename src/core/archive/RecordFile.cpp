#include "core/archive/RecordFile.h"

#include "core/archive/PlatformFile.h"
#include "core/base/DiskCalls.h"
#include "core/base/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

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
    FileLock(int fd, Kind kind) : m_fd(fd)
    {
        m_locked = kind == Exclusive ? PlatformFile::lockExclusive(fd, &m_error)
                                     : PlatformFile::lockShared(fd, &m_error);
        m_code = m_locked ? 0 : errno;
    }
    ~FileLock()
    {
        if (m_locked)
            PlatformFile::unlock(m_fd);
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool locked() const { return m_locked; }
    const QString &error() const { return m_error; }
    // errno of the failure: EBUSY when another copy held the lock too long.
    int code() const { return m_code; }

private:
    int m_fd;
    bool m_locked = false;
    int m_code = 0;
    QString m_error;
};

// The journal: magic, the record size and the name of the file it belongs
// to, the offset of the write, the size to give the file back, the length
// of the old bytes, a checksum of the new record, room for a record's old
// bytes (its length whatever the write, so rewriting the journal never
// changes its size and costs one sync of data alone), then a checksum of
// all that. Numbers are little-endian.
constexpr char kJournalMagic[8] = {'Q', 'V', 'J', 'O', 'U', 'R', 'N', '2'};
constexpr qsizetype kNameField = 256;
constexpr qsizetype kJournalHeader = 8 + 5 * 8 + kNameField;

qint64 journalSize(qsizetype recordSize)
{
    return kJournalHeader + recordSize + 8;
}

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

// The file's own name, as the journal keeps it.
QByteArray journalName(const QString &path)
{
    return QFileInfo(path).fileName().toUtf8().left(kNameField - 1);
}

struct Journal
{
    qint64 recordSize = 0;
    QByteArray name;
    qint64 offset = 0;
    qint64 restoreSize = 0;
    quint64 newChecksum = 0;
    QByteArray old;
};

QByteArray encodeJournal(const QByteArray &name, qsizetype recordSize, qint64 offset, qint64 restoreSize,
                         QByteArrayView old, QByteArrayView record)
{
    QByteArray bytes(journalSize(recordSize), '\0');
    std::copy(std::begin(kJournalMagic), std::end(kJournalMagic), bytes.data());
    putNumber(bytes.data() + 8, quint64(recordSize));
    putNumber(bytes.data() + 16, quint64(offset));
    putNumber(bytes.data() + 24, quint64(restoreSize));
    putNumber(bytes.data() + 32, quint64(old.size()));
    putNumber(bytes.data() + 40, checksum(record));
    bytes[48] = char(name.size());
    std::copy(name.begin(), name.end(), bytes.data() + 49);
    std::copy(old.begin(), old.end(), bytes.data() + kJournalHeader);
    putNumber(bytes.data() + bytes.size() - 8, checksum(QByteArrayView(bytes).first(bytes.size() - 8)));
    return bytes;
}

enum class JournalState {
    Idle,    // spent, empty, or cut short while being written: the record was not touched
    Live,    // a write of this file that may not have finished
    Foreign, // not a journal of this file that it can apply
};

// What bytes, the whole content of a journal beside a file of recordSize
// bytes a record named name, say; a Live one fills journal.
JournalState decodeJournal(QByteArrayView bytes, qint64 fileSize, qsizetype recordSize, const QByteArray &name,
                           Journal *journal)
{
    const QByteArrayView magic(kJournalMagic, sizeof kJournalMagic);
    const qsizetype head = qMin<qsizetype>(bytes.size(), sizeof kJournalMagic);
    // Marked spent, or its first sector never reached the disk.
    if (std::all_of(bytes.begin(), bytes.begin() + head, [](char c) { return c == 0; }))
        return JournalState::Idle;
    if (!magic.startsWith(bytes.first(head)))
        return JournalState::Foreign;
    // Its write was cut short, before the record was written.
    if (bytes.size() < journalSize(recordSize))
        return JournalState::Idle;
    if (bytes.size() > journalSize(recordSize))
        return JournalState::Foreign;
    if (numberAt(bytes, bytes.size() - 8) != checksum(bytes.first(bytes.size() - 8)))
        return JournalState::Idle;
    journal->recordSize = qint64(numberAt(bytes, 8));
    journal->offset = qint64(numberAt(bytes, 16));
    journal->restoreSize = qint64(numberAt(bytes, 24));
    const quint64 length = numberAt(bytes, 32);
    journal->newChecksum = numberAt(bytes, 40);
    const qsizetype nameLength = quint8(bytes.at(48));
    journal->name = bytes.sliced(49, nameLength).toByteArray();
    if (journal->recordSize != recordSize || journal->name != name)
        return JournalState::Foreign;
    if (length != 0 && length != quint64(recordSize))
        return JournalState::Foreign;
    journal->old = bytes.sliced(kJournalHeader, qsizetype(length)).toByteArray();
    // Only whole records inside the file: an overwrite of a record the file
    // holds, or an append of one record after its last whole one.
    const qint64 offset = journal->offset;
    if (offset < 0 || offset % recordSize != 0 || journal->restoreSize < 0)
        return JournalState::Foreign;
    const bool overwrite = length != 0 && offset + recordSize <= fileSize
                           && offset + recordSize <= journal->restoreSize;
    const bool append = length == 0 && journal->restoreSize == offset && offset <= fileSize
                        && fileSize <= offset + recordSize;
    return overwrite || append ? JournalState::Live : JournalState::Foreign;
}

} // namespace


namespace {

RecordFile::NoticeObserver &noticeObserver()
{
    static RecordFile::NoticeObserver observer;
    return observer;
}

QByteArray folderOf(const QString &path)
{
    return QFile::encodeName(QFileInfo(path).absolutePath());
}

// Why what status describes is not a record file or journal to use: 0
// for a plain file.
int notAPlainFile(const struct stat &status)
{
    if (S_ISREG(status.st_mode))
        return 0;
    if (S_ISLNK(status.st_mode))
        return ELOOP;
    return S_ISDIR(status.st_mode) ? EISDIR : ENODEV;
}

// The same for what stands at path: 0 also when nothing does.
int notAPlainFile(const QByteArray &path)
{
    struct stat status;
    return ::lstat(path.constData(), &status) == 0 ? notAPlainFile(status) : 0;
}

bool isPlainFile(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

void RecordFile::setNoticeObserver(NoticeObserver observer)
{
    noticeObserver() = std::move(observer);
}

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
    const QString what = QStringLiteral("open");
    Close();
    m_error.clear();
    m_reason.clear();
    m_notice.clear();
    m_failure = Failure::None;
    const QByteArray name = QFile::encodeName(m_path);
    struct stat before;
    const bool existed = ::lstat(name.constData(), &before) == 0;
    // Nothing is written through a link, and a pipe or a device is no archive.
    if (const int refused = existed ? notAPlainFile(before) : 0)
        return failWith(what, refused);
    // Each record goes to the system in one write, and reads see what other
    // copies of the program wrote a moment ago.
    m_fd = DiskCalls::open(name, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK);
    if (m_fd < 0)
        return failWith(what, errno);
    if (!isPlainFile(m_fd)) {
        Close();
        return failWith(what, ENODEV);
    }
    // A new file lasts only once its name is on the disk.
    if (!existed && DiskCalls::syncFolder(folderOf(m_path)) != 0) {
        const int code = errno;
        Close();
        return failWith(what, code);
    }
    if (!checkJournal()) {
        Close();
        return false;
    }
    return true;
}

void RecordFile::Close()
{
    closeJournal();
    if (m_fd >= 0) {
        DiskCalls::close(m_fd);
        m_fd = -1;
    }
}

bool RecordFile::Count(qint64 *count)
{
    return begin(QStringLiteral("count the records of"))
        && countRecords(QStringLiteral("count the records of"), count);
}

bool RecordFile::Read(qint64 number, QByteArray *record)
{
    const QString what = QStringLiteral("read record %1 of").arg(number);
    if (!begin(what))
        return false;
    // A writer holds the exclusive lock, so the record is never half overwritten.
    FileLock lock(m_fd, FileLock::Shared);
    if (!lock.locked())
        return fail(what, lock.error(), lock.code());
    if (!checkNumber(what, number))
        return false;
    QByteArray bytes(m_recordSize, Qt::Uninitialized);
    const qint64 got = readAt((number - 1) * m_recordSize, bytes.data(), m_recordSize);
    if (got < 0)
        return failWith(what, errno);
    if (got < m_recordSize)
        return fail(what, QStringLiteral("the file ends inside the record"), EIO);
    *record = bytes;
    return true;
}

bool RecordFile::Overwrite(qint64 number, QByteArrayView record, const Check &stillAsShown)
{
    const QString what = QStringLiteral("overwrite record %1 of").arg(number);
    if (!begin(what) || !checkRecordSize(what, record))
        return false;
    FileLock lock(m_fd, FileLock::Exclusive);
    if (!lock.locked())
        return fail(what, lock.error(), lock.code());
    if (!checkNumber(what, number))
        return false;
    const qint64 offset = (number - 1) * m_recordSize;
    QByteArray old(m_recordSize, Qt::Uninitialized);
    qint64 size = 0;
    errno = 0;
    if (readAt(offset, old.data(), m_recordSize) != m_recordSize)
        return failWith(what, errno ? errno : EIO);
    // Another copy saved this record since it was shown: not overwritten unasked.
    if (stillAsShown && !stillAsShown(old)) {
        fail(what, QStringLiteral("the record changed since it was read"));
        m_failure = Failure::Changed;
        return false;
    }
    QString reason;
    if (!PlatformFile::currentSize(m_fd, &size, &reason))
        return fail(what, reason, errno);
    if (!beginJournal(what, offset, size, old, record))
        return false;
    if (!writeBytes(what, offset, record)) {
        // A write that failed part-way (a full disk over a file with holes)
        // is undone as a crash would be.
        const QString error = m_error;
        const QString why = m_reason;
        if (writeBytes(what, offset, old)) {
            endJournal(what);
        } else {
            closeJournal(); // live: the next open puts the old record back
        }
        m_error = error;
        m_reason = why;
        m_failure = Failure::Other;
        return false;
    }
    return endJournal(what);
}

bool RecordFile::Append(QByteArrayView record, qint64 *number)
{
    const QString what = QStringLiteral("append a record to");
    if (!begin(what) || !checkRecordSize(what, record))
        return false;
    // From counting to writing nobody else may append, or two copies of the
    // program would write their receipts into the same slot.
    FileLock lock(m_fd, FileLock::Exclusive);
    if (!lock.locked())
        return fail(what, lock.error(), lock.code());
    qint64 count = 0;
    if (!countRecords(what, &count))
        return false;
    if (!beginJournal(what, count * m_recordSize, count * m_recordSize, {}, record))
        return false;
    if (!writeBytes(what, count * m_recordSize, record)) {
        // A write cut short (a full disk) leaves no piece of a record behind.
        const QString error = m_error;
        const QString why = m_reason;
        if (DiskCalls::truncate(m_fd, count * m_recordSize) == 0)
            endJournal(what);
        else
            closeJournal(); // live: the next open cuts the file back
        m_error = error;
        m_reason = why;
        m_failure = Failure::Other;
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
    if (!begin(what))
        return false;
    QByteArray block(qMax<qint64>(1, kScanBlockBytes / m_recordSize) * m_recordSize, Qt::Uninitialized);
    qint64 number = 0;
    for (;;) {
        qint64 got = 0;
        {
            // Locked per block only: visit may write to this very file.
            FileLock lock(m_fd, FileLock::Shared);
            if (!lock.locked())
                return fail(what, lock.error(), lock.code());
            got = readAt(number * m_recordSize, block.data(), block.size());
        }
        if (got < 0)
            return failWith(what, errno);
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

bool RecordFile::ReadWhole(const Sink &sink)
{
    const QString what = QStringLiteral("copy");
    if (!begin(what))
        return false;
    FileLock lock(m_fd, FileLock::Shared);
    if (!lock.locked())
        return fail(what, lock.error(), lock.code());
    QByteArray block(kScanBlockBytes, Qt::Uninitialized);
    for (qint64 offset = 0;; offset += block.size()) {
        const qint64 got = readAt(offset, block.data(), block.size());
        if (got < 0)
            return failWith(what, errno);
        if (got > 0 && !sink(QByteArrayView(block.constData(), got)))
            return fail(what, QStringLiteral("the copy was not written"), EIO);
        if (got < block.size())
            return true;
    }
}

bool RecordFile::fail(const QString &what, const QString &reason, int code)
{
    m_error = QStringLiteral("Cannot %1 %2: %3").arg(what, QDir::toNativeSeparators(m_path), reason);
    m_failure = code == EBUSY                    ? Failure::Busy
                : code == ELOOP || code == ENODEV ? Failure::Refused
                                                  : Failure::Other;
    m_reason = SystemReason(code ? code : EIO);
    return false;
}

bool RecordFile::failWith(const QString &what, int code)
{
    return fail(what, qt_error_string(code), code);
}

void RecordFile::closeJournal()
{
    if (m_journal >= 0) {
        DiskCalls::close(m_journal);
        m_journal = -1;
    }
}

bool RecordFile::begin(const QString &what)
{
    m_error.clear();
    m_failure = Failure::None;
    return checkOpen(what);
}

bool RecordFile::checkOpen(const QString &what)
{
    return m_fd >= 0 || fail(what, QStringLiteral("the file is not open"), EBADF);
}

bool RecordFile::checkRecordSize(const QString &what, QByteArrayView record)
{
    return record.size() == m_recordSize
        || fail(what, QStringLiteral("a record of %1 bytes instead of %2")
                          .arg(record.size())
                          .arg(m_recordSize), EINVAL);
}

bool RecordFile::checkNumber(const QString &what, qint64 number)
{
    qint64 count = 0;
    if (!countRecords(what, &count))
        return false;
    return (number >= 1 && number <= count)
        || fail(what, QStringLiteral("the file holds %1 records").arg(count), EINVAL);
}

bool RecordFile::countRecords(const QString &what, qint64 *count)
{
    qint64 size = 0;
    QString reason;
    if (!PlatformFile::currentSize(m_fd, &size, &reason))
        return fail(what, reason, errno);
    *count = size / m_recordSize;
    return true;
}

bool RecordFile::writeBytes(const QString &what, qint64 offset, QByteArrayView bytes)
{
    if (DiskCalls::writeAt(m_fd, bytes.data(), bytes.size(), offset) < 0 || DiskCalls::syncData(m_fd) != 0)
        return failWith(what, errno);
    return true;
}

bool RecordFile::beginJournal(const QString &what, qint64 offset, qint64 restoreSize, QByteArrayView old,
                              QByteArrayView record)
{
    const QByteArray path = QFile::encodeName(journalPath(m_path));
    const auto failJournal = [&](int code) {
        closeJournal();
        return fail(what, QStringLiteral("the journal cannot be written: %1").arg(qt_error_string(code)), code);
    };
    // The journal is the file's own: never written through a link, never a pipe.
    struct stat before;
    const bool existed = ::lstat(path.constData(), &before) == 0;
    if (const int refused = existed ? notAPlainFile(before) : 0)
        return failJournal(refused);
    m_journal = DiskCalls::open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK);
    if (m_journal < 0)
        return failJournal(errno);
    struct stat status;
    if (::fstat(m_journal, &status) != 0 || !S_ISREG(status.st_mode))
        return failJournal(ENODEV);
    const QByteArray bytes = encodeJournal(journalName(m_path), m_recordSize, offset, restoreSize, old, record);
    if (DiskCalls::writeAt(m_journal, bytes.constData(), bytes.size(), 0) < 0)
        return failJournal(errno);
    // A journal of another size is never read whole again.
    if (status.st_size > bytes.size() && DiskCalls::truncate(m_journal, bytes.size()) != 0)
        return failJournal(errno);
    if (DiskCalls::syncData(m_journal) != 0)
        return failJournal(errno);
    // A journal made now is found after a power cut only once its name is on the disk.
    if (!existed && DiskCalls::syncFolder(folderOf(m_path)) != 0)
        return failJournal(errno);
    return true;
}

bool RecordFile::endJournal(const QString &what, bool sync)
{
    // Marked spent in place, without a sync after a write: should the mark
    // be lost, the record is found whole and the journal is not used.
    static const char spent[sizeof kJournalMagic] = {};
    const bool marked = m_journal >= 0 && DiskCalls::writeAt(m_journal, spent, sizeof spent, 0) == qint64(sizeof spent)
                        && (!sync || DiskCalls::syncData(m_journal) == 0);
    const int code = errno;
    closeJournal();
    return marked
        || fail(what, QStringLiteral("the journal cannot be written: %1").arg(qt_error_string(code)), code);
}

bool RecordFile::checkJournal()
{
    const QByteArray path = QFile::encodeName(journalPath(m_path));
    struct stat status;
    if (::lstat(path.constData(), &status) != 0)
        return true;
    // The common case, a spent journal, is seen without waiting for the lock.
    if (S_ISREG(status.st_mode) && status.st_size == journalSize(m_recordSize)) {
        char head[sizeof kJournalMagic] = {};
        const int fd = DiskCalls::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        const bool spent = fd >= 0 && isPlainFile(fd) && DiskCalls::readAt(fd, head, sizeof head, 0) == sizeof head
                           && std::all_of(std::begin(head), std::end(head), [](char c) { return c == 0; });
        if (fd >= 0)
            DiskCalls::close(fd);
        if (spent)
            return true;
    }
    // A copy of the program writing now holds the lock and its journal:
    // waiting for the lock waits for it to finish.
    FileLock lock(m_fd, FileLock::Exclusive);
    if (!lock.locked())
        return fail(QStringLiteral("finish the interrupted write to"), lock.error(), lock.code());
    return inspectJournal();
}

bool RecordFile::inspectJournal()
{
    const QString what = QStringLiteral("finish the interrupted write to");
    const QByteArray path = QFile::encodeName(journalPath(m_path));
    if (notAPlainFile(path)) {
        setJournalAside(QStringLiteral("non è un file"));
        return true;
    }
    m_journal = DiskCalls::open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
    if (m_journal < 0) {
        if (errno == ENOENT)
            return true;
        if (errno == ELOOP) {
            setJournalAside(QStringLiteral("non è un file"));
            return true;
        }
        return failWith(what, errno);
    }
    // Left live when putting the old record back fails: the next open tries again.
    const auto closing = qScopeGuard([this] { closeJournal(); });
    struct stat status;
    if (::fstat(m_journal, &status) != 0 || !S_ISREG(status.st_mode)) {
        setJournalAside(QStringLiteral("non è un file"));
        return true;
    }
    // Never read past its one record: a journal larger than that is not ours.
    const qint64 expected = journalSize(m_recordSize);
    if (status.st_size > expected) {
        setJournalAside(QStringLiteral("è troppo grande"));
        return true;
    }
    QByteArray bytes(status.st_size, Qt::Uninitialized);
    const qint64 got = DiskCalls::readAt(m_journal, bytes.data(), bytes.size(), 0);
    if (got < 0)
        return failWith(what, errno);
    bytes.truncate(got);
    qint64 size = 0;
    QString reason;
    if (!PlatformFile::currentSize(m_fd, &size, &reason))
        return fail(what, reason, errno);
    Journal journal;
    switch (decodeJournal(bytes, size, m_recordSize, journalName(m_path), &journal)) {
    case JournalState::Idle:
        return true;
    case JournalState::Foreign:
        setJournalAside(QStringLiteral("non appartiene a questo archivio o è danneggiato"));
        return true;
    case JournalState::Live:
        break;
    }
    // The record written whole stays: the write finished, only its mark was lost.
    QByteArray written(m_recordSize, Qt::Uninitialized);
    const bool finished = readAt(journal.offset, written.data(), m_recordSize) == m_recordSize
                          && checksum(written) == journal.newChecksum;
    if (!finished) {
        if (!journal.old.isEmpty() && !writeBytes(what, journal.offset, journal.old))
            return false;
        // An append that did not finish leaves nothing after the last whole record.
        if (journal.old.isEmpty() && size > journal.restoreSize) {
            if (DiskCalls::truncate(m_fd, journal.restoreSize) != 0 || DiskCalls::syncData(m_fd) != 0)
                return failWith(what, errno);
        }
    }
    // Spent on the disk before anyone writes again.
    return endJournal(what, true);
}

void RecordFile::setJournalAside(const QString &why)
{
    const QString journal = journalPath(m_path);
    QString aside = journal + QStringLiteral(".scartato");
    for (int n = 2; n < 1000 && (QFileInfo(aside).isSymLink() || QFileInfo::exists(aside)); ++n)
        aside = journal + QStringLiteral(".scartato-%1").arg(n);
    const bool moved = DiskCalls::rename(QFile::encodeName(journal), QFile::encodeName(aside)) == 0
                       && DiskCalls::syncFolder(folderOf(m_path)) == 0;
    const QString archive = QFileInfo(m_path).fileName();
    const QString name = QFileInfo(journal).fileName();
    m_notice = moved ? QStringLiteral("Accanto all'archivio \"%1\" c'era un giornale di ripristino, \"%2\", che %3. "
                                      "Non è stato usato: è stato messo da parte con il nome \"%4\" e "
                                      "l'archivio è rimasto com'era.")
                           .arg(archive, name, why, QFileInfo(aside).fileName())
                     : QStringLiteral("Accanto all'archivio \"%1\" c'è un giornale di ripristino, \"%2\", che %3. "
                                      "Non è stato usato e l'archivio è rimasto com'era, ma non è stato possibile "
                                      "metterlo da parte: %4")
                           .arg(archive, name, why, SystemReason(errno));
    if (noticeObserver())
        noticeObserver()(m_notice);
}

// Reads until size bytes or the end of the file; -1 on error.
qint64 RecordFile::readAt(qint64 offset, char *data, qint64 size)
{
    return DiskCalls::readAt(m_fd, data, size, offset);
}
