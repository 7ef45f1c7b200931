#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Hands a web address, a "mailto:" link or a document path to the desktop,
// which opens it with the user's default application. Nothing goes through
// a shell; when nothing happens, nothing is reported.
class TMisc
{
public:
    static void Open(const QString &sCommand);

    // Tests see the address instead of the desktop opening it; empty restores.
    static void setOpener(std::function<void(const QString &)> opener);

    // Starts a desktop program found on the PATH with its arguments handed
    // over as a list, never through a shell, and does not wait for it.
    // False when it is not installed or does not start.
    static bool Launch(const QString &program, const QStringList &arguments);
    // Tests see the program and its arguments instead; it says whether it
    // "started". Empty restores.
    static void setLauncher(std::function<bool(const QString &, const QStringList &)> launcher);
};
