#include "archive/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include <fcntl.h>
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
    return path + QStringLiteral(".tmp");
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

#ifdef Q_OS_WIN

bool SaveWholeFile(const QString &path, QByteArrayView bytes, QString *reason)
{
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    qint64 total = 0;
    while (ok && total < bytes.size()) {
        const qint64 written = file.write(bytes.data() + total, bytes.size() - total);
        ok = written > 0;
        total += qMax<qint64>(written, 0);
    }
    ok = ok && file.commit();
    if (!ok)
        setReason(reason, file.errorString());
    return ok;
}

#else

bool SaveWholeFile(const QString &path, QByteArrayView bytes, QString *reason)
{
    // A link is followed: the file it names is replaced, the link stays.
    QString targetPath = path;
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        targetPath = info.canonicalFilePath();
    const QByteArray target = QFile::encodeName(targetPath);
    const QByteArray temporary = QFile::encodeName(WholeFileTemporary(targetPath));
    const QByteArray folder = QFile::encodeName(QFileInfo(targetPath).absolutePath());

    const auto fail = [&](int code) {
        setReason(reason, SystemReason(code));
        return false;
    };

    struct stat existing;
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return fail(EISDIR);
    // A file the user made read-only stays as it is.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return fail(errno);

    const int fd = openLockedTemporary(temporary);
    if (fd < 0)
        return fail(errno);
    const auto failWritten = [&](int code) {
        ::unlink(temporary.constData());
        ::close(fd);
        return fail(code);
    };

    if (retryOnSignal([&] { return ::ftruncate(fd, 0); }) != 0)
        return failWritten(errno);
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    qint64 total = 0;
    while (total < bytes.size()) {
        const ssize_t written = retryOnSignal([&] { return ::write(fd, bytes.data() + total, size_t(bytes.size() - total)); });
        if (written < 0)
            return failWritten(errno);
        if (written == 0)
            return failWritten(EIO);
        total += written;
    }
    if (retryOnSignal([&] { return ::fsync(fd); }) != 0)
        return failWritten(errno);
    if (::rename(temporary.constData(), target.constData()) != 0)
        return failWritten(errno);
    ::close(fd);

    // The rename itself is on the disk only once the folder is.
    const int folderFd = retryOnSignal([&] { return ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (folderFd < 0)
        return fail(errno);
    const int synced = retryOnSignal([&] { return ::fsync(folderFd); });
    const int syncError = errno;
    ::close(folderFd);
    // Some file systems cannot sync a folder; their renames are as safe as they get.
    if (synced != 0 && syncError != EINVAL && syncError != ENOTSUP)
        return fail(syncError);
    return true;
}

#endif
