#pragma once

#include "core/base/ProgramFolder.h"

// Tells a command that replaces the program's files whether a copy of the
// program with windows works on the same folder. Each such copy holds a
// shared lock on the program's executable in the folder for its whole life;
// a command takes it exclusively while it works, and gets it only when no
// window copy runs. The lock writes nothing into the folder. A folder
// without the executable has no copy running from it.
class FolderInUse
{
public:
    enum class Mode { Windows, Command };
    FolderInUse(const ProgramFolder &folder, Mode mode);
    ~FolderInUse();
    FolderInUse(const FolderInUse &) = delete;
    FolderInUse &operator=(const FolderInUse &) = delete;

    // For a command: whether it may go on.
    bool free() const { return m_free; }

    // The executable's name in the program folder.
    static QString executableName();

private:
    int m_fd = -1;
    bool m_free = true;
};
