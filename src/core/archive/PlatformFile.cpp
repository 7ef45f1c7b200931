#include "core/archive/PlatformFile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>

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

#ifndef Q_OS_WIN
// One attempt, without waiting; -1 with errno EAGAIN (or EACCES) while another holds it.
int trySystemLock(int fd, bool exclusive)
{
    int rc;
#if defined(F_OFD_SETLK)
    struct flock whole{};
    whole.l_type = exclusive ? F_WRLCK : F_RDLCK;
    whole.l_whence = SEEK_SET;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &whole);
    } while (rc == -1 && errno == EINTR);
#else
    // flock() locks belong to the open file as well.
    do {
        rc = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (rc == -1 && errno == EINTR);
    if (rc == -1 && errno == EWOULDBLOCK)
        errno = EAGAIN;
#endif
    return rc;
}

int (*lockAttempt)(int, bool) = trySystemLock;
#endif

void (*lockWaitObserver)(PlatformFile::LockWait) = nullptr;

// Tells the observer the wait began, and that it ended when it goes.
class WaitTold
{
public:
    void goesOn()
    {
        if (!lockWaitObserver)
            return;
        lockWaitObserver(m_told ? PlatformFile::LockWait::GoesOn : PlatformFile::LockWait::Begins);
        m_told = true;
    }
    ~WaitTold()
    {
        if (m_told && lockWaitObserver)
            lockWaitObserver(PlatformFile::LockWait::Ends);
    }

private:
    bool m_told = false;
};

bool lock(QFile &file, bool exclusive, QString *error)
{
#ifdef Q_OS_WIN
    OVERLAPPED where{};
    where.OffsetHigh = kLockOffsetHigh;
    const DWORD flags = (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
    QDeadlineTimer deadline(PlatformFile::lockDeadlineMs);
    for (;;) {
        if (LockFileEx(nativeHandle(file), flags, 0, 1, 0, &where))
            return true;
        if (GetLastError() != ERROR_LOCK_VIOLATION || deadline.hasExpired())
            break;
        QThread::msleep(20);
    }
#else
    QDeadlineTimer deadline(PlatformFile::lockDeadlineMs);
    WaitTold told;
    int wait = 1;
    for (;;) {
        if (lockAttempt(file.handle(), exclusive) == 0)
            return true;
        // No locks on this file system: the file is used as it is.
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOTSUP)
            return true;
        if ((errno != EAGAIN && errno != EACCES) || deadline.hasExpired())
            break;
        // Short waits first: most locks are held for one write.
        told.goesOn();
        QThread::msleep(wait);
        wait = qMin(wait * 2, 50);
    }
    if (errno == EAGAIN || errno == EACCES) {
        if (error)
            *error = QStringLiteral("another copy of the program held the file for more than %1 seconds")
                         .arg(PlatformFile::lockDeadlineMs / 1000);
        return false;
    }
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

void setLockWaitObserver(void (*observer)(LockWait))
{
    lockWaitObserver = observer;
}

void setLockAttempt(int (*attempt)(int fd, bool exclusive))
{
#ifndef Q_OS_WIN
    lockAttempt = attempt ? attempt : trySystemLock;
#else
    Q_UNUSED(attempt);
#endif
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
