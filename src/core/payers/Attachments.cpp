#include "core/payers/Attachments.h"

#include "core/base/TextRules.h"
#include "core/base/WholeFile.h"
#include "core/base/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

// The width of the card's file name fields.
constexpr qsizetype kNameWidth = 250;
constexpr qint64 kChunk = 1 << 20;

// Payer files travel between systems, so both separators count everywhere.
bool staysInside(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            return false;
#ifdef Q_OS_WIN
        // "C:name" is relative to another folder of drive C.
        if (c == QLatin1Char(':'))
            return false;
#endif
    }
    return true;
}

Attachments::CopyResult failed(const QString &name, const QString &reason)
{
    return {Attachments::CopyOutcome::Failed, name, reason};
}

// Whether two files hold the same bytes; false when either cannot be read.
bool sameBytes(const QString &a, const QString &b)
{
    QFile one(a);
    QFile other(b);
    if (!one.open(QIODevice::ReadOnly) || !other.open(QIODevice::ReadOnly) || one.size() != other.size())
        return false;
    QByteArray x(kChunk, Qt::Uninitialized);
    QByteArray y(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 got = one.read(x.data(), x.size());
        if (got < 0 || other.read(y.data(), got) != got)
            return false;
        if (got == 0)
            return true;
        if (std::memcmp(x.constData(), y.constData(), size_t(got)) != 0)
            return false;
    }
}

} // namespace

namespace Attachments {

QString Folder(const ProgramFolder &folder)
{
    return folder.file(kFolderName) + QLatin1Char('/');
}

bool IsStorableName(const QString &name)
{
    // The card trims and cuts its fields and stores Windows-1252: a name
    // changed on the way would lead to another file.
    return staysInside(name) && TextRules::Trim(name) == name && name.size() <= kNameWidth
           && Windows1252::canEncode(name);
}

QString AttachmentPath(const ProgramFolder &folder, const QString &slotName)
{
    const QString name = TextRules::Trim(slotName);
    if (!staysInside(name))
        return {};
    return Folder(folder) + name;
}

CopyResult CopyIntoAttachments(const ProgramFolder &folder, const QString &sourcePath,
                               const std::function<bool()> &confirmReplace)
{
    const QFileInfo source(sourcePath);
    const QString name = source.fileName();
    if (!IsStorableName(name))
        return {CopyOutcome::NameNotStorable, name, {}};

    // Only a plain file is copied: a pipe or a device would never end.
    if (source.exists() && !source.isFile())
        return failed(name, SystemReason(source.isDir() ? EISDIR : ENODEV));
    const QString folderPath = Folder(folder);
    QString made;
    if (!MakeLastingFolder(folderPath, &made)) {
        return failed(name, QStringLiteral("Impossibile creare la cartella \"%1\". %2")
                                .arg(QDir::toNativeSeparators(folderPath), made));
    }
    // Nothing is written through a link: it may lead out of the program's folder.
    if (QFileInfo(folderPath.chopped(1)).isSymLink())
        return failed(name, QStringLiteral("La cartella \"%1\" è un collegamento simbolico: per sicurezza i "
                                           "documenti non vi vengono copiati.")
                                .arg(QDir::toNativeSeparators(folderPath.chopped(1))));
    const QString target = folderPath + name;
    if (QFileInfo(target).isSymLink())
        return failed(name, SystemReason(ELOOP));
    const QFileInfo existing(target);
    if (existing.exists()) {
        // Chosen from inside the folder: the attachment is already in place.
        if (existing.canonicalFilePath() == source.canonicalFilePath())
            return {CopyOutcome::AlreadyThere, name, {}};
        if (existing.isDir())
            return failed(name, SystemReason(EISDIR));
        // A pipe or a device is neither read nor replaced.
        if (!existing.isFile())
            return failed(name, SystemReason(ENODEV));
        // The same document picked again: nothing to replace, nothing to ask.
        if (sameBytes(sourcePath, target))
            return {CopyOutcome::AlreadyThere, name, {}};
    }
    if (existing.exists() && !confirmReplace())
        return {CopyOutcome::Declined, name, {}};

    QFile in(sourcePath);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        return failed(name, SystemReason(errno ? errno : EACCES));
    WholeFileWriter out(target);
    QString reason;
    if (!out.Open(&reason))
        return failed(name, reason);
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        errno = 0;
        const qint64 got = in.read(chunk.data(), chunk.size());
        if (got < 0)
            return failed(name, SystemReason(errno ? errno : EIO));
        if (got == 0)
            break;
        if (!out.Write(QByteArrayView(chunk.constData(), got), &reason))
            return failed(name, reason);
    }
    in.close();
    if (!out.Commit(&reason))
        return failed(name, reason);
    return {CopyOutcome::Copied, name, {}};
}

} // namespace Attachments
