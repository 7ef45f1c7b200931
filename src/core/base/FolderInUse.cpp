/*
 * Opens the program's executable in the folder and tries a non-blocking flock on it, shared for a
 * windowed copy and exclusive for a command; the lock lasts as long as the descriptor, which the
 * destructor closes. On Windows nothing is opened and the folder reads as free.
 */
#include "core/base/FolderInUse.h"

#include "core/base/DiskCalls.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>

#ifndef Q_OS_WIN
#include <sys/file.h>
#endif

QString FolderInUse::executableName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("quorvane.exe");
#else
    return QStringLiteral("quorvane");
#endif
}

FolderInUse::FolderInUse(const ProgramFolder &folder, Mode mode)
{
#ifndef Q_OS_WIN
    // Read-only: a running executable cannot be opened for writing, and flock needs no more.
    m_fd = DiskCalls::open(QFile::encodeName(folder.file(executableName())), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    // No executable, or one that cannot be opened, leaves m_free true.
    if (m_fd < 0)
        return;
    const int kind = mode == Mode::Command ? LOCK_EX : LOCK_SH;
    const int rc = DiskCalls::retryOnSignal([&] { return ::flock(m_fd, kind | LOCK_NB); });
    // Only EWOULDBLOCK, another holder, makes the folder busy; any other flock failure lets the
    // command go on.
    m_free = rc == 0 || errno != EWOULDBLOCK;
#else
    Q_UNUSED(folder);
    Q_UNUSED(mode);
#endif
}

FolderInUse::~FolderInUse()
{
    if (m_fd >= 0)
        DiskCalls::close(m_fd);
}
