#include "core/base/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_LINUX
// The executable's path as the kernel has it, whatever bytes its name holds.
std::optional<QByteArray> linkedExecutable()
{
    QByteArray buffer(4096, Qt::Uninitialized);
    for (;;) {
        const ssize_t size = ::readlink("/proc/self/exe", buffer.data(), size_t(buffer.size()));
        if (size < 0)
            return std::nullopt;
        if (size < buffer.size()) {
            buffer.truncate(size);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}
#endif

} // namespace

ProgramFolder::ProgramFolder(const QString &path)
    : m_path(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'))
{
}

std::optional<ProgramFolder> ProgramFolder::ofApplication()
{
#ifdef Q_OS_LINUX
    if (const auto executable = linkedExecutable()) {
        if (auto folder = ofExecutable(*executable))
            return folder;
        // Qt names files in UTF-8 and cannot name a folder whose bytes are
        // not (an old Latin-1 "Quorvène"); the folder is then reached
        // through a handle kept open for the life of the program, whose
        // name the system gives in plain ASCII.
        const qsizetype slash = executable->lastIndexOf('/');
        if (slash < 0)
            return std::nullopt;
        const QByteArray bytes = executable->left(slash + 1);
        const int handle = ::open(bytes.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (handle < 0)
            return std::nullopt;
        return ProgramFolder(QStringLiteral("/proc/self/fd/%1/").arg(handle));
    }
#endif
    const QString folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty())
        return std::nullopt;
    return ProgramFolder(folder);
}

std::optional<ProgramFolder> ProgramFolder::ofExecutable(const QByteArray &executablePath)
{
    const qsizetype slash = executablePath.lastIndexOf('/');
    if (slash < 0)
        return std::nullopt;
    const QByteArray folder = executablePath.left(slash + 1);
    const QString name = QFile::decodeName(folder);
    if (QFile::encodeName(name) != folder)
        return std::nullopt;
    return ProgramFolder(name);
}
