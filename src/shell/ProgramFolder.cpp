/*
 * Holds a folder path with a trailing '/' added when missing, so file names append directly.
 */
#include "shell/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

ProgramFolder::ProgramFolder(const QString &path)
    : m_path(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'))
{
}

ProgramFolder ProgramFolder::ofApplication()
{
    return ProgramFolder(QCoreApplication::applicationDirPath());
}
