#include "core/base/WholeFile.h"

#include "core/base/DiskCalls.h"

#include <QDeadlineTimer>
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

using DiskCalls::retryOnSignal;

// Holds the temporary file's exclusive lock, so that two copies of the
// program saving the same file at once never write into one temporary file.
// After the wait the name may already belong to a new file (the other copy
// renamed ours away), so the lock counts only while the name still leads to
// it. The wait ends after kLockDeadlineMs with EBUSY.
int openLockedTemporary(const QByteArray &name)
{
    const QDeadlineTimer deadline(kLockDeadlineMs);
    for (;;) {
        // Not blocking: a pipe left under our name must not hold the save for ever.
        int fd = DiskCalls::open(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK);
        struct stat opened;
        const bool regular = fd >= 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
        if (fd >= 0 && !regular) {
            DiskCalls::close(fd);
            fd = -1;
            errno = EPERM;
        }
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == ELOOP || errno == ENXIO)) {
            // A leftover we may not open (read-only, a link, a pipe): its
            // folder is ours, so it goes.
            const int openError = errno;
            if (DiskCalls::unlink(name) != 0) {
                errno = openError;
                return -1;
            }
            fd = DiskCalls::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK);
        }
        if (fd < 0)
            return -1;
#if defined(F_OFD_SETLK)
        struct flock whole{};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        int wait = 1;
        while (retryOnSignal([&] { return ::fcntl(fd, F_OFD_SETLK, &whole); }) != 0) {
            if ((errno != EAGAIN && errno != EACCES) || deadline.hasExpired()) {
                const int lockError = errno == EAGAIN || errno == EACCES ? EBUSY : errno;
                DiskCalls::close(fd);
                errno = lockError;
                return -1;
            }
            ::usleep(useconds_t(wait) * 1000);
            wait = qMin(wait * 2, 50);
        }
#endif
        struct stat named;
        if (::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0
            && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            return fd;
        DiskCalls::close(fd);
        if (deadline.hasExpired()) {
            errno = EBUSY;
            return -1;
        }
    }
}

// Whether what stands at path, if anything, may be replaced by a save;
// 0, or the reason's code.
int replaceableTarget(const QByteArray &path, struct stat *existing, bool *exists)
{
    *exists = ::lstat(path.constData(), existing) == 0;
    if (!*exists)
        return 0;
    // Nothing is written through a link: the file it names may lie outside
    // the program's folder.
    if (S_ISLNK(existing->st_mode))
        return ELOOP;
    if (S_ISDIR(existing->st_mode))
        return EISDIR;
    // A pipe or a device is not ours to replace with a plain file.
    if (!S_ISREG(existing->st_mode))
        return ENODEV;
    // A file the user made read-only stays as it is.
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    return 0;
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
        return QStringLiteral("Un'altra copia del programma sta usando il file.");
    case ETXTBSY:
        return QStringLiteral("Il file è in uso.");
    case ENODEV:
    case ENXIO:
        return QStringLiteral("Al posto del file c'è una pipe o un dispositivo, non un file: per sicurezza non "
                              "viene usato.");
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
#ifdef Q_OS_WIN
    const bool opened = file.open(QIODevice::ReadOnly);
#else
    // Not blocking, and only a plain file: a pipe in its place would hang the read for ever.
    const int fd = DiskCalls::open(QFile::encodeName(path), O_RDONLY | O_NONBLOCK);
    struct stat status;
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        DiskCalls::close(fd);
        setReason(reason, SystemReason(S_ISDIR(status.st_mode) ? EISDIR : ENODEV));
        return WholeFileRead::Unreadable;
    }
    const bool opened = fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
#endif
    if (!opened) {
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
    DiskCalls::unlink(m_temporary);
    DiskCalls::close(m_fd);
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
    bool exists = false;
    if (const int refused = replaceableTarget(m_target, &existing, &exists))
        return fail(refused, reason);

    m_fd = openLockedTemporary(m_temporary);
    if (m_fd < 0)
        return fail(errno, reason);
    m_written = 0;
    if (DiskCalls::truncate(m_fd, 0) != 0)
        return fail(errno, reason);
    if (exists)
        ::fchmod(m_fd, existing.st_mode & 07777);
    return true;
}

bool WholeFileWriter::Write(QByteArrayView bytes, QString *reason)
{
    if (m_fd < 0)
        return fail(EBADF, reason);
    if (DiskCalls::writeAt(m_fd, bytes.data(), bytes.size(), m_written) < 0)
        return fail(errno, reason);
    m_written += bytes.size();
    return true;
}

bool WholeFileWriter::Commit(QString *reason)
{
    if (m_fd < 0)
        return fail(EBADF, reason);
    if (DiskCalls::syncData(m_fd) != 0)
        return fail(errno, reason);
    // Whatever took the target's place meanwhile is not replaced either.
    struct stat existing;
    bool exists = false;
    if (const int refused = replaceableTarget(m_target, &existing, &exists))
        return fail(refused, reason);
    if (DiskCalls::rename(m_temporary, m_target) != 0)
        return fail(errno, reason);
    DiskCalls::close(m_fd);
    m_fd = -1;

    // The rename itself is on the disk only once the folder is.
    if (DiskCalls::syncFolder(m_folder) != 0)
        return fail(errno, reason);
    return true;
}

#endif

bool MakeLastingFolder(const QString &folder, QString *reason)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The missing ones, outermost first.
    QStringList missing;
    for (QString at = path; !QFileInfo::exists(at) && !QFileInfo(at).isSymLink(); at = QFileInfo(at).path()) {
        missing.prepend(at);
        if (QFileInfo(at).path() == at)
            break;
    }
    for (const QString &made : missing) {
        const QByteArray name = QFile::encodeName(made);
        if (DiskCalls::makeFolder(name) != 0 && errno != EEXIST) {
            setReason(reason, SystemReason(errno));
            return false;
        }
        // Its name lasts only once its parent is on the disk.
        if (DiskCalls::syncFolder(QFile::encodeName(QFileInfo(made).path())) != 0) {
            setReason(reason, SystemReason(errno));
            return false;
        }
    }
    if (!QFileInfo(path).isDir()) {
        setReason(reason, SystemReason(QFileInfo(path).isSymLink() ? ELOOP : ENOTDIR));
        return false;
    }
    return true;
}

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
