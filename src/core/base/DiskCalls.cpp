/*
 * Thin wrappers over the system calls that change the disk, each reporting its success to a test's
 * observer when one is set. Shared state is one function-local Watch: an atomic flag lets every
 * call skip all locking while nobody watches, and a descriptor-to-path map filled by open and
 * emptied by close lets writes, cuts and syncs name the file they touched. Observer and map are
 * read and changed only under the mutex.
 */
#include "core/base/DiskCalls.h"

#include <QHash>
#include <QMutex>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

#ifdef Q_OS_WIN
#include <direct.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

using DiskCalls::retryOnSignal;

// The watcher and the names of the files it saw opened; untouched while
// nobody watches, so the program pays nothing for it.
struct Watch
{
    // A relaxed load is enough: the flag only decides whether to do the extra work, and the
    // observer itself is read under the mutex.
    std::atomic<bool> on = false;
    QMutex mutex;
    DiskCalls::Observer observer;
    // Filled only while watching: a descriptor opened before setObserver gives events with an
    // empty path.
    QHash<int, QByteArray> names;
};

Watch &watch()
{
    static Watch w;
    return w;
}

bool watched()
{
    return watch().on.load(std::memory_order_relaxed);
}

void tell(DiskCalls::Event event)
{
    // Saved and put back so a caller reading errno after the call sees what the system call left,
    // whatever the observer does.
    const int saved = errno;
    // Copied under the lock and called outside it, so an observer that itself goes through these
    // calls does not block on the mutex, which is not recursive.
    DiskCalls::Observer observer;
    {
        QMutexLocker lock(&watch().mutex);
        observer = watch().observer;
    }
    if (observer)
        observer(event);
    errno = saved;
}

QByteArray nameOf(int fd)
{
    QMutexLocker lock(&watch().mutex);
    return watch().names.value(fd);
}

} // namespace

namespace DiskCalls {

int open(const QByteArray &path, int flags, int mode)
{
    const bool watching = watched();
    // Starts true so Created is told only when watching, O_CREAT is asked and lstat found nothing
    // beforehand; a dangling symbolic link counts as existing.
    bool existed = true;
    if (watching && (flags & O_CREAT)) {
        struct stat status;
        existed = ::lstat(path.constData(), &status) == 0;
    }
#ifdef Q_OS_WIN
    // _O_BINARY stops the CRLF translation of text mode; on other systems O_CLOEXEC keeps the
    // descriptor out of child processes.
    const int fd = retryOnSignal([&] { return ::_open(path.constData(), flags | _O_BINARY, mode); });
#else
    const int fd = retryOnSignal([&] { return ::open(path.constData(), flags | O_CLOEXEC, mode); });
#endif
    if (fd >= 0 && watching) {
        {
            QMutexLocker lock(&watch().mutex);
            // A reused descriptor number replaces its old name.
            watch().names.insert(fd, path);
        }
        if (!existed)
            tell({Event::Created, path, {}, 0, {}});
    }
    return fd;
}

int close(int fd)
{
    if (watched()) {
        QMutexLocker lock(&watch().mutex);
        watch().names.remove(fd);
    }
#ifdef Q_OS_WIN
    return ::_close(fd);
#else
    // Linux closes the descriptor even when close reports EINTR: no retry.
    return ::close(fd);
#endif
}

// Writes until size bytes are down; on Windows it seeks and writes pieces of at most 1<<30 bytes,
// since _write takes an unsigned count. A write of 0 becomes EIO so the loop cannot spin. The
// event carries only the bytes actually written: size 10 with 6 written and then a failure tells 6
// bytes and returns -1.
qint64 writeAt(int fd, const char *data, qint64 size, qint64 offset)
{
    qint64 total = 0;
    while (total < size) {
#ifdef Q_OS_WIN
        const qint64 written = ::_lseeki64(fd, offset + total, SEEK_SET) < 0
                                   ? -1
                                   : ::_write(fd, data + total, unsigned(qMin<qint64>(size - total, 1 << 30)));
#else
        const qint64 written =
            retryOnSignal([&] { return ::pwrite(fd, data + total, size_t(size - total), off_t(offset + total)); });
#endif
        if (written < 0)
            break;
        if (written == 0) {
            errno = EIO;
            break;
        }
        total += written;
    }
    if (total > 0 && watched())
        tell({Event::Written, nameOf(fd), {}, offset, QByteArray(data, qsizetype(total))});
    return total == size ? total : -1;
}

// A short count means the end of the file: a 4-byte file read for 10 returns 4. An error returns
// -1 and drops what was already read.
qint64 readAt(int fd, char *data, qint64 size, qint64 offset)
{
    qint64 total = 0;
    while (total < size) {
#ifdef Q_OS_WIN
        const qint64 got = ::_lseeki64(fd, offset + total, SEEK_SET) < 0
                               ? -1
                               : ::_read(fd, data + total, unsigned(qMin<qint64>(size - total, 1 << 30)));
#else
        const qint64 got =
            retryOnSignal([&] { return ::pread(fd, data + total, size_t(size - total), off_t(offset + total)); });
#endif
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

int truncate(int fd, qint64 size)
{
#ifdef Q_OS_WIN
    // The event's offset carries the new size.
    const int rc = ::_chsize_s(fd, size) == 0 ? 0 : -1;
#else
    const int rc = retryOnSignal([&] { return ::ftruncate(fd, off_t(size)); });
#endif
    if (rc == 0 && watched())
        tell({Event::Truncated, nameOf(fd), {}, size, {}});
    return rc;
}

int syncData(int fd)
{
#ifdef Q_OS_WIN
    // fdatasync on Linux, fsync on other POSIX systems, _commit on Windows.
    const int rc = ::_commit(fd);
#elif defined(Q_OS_LINUX)
    const int rc = retryOnSignal([&] { return ::fdatasync(fd); });
#else
    const int rc = retryOnSignal([&] { return ::fsync(fd); });
#endif
    if (rc == 0 && watched())
        tell({Event::Synced, nameOf(fd), {}, 0, {}});
    return rc;
}

int rename(const QByteArray &from, const QByteArray &to)
{
#ifdef Q_OS_WIN
    // REPLACE_EXISTING gives rename's replacing of the target; WRITE_THROUGH returns only once the
    // move is flushed to the disk.
    const int rc = MoveFileExA(from.constData(), to.constData(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                       ? 0
                       : -1;
#else
    const int rc = ::rename(from.constData(), to.constData());
#endif
    if (rc == 0 && watched())
        tell({Event::Renamed, from, to, 0, {}});
    return rc;
}

int unlink(const QByteArray &path)
{
#ifdef Q_OS_WIN
    const int rc = ::_unlink(path.constData());
#else
    const int rc = ::unlink(path.constData());
#endif
    if (rc == 0 && watched())
        tell({Event::Removed, path, {}, 0, {}});
    return rc;
}

int makeFolder(const QByteArray &path, int mode)
{
#ifdef Q_OS_WIN
    Q_UNUSED(mode);
    const int rc = ::_mkdir(path.constData());
#else
    const int rc = ::mkdir(path.constData(), mode_t(mode));
#endif
    if (rc == 0 && watched())
        tell({Event::FolderMade, path, {}, 0, {}});
    return rc;
}

int syncFolder(const QByteArray &folder)
{
#ifdef Q_OS_WIN
    // Windows keeps a folder's entries with the files' own metadata.
    Q_UNUSED(folder);
    return 0;
#else
    // A folder is synced through a read-only descriptor; O_DIRECTORY makes the open fail on
    // anything else.
    const int fd = retryOnSignal([&] { return ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        return -1;
    int rc = retryOnSignal([&] { return ::fsync(fd); });
    // Taken right after fsync, before close can change errno.
    const int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; their renames are as safe as they get.
    if (rc != 0 && (error == EINVAL || error == ENOTSUP))
        rc = 0;
    // errno keeps the fsync's error even when EINVAL or ENOTSUP is counted as success.
    errno = error;
    if (rc == 0 && watched())
        tell({Event::FolderSynced, folder, {}, 0, {}});
    return rc;
#endif
}

// Flag and observer change together under the lock; the map is cleared so descriptors from an
// earlier watch are not named.
void setObserver(Observer observer)
{
    QMutexLocker lock(&watch().mutex);
    watch().on = bool(observer);
    watch().observer = std::move(observer);
    watch().names.clear();
}

} // namespace DiskCalls
