#include "core/archive/PlatformFile.h"

#include <QFile>
#include <QString>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN

HANDLE nativeHandle(QFile &file)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
}

QString systemError()
{
    return qt_error_string(int(GetLastError()));
}

// Windows locks are mandatory: locking the records themselves would make
// other workstations' reads fail. One byte far beyond any real data serves
// as the lock instead.
constexpr DWORD kLockOffsetHigh = 0x40000000;

#else

QString systemError()
{
    return qt_error_string(errno);
}

#endif

bool lock(QFile &file, bool exclusive, QString *error)
{
#ifdef Q_OS_WIN
    OVERLAPPED where{};
    where.OffsetHigh = kLockOffsetHigh;
    if (LockFileEx(nativeHandle(file), exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0, 0, 1, 0, &where))
        return true;
#else
    int rc;
#if defined(F_OFD_SETLKW)
    struct flock whole{};
    whole.l_type = exclusive ? F_WRLCK : F_RDLCK;
    whole.l_whence = SEEK_SET;
    do {
        rc = ::fcntl(file.handle(), F_OFD_SETLKW, &whole);
    } while (rc == -1 && errno == EINTR);
#else
    // flock() locks belong to the open file as well.
    do {
        rc = ::flock(file.handle(), exclusive ? LOCK_EX : LOCK_SH);
    } while (rc == -1 && errno == EINTR);
#endif
    if (rc == 0)
        return true;
#endif
    if (error)
        *error = systemError();
    return false;
}

} // namespace

namespace PlatformFile {

bool lockExclusive(QFile &file, QString *error)
{
    return lock(file, true, error);
}

bool lockShared(QFile &file, QString *error)
{
    return lock(file, false, error);
}

void unlock(QFile &file)
{
#ifdef Q_OS_WIN
    OVERLAPPED where{};
    where.OffsetHigh = kLockOffsetHigh;
    UnlockFileEx(nativeHandle(file), 0, 1, 0, &where);
#elif defined(F_OFD_SETLK)
    struct flock whole{};
    whole.l_type = F_UNLCK;
    whole.l_whence = SEEK_SET;
    ::fcntl(file.handle(), F_OFD_SETLK, &whole);
#else
    ::flock(file.handle(), LOCK_UN);
#endif
}

bool currentSize(QFile &file, qint64 *size, QString *error)
{
#ifdef Q_OS_WIN
    LARGE_INTEGER bytes;
    if (GetFileSizeEx(nativeHandle(file), &bytes)) {
        *size = bytes.QuadPart;
        return true;
    }
#else
    struct stat status;
    if (::fstat(file.handle(), &status) == 0) {
        *size = status.st_size;
        return true;
    }
#endif
    if (error)
        *error = systemError();
    return false;
}

bool syncToDisk(QFile &file, QString *error)
{
#ifdef Q_OS_WIN
    if (FlushFileBuffers(nativeHandle(file)))
        return true;
#else
    int rc;
    do {
#if defined(Q_OS_LINUX)
        rc = ::fdatasync(file.handle());
#else
        rc = ::fsync(file.handle());
#endif
    } while (rc == -1 && errno == EINTR);
    if (rc == 0)
        return true;
#endif
    if (error)
        *error = systemError();
    return false;
}

} // namespace PlatformFile
