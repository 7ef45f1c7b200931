#include "core/base/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

void setReason(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
}

#ifndef Q_OS_WIN

template <typename Call>
auto retryOnSignal(Call call)
{
    decltype(call()) rc;
    do {
        rc = call();
    } while (rc == -1 && errno == EINTR);
    return rc;
}

// Holds the temporary file's exclusive lock, so that two copies of the
// program saving the same file at once never write into one temporary file.
// After the wait the name may already belong to a new file (the other copy
// renamed ours away), so the lock counts only while the name still leads to it.
int openLockedTemporary(const QByteArray &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = retryOnSignal([&] { return ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666); });
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == ELOOP)) {
            // A leftover we may not open (read-only, or a link): its folder
            // is ours, so it goes.
            const int openError = errno;
            if (::unlink(name.constData()) != 0) {
                errno = openError;
                return -1;
            }
            fd = retryOnSignal([&] { return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666); });
        }
        if (fd < 0)
            return -1;
#if defined(F_OFD_SETLKW)
        struct flock whole{};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (retryOnSignal([&] { return ::fcntl(fd, F_OFD_SETLKW, &whole); }) != 0) {
            const int lockError = errno;
            ::close(fd);
            errno = lockError;
            return -1;
        }
#endif
        struct stat opened;
        struct stat named;
        if (::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0
            && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    errno = EBUSY;
    return -1;
}

#endif

} // namespace

QString WholeFileTemporary(const QString &path)
{
    const QFileInfo info(path);
    return info.path() + QStringLiteral("/.") + info.fileName() + kTemporarySuffix;
}

bool IsWholeFileTemporary(const QString &name)
{
    return name.startsWith(QLatin1Char('.')) && name.endsWith(kTemporarySuffix) && name.size() > kTemporarySuffix.size() + 1;
}

QString SystemReason(int code)
{
    switch (code) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Accesso negato.");
    case EROFS:
        return QStringLiteral("Il disco è protetto dalla scrittura.");
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("Spazio esaurito sul disco.");
    case EFBIG:
        return QStringLiteral("Il file supera la dimensione consentita.");
    case ENOENT:
        return QStringLiteral("Il file o la cartella non esiste.");
    case ENOTDIR:
        return QStringLiteral("Una parte del percorso non è una cartella.");
    case EISDIR:
        return QStringLiteral("Al posto del file c'è una cartella.");
    case ENAMETOOLONG:
        return QStringLiteral("Il nome del file è troppo lungo.");
    case EIO:
        return QStringLiteral("Errore di lettura o scrittura sul disco.");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("Il file è in uso.");
    case ELOOP:
        return QStringLiteral("Al posto del file c'è un collegamento simbolico: per sicurezza non viene "
                              "sovrascritto.");
    default:
        return QStringLiteral("Errore di sistema n. %1.").arg(code);
    }
}

WholeFileRead ReadWholeFile(const QString &path, qint64 maxSize, QByteArray *bytes, QString *reason)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int code = errno;
        if (code == ENOENT || !QFileInfo::exists(path))
            return WholeFileRead::Missing;
        setReason(reason, SystemReason(code ? code : EACCES));
        return WholeFileRead::Unreadable;
    }
    const auto tooLarge = [&] {
        setReason(reason, QStringLiteral("Il file supera la dimensione massima di %1 KiB e potrebbe "
                                         "essere danneggiato.")
                              .arg(maxSize / 1024));
        return WholeFileRead::TooLarge;
    };
    if (file.size() > maxSize)
        return tooLarge();
    // The size may lie (a device, a file growing meanwhile): never read past one byte more.
    QByteArray read(maxSize + 1, Qt::Uninitialized);
    qint64 total = 0;
    while (total < read.size()) {
        errno = 0;
        const qint64 got = file.read(read.data() + total, read.size() - total);
        if (got < 0) {
            setReason(reason, SystemReason(errno ? errno : EIO));
            return WholeFileRead::Unreadable;
        }
        if (got == 0)
            break;
        total += got;
    }
    if (total > maxSize)
        return tooLarge();
    read.truncate(total);
    *bytes = read;
    return WholeFileRead::Read;
}

bool SaveWholeFile(const QString &path, QByteArrayView bytes, QString *reason)
{
    WholeFileWriter file(path);
    return file.Open(reason) && file.Write(bytes, reason) && file.Commit(reason);
}

#ifdef Q_OS_WIN

struct WholeFileWriter::Platform
{
    QSaveFile file;
};

WholeFileWriter::WholeFileWriter(const QString &path)
    : m_path(path)
{
}

WholeFileWriter::~WholeFileWriter()
{
    // An uncommitted QSaveFile removes its temporary file.
    delete m_platform;
}

bool WholeFileWriter::Open(QString *reason)
{
    delete m_platform;
    m_platform = new Platform{QSaveFile(m_path)};
    if (m_platform->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    setReason(reason, m_platform->file.errorString());
    return false;
}

bool WholeFileWriter::Write(QByteArrayView bytes, QString *reason)
{
    qint64 total = 0;
    while (m_platform && total < bytes.size()) {
        const qint64 written = m_platform->file.write(bytes.data() + total, bytes.size() - total);
        if (written <= 0) {
            setReason(reason, m_platform->file.errorString());
            return false;
        }
        total += written;
    }
    return m_platform != nullptr;
}

bool WholeFileWriter::Commit(QString *reason)
{
    if (m_platform && m_platform->file.commit())
        return true;
    if (m_platform)
        setReason(reason, m_platform->file.errorString());
    return false;
}

#else

WholeFileWriter::WholeFileWriter(const QString &path)
    : m_path(path)
{
}

WholeFileWriter::~WholeFileWriter()
{
    abandon();
}

void WholeFileWriter::abandon()
{
    if (m_fd < 0)
        return;
    ::unlink(m_temporary.constData());
    ::close(m_fd);
    m_fd = -1;
}

bool WholeFileWriter::fail(int code, QString *reason)
{
    abandon();
    setReason(reason, SystemReason(code));
    return false;
}

bool WholeFileWriter::Open(QString *reason)
{
    abandon();
    m_target = QFile::encodeName(m_path);
    m_temporary = QFile::encodeName(WholeFileTemporary(m_path));
    m_folder = QFile::encodeName(QFileInfo(m_path).absolutePath());

    struct stat existing;
    const bool exists = ::lstat(m_target.constData(), &existing) == 0;
    // Nothing is written through a link: the file it names may lie outside
    // the program's folder.
    if (exists && S_ISLNK(existing.st_mode))
        return fail(ELOOP, reason);
    if (exists && S_ISDIR(existing.st_mode))
        return fail(EISDIR, reason);
    // A file the user made read-only stays as it is.
    if (exists && ::faccessat(AT_FDCWD, m_target.constData(), W_OK, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(errno, reason);

    m_fd = openLockedTemporary(m_temporary);
    if (m_fd < 0)
        return fail(errno, reason);
    if (retryOnSignal([&] { return ::ftruncate(m_fd, 0); }) != 0)
        return fail(errno, reason);
    if (exists)
        ::fchmod(m_fd, existing.st_mode & 07777);
    return true;
}

bool WholeFileWriter::Write(QByteArrayView bytes, QString *reason)
{
    if (m_fd < 0)
        return fail(EBADF, reason);
    qint64 total = 0;
    while (total < bytes.size()) {
        const ssize_t written =
            retryOnSignal([&] { return ::write(m_fd, bytes.data() + total, size_t(bytes.size() - total)); });
        if (written < 0)
            return fail(errno, reason);
        if (written == 0)
            return fail(EIO, reason);
        total += written;
    }
    return true;
}

bool WholeFileWriter::Commit(QString *reason)
{
    if (m_fd < 0)
        return fail(EBADF, reason);
    if (retryOnSignal([&] { return ::fsync(m_fd); }) != 0)
        return fail(errno, reason);
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        return fail(errno, reason);
    ::close(m_fd);
    m_fd = -1;

    // The rename itself is on the disk only once the folder is.
    const int folderFd = retryOnSignal([&] { return ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (folderFd < 0)
        return fail(errno, reason);
    const int synced = retryOnSignal([&] { return ::fsync(folderFd); });
    const int syncError = errno;
    ::close(folderFd);
    // Some file systems cannot sync a folder; their renames are as safe as they get.
    if (synced != 0 && syncError != EINVAL && syncError != ENOTSUP)
        return fail(syncError, reason);
    return true;
}

#endif

#ifndef Q_OS_WIN

int RemoveTemporaryLeftovers(const QString &folder)
{
    int removed = 0;
    // Only our own names: a folder of thousands of attachments is not listed whole.
    const QStringList names = QDir(folder).entryList({QStringLiteral(".*") + kTemporarySuffix},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!IsWholeFileTemporary(name))
            continue;
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        const int fd = retryOnSignal([&] { return ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC); });
        if (fd < 0) {
            // A link under our name is ours to remove too; it is never followed.
            struct stat status;
            if (::lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode) && ::unlink(path.constData()) == 0)
                ++removed;
            continue;
        }
#if defined(F_OFD_SETLK)
        // A copy of the program writing it now holds its lock: it stays.
        struct flock whole{};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        const bool free = retryOnSignal([&] { return ::fcntl(fd, F_OFD_SETLK, &whole); }) == 0 || errno == ENOLCK;
#else
        const bool free = true;
#endif
        if (free && ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

FolderLock::FolderLock(const QString &filePath)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(filePath).absolutePath());
    m_fd = retryOnSignal([&] { return ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (m_fd < 0) {
        // No folder to lock: the save that follows says what is wrong.
        m_locked = true;
        return;
    }
    for (int waited = 0; waited < kLockDeadlineMs; waited += 10) {
        if (retryOnSignal([&] { return ::flock(m_fd, LOCK_EX | LOCK_NB); }) == 0 || errno == ENOLCK
            || errno == EOPNOTSUPP) {
            m_locked = true;
            return;
        }
        if (errno != EWOULDBLOCK)
            return;
        ::usleep(10000);
    }
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

#else

int RemoveTemporaryLeftovers(const QString &folder)
{
    int removed = 0;
    // Only our own names: a folder of thousands of attachments is not listed whole.
    const QStringList names = QDir(folder).entryList({QStringLiteral(".*") + kTemporarySuffix},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (IsWholeFileTemporary(name) && QFile::remove(QDir(folder).filePath(name)))
            ++removed;
    }
    return removed;
}

FolderLock::FolderLock(const QString &)
    : m_locked(true)
{
}

FolderLock::~FolderLock() = default;

#endif
