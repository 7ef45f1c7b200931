#pragma once

#include "core/base/WholeFile.h"

#include <QtGlobal>

class QFile;
class QString;

// The few file operations Qt does not offer, on an open QFile. Each returns
// false with the system's reason in error when it fails.
namespace PlatformFile {

// Waits for, then holds, the one exclusive lock of the file. The lock
// belongs to this open file, not to the process, so two opens of one file
// exclude each other even within a process; closing the file releases it.
// The wait gives up after lockDeadlineMs with errno EBUSY, so a copy of the
// program that holds a lock never freezes another's window. Waiters take
// turns: one that waits is let in before a copy that keeps saving takes the
// lock again. A file system without locks (ENOLCK, EOPNOTSUPP: some network
// shares) is used without them, as a single copy of the program would use it.
bool lockExclusive(int fd, QString *error);
// Waits for, then holds, a shared lock: readers share it, and a writer's
// exclusive lock waits for them as they wait for it.
bool lockShared(int fd, QString *error);
void unlock(int fd);
bool lockExclusive(QFile &file, QString *error);
bool lockShared(QFile &file, QString *error);
void unlock(QFile &file);

constexpr int lockDeadlineMs = kLockDeadlineMs;

// Told while a lock is waited for, so that a window can show the wait and
// keep painting: Begins once the first attempt fails, GoesOn between
// attempts, Ends when the lock is taken or given up.
enum class LockWait { Begins, GoesOn, Ends };
void setLockWaitObserver(void (*observer)(LockWait));

// Tests only: replaces the system's answer to one attempt at a lock (0, or
// -1 with errno set), to stand for a file system without locks. An empty
// function restores the system's.
void setLockAttempt(int (*attempt)(int fd, bool exclusive));

// The size as the file system has it now.
bool currentSize(int fd, qint64 *size, QString *error);

} // namespace PlatformFile
