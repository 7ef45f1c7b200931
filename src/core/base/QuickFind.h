#pragma once

#include <QString>

#include <functional>

// The "Trova" of the result lists: jumps to the next line holding a key,
// wrapping round. A new key starts from the top and tests the first line;
// the same key again goes on from the line selected. Case is folded for
// A-Z only; an empty key never finds anything.
struct QuickFindResult
{
    enum Outcome { EmptyList, Found, NotFound };
    Outcome outcome;
    int select; // the line to select; the first when none was selected
};

// lastKey is the window's own memory of the key used before; it is updated.
QuickFindResult QuickFind(int count, const std::function<QString(int)> &line, int selected, const QString &typedKey,
                          QString *lastKey);
