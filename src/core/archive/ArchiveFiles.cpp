#include "core/archive/ArchiveFiles.h"

namespace {

// The program folder normally ends in a separator; a bare path gets one.
QString inFolder(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace

QString ReceiptArchivePath(const QString &folder, const QString &year)
{
    return inFolder(folder, year + QStringLiteral(".ric"));
}

QString PayerFilePath(const QString &folder)
{
    return inFolder(folder, QStringLiteral("Pagatori.pro"));
}
