#include "core/base/FolderInUse.h"

#include "core/base/DiskCalls.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>

#ifndef Q_OS_WIN
#include <sys/file.h>
#endif

FolderInUse::FolderInUse(const ProgramFolder &folder, Mode mode)
{
#ifndef Q_OS_WIN
    m_fd = DiskCalls::open(QFile::encodeName(folder.file(QStringLiteral(".quorvane-in-uso"))),
                           O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (m_fd < 0)
        return;
    const int kind = mode == Mode::Command ? LOCK_EX : LOCK_SH;
    const int rc = DiskCalls::retryOnSignal([&] { return ::flock(m_fd, kind | LOCK_NB); });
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
