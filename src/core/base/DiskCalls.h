#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cerrno>

#include <functional>

#include <sys/types.h>

// The one place where the program changes what is on the disk: every file
// it creates, writes, cuts, syncs, renames or removes, and every folder it
// makes, goes through these calls. Each is the system call of the same name,
// retried when a signal interrupts it, with errno set as the system set it.
//
// A test may watch them: it then learns the order in which the disk was
// asked to change and to make changes lasting, which is what a power cut
// can undo.
namespace DiskCalls {

// Calls call again while a signal interrupts it (-1 with EINTR).
template <typename Call>
auto retryOnSignal(Call call)
{
    decltype(call()) rc;
    do {
        rc = call();
    } while (rc == -1 && errno == EINTR);
    return rc;
}

// open(2). A file the call created is told as Created.
int open(const QByteArray &path, int flags, int mode = 0666);
int close(int fd);
// pwrite(2), as many times as it takes; the bytes written, or -1.
qint64 writeAt(int fd, const char *data, qint64 size, qint64 offset);
// pread(2), until size bytes or the end of the file; the bytes read, or -1.
qint64 readAt(int fd, char *data, qint64 size, qint64 offset);
int truncate(int fd, qint64 size);
// The data and the size of the file on the disk (fdatasync, or fsync where
// there is none).
int syncData(int fd);
int rename(const QByteArray &from, const QByteArray &to);
int unlink(const QByteArray &path);
int makeFolder(const QByteArray &path, int mode = 0777);
// The entries of folder on the disk: names created, renamed or removed in
// it last only once this returns. A file system that cannot sync a folder
// (EINVAL) counts as done.
int syncFolder(const QByteArray &folder);

// What a watching test is told, after the call succeeded.
struct Event
{
    enum Kind { Created, Written, Truncated, Synced, Renamed, Removed, FolderMade, FolderSynced };
    Kind kind;
    QByteArray path;   // the file (for a rename: its old name)
    QByteArray target; // a rename's new name
    qint64 offset = 0; // a write's offset, a cut's new size
    QByteArray bytes;  // a write's bytes
};
using Observer = std::function<void(const Event &)>;
// Tests only: an empty function stops the watching.
void setObserver(Observer observer);

} // namespace DiskCalls
