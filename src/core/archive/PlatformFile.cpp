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

HANDLE nativeHandle(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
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
// The records' lock covers the bytes up to kTurnByte; the byte there is the
// turn, held by the one copy that waits first, so that a copy saving again
// and again lets it in. Both lie far beyond any real file's end.
constexpr off_t kTurnByte = off_t(1) << 62;

// One attempt, without waiting; -1 with errno EAGAIN (or EACCES) while another holds it.
int trySystemLock(int fd, bool exclusive, bool turn)
{
    int rc;
#if defined(F_OFD_SETLK)
    struct flock range{};
    range.l_type = exclusive ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET;
    range.l_start = turn ? kTurnByte : 0;
    range.l_len = turn ? 1 : kTurnByte;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &range);
    } while (rc == -1 && errno == EINTR);
#else
    // flock() locks belong to the open file as well, but have no ranges:
    // no turns there.
    if (turn)
        return 0;
    do {
        rc = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (rc == -1 && errno == EINTR);
    if (rc == -1 && errno == EWOULDBLOCK)
        errno = EAGAIN;
#endif
    return rc;
}

void releaseSystemLock(int fd, bool turn)
{
#if defined(F_OFD_SETLK)
    struct flock range{};
    range.l_type = F_UNLCK;
    range.l_whence = SEEK_SET;
    range.l_start = turn ? kTurnByte : 0;
    range.l_len = turn ? 1 : kTurnByte;
    ::fcntl(fd, F_OFD_SETLK, &range);
#else
    if (!turn)
        ::flock(fd, LOCK_UN);
#endif
}

// Tests replace the system's answer to the lock of the records.
int (*testAttempt)(int, bool) = nullptr;

int attempt(int fd, bool exclusive, bool turn)
{
    if (testAttempt)
        return turn ? 0 : testAttempt(fd, exclusive);
    return trySystemLock(fd, exclusive, turn);
}

bool noLocksHere()
{
    return errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOTSUP;
}

bool heldByAnother()
{
    return errno == EAGAIN || errno == EACCES;
}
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
        // The window's answer must not hide why the wait ended.
        const int code = errno;
        if (m_told && lockWaitObserver)
            lockWaitObserver(PlatformFile::LockWait::Ends);
        errno = code;
    }

private:
    bool m_told = false;
};

bool lock(int fd, bool exclusive, QString *error)
{
#ifdef Q_OS_WIN
    OVERLAPPED where{};
    where.OffsetHigh = kLockOffsetHigh;
    const DWORD flags = (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
    QDeadlineTimer deadline(PlatformFile::lockDeadlineMs);
    for (;;) {
        if (LockFileEx(nativeHandle(fd), flags, 0, 1, 0, &where))
            return true;
        if (GetLastError() != ERROR_LOCK_VIOLATION || deadline.hasExpired())
            break;
        QThread::msleep(20);
    }
    if (error)
        *error = systemError();
    return false;
#else
    QDeadlineTimer deadline(PlatformFile::lockDeadlineMs);
    WaitTold told;
    bool turn = false;
    const auto giveUp = [&](int code) {
        if (turn)
            releaseSystemLock(fd, true);
        if (error)
            *error = code == EBUSY ? QStringLiteral("another copy of the program held the file for more than %1 seconds")
                                         .arg(PlatformFile::lockDeadlineMs / 1000)
                                   : qt_error_string(code);
        errno = code;
        return false;
    };
    int wait = 1;
    for (;;) {
        // A copy that waits before this one holds the turn: it goes first.
        if (!turn) {
            if (attempt(fd, true, true) == 0)
                turn = true;
            else if (noLocksHere())
                return true;
            else if (!heldByAnother())
                return giveUp(errno);
        }
        if (turn) {
            if (attempt(fd, exclusive, false) == 0 || noLocksHere()) {
                releaseSystemLock(fd, true);
                return true;
            }
            if (!heldByAnother())
                return giveUp(errno);
        }
        if (deadline.hasExpired())
            return giveUp(EBUSY);
        // Short waits first: most locks are held for one write.
        told.goesOn();
        QThread::msleep(wait);
        wait = qMin(wait * 2, 50);
    }
#endif
}

} // namespace

namespace PlatformFile {

bool lockExclusive(int fd, QString *error)
{
    return lock(fd, true, error);
}

bool lockShared(int fd, QString *error)
{
    return lock(fd, false, error);
}

bool lockExclusive(QFile &file, QString *error)
{
    return lock(file.handle(), true, error);
}

bool lockShared(QFile &file, QString *error)
{
    return lock(file.handle(), false, error);
}

void unlock(QFile &file)
{
    unlock(file.handle());
}

void setLockWaitObserver(void (*observer)(LockWait))
{
    lockWaitObserver = observer;
}

void setLockAttempt(int (*attempt)(int fd, bool exclusive))
{
#ifndef Q_OS_WIN
    testAttempt = attempt;
#else
    Q_UNUSED(attempt);
#endif
}

void unlock(int fd)
{
#ifdef Q_OS_WIN
    OVERLAPPED where{};
    where.OffsetHigh = kLockOffsetHigh;
    UnlockFileEx(nativeHandle(fd), 0, 1, 0, &where);
#else
    releaseSystemLock(fd, false);
#endif
}

bool currentSize(int fd, qint64 *size, QString *error)
{
#ifdef Q_OS_WIN
    LARGE_INTEGER bytes;
    if (GetFileSizeEx(nativeHandle(fd), &bytes)) {
        *size = bytes.QuadPart;
        return true;
    }
#else
    struct stat status;
    if (::fstat(fd, &status) == 0) {
        *size = status.st_size;
        return true;
    }
#endif
    if (error)
        *error = systemError();
    return false;
}

} // namespace PlatformFile
