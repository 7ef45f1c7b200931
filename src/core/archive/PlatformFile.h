#pragma once

#include <QtGlobal>

class QFile;
class QString;

// The few file operations Qt does not offer, on an open QFile. Each returns
// false with the system's reason in error when it fails.
namespace PlatformFile {

// Waits for, then holds, the one exclusive lock of the file. The lock
// belongs to this open file, not to the process, so two opens of one file
// exclude each other even within a process; closing the file releases it.
bool lockExclusive(QFile &file, QString *error);
// Waits for, then holds, a shared lock: readers share it, and a writer's
// exclusive lock waits for them as they wait for it.
bool lockShared(QFile &file, QString *error);
void unlock(QFile &file);

// The size as the file system has it now, not as cached by Qt.
bool currentSize(QFile &file, qint64 *size, QString *error);

// Returns once the written data is on the disk.
bool syncToDisk(QFile &file, QString *error);

} // namespace PlatformFile
