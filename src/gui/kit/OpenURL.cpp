/*
 * Opens a target or starts a program through the desktop, unless a test has set a replacement
 * function; that function, held in a function-local static, then receives the call instead. Open
 * strips enclosing quotes before either route, so the opener sees the bare target.
 */
#include "gui/kit/OpenURL.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
std::function<void(const QString &)> &opener()
{
    static std::function<void(const QString &)> o;
    return o;
}

std::function<bool(const QString &, const QStringList &)> &launcher()
{
    static std::function<bool(const QString &, const QStringList &)> l;
    return l;
}

// Callers enclose paths and mail links in double quotes, as a shell would want.
QString unquoted(const QString &text)
{
    // The quotes are removed only as a pair at both ends; a text with a lone leading quote is
    // returned unchanged.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

QUrl urlOf(const QString &target)
{
    static const QStringList schemes = {QStringLiteral("http:"), QStringLiteral("https:"),
                                        QStringLiteral("mailto:")};
    for (const QString &scheme : schemes) {
        if (target.startsWith(scheme, Qt::CaseInsensitive))
            return QUrl(target, QUrl::TolerantMode);
    }
    if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + target, QUrl::TolerantMode);
    // Anything else is treated as a local file path.
    return QUrl::fromLocalFile(target);
}
} // namespace

void TMisc::Open(const QString &sCommand)
{
    const QString target = unquoted(sCommand);
    if (opener()) {
        opener()(target);
        return;
    }
    QDesktopServices::openUrl(urlOf(target));
}

void TMisc::setOpener(std::function<void(const QString &)> o)
{
    opener() = std::move(o);
}

bool TMisc::Launch(const QString &program, const QStringList &arguments)
{
    if (launcher())
        return launcher()(program, arguments);
    // The program is looked up on PATH first, so a missing program returns false without any start
    // being attempted.
    const QString found = QStandardPaths::findExecutable(program);
    return !found.isEmpty() && QProcess::startDetached(found, arguments);
}

void TMisc::setLauncher(std::function<bool(const QString &, const QStringList &)> l)
{
    launcher() = std::move(l);
}
