#pragma once

#include <QString>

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
};
