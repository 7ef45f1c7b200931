/*
 * Finds the next list line holding a typed key, reading lines through the line callback; lastKey
 * must not be null, as it is read and overwritten each call.
 */
#include "core/base/QuickFind.h"

#include "core/base/TextRules.h"

QuickFindResult QuickFind(int count, const std::function<QString(int)> &line, int selected, const QString &typedKey,
                          QString *lastKey)
{
    if (count <= 0)
        return {QuickFindResult::EmptyList, -1};
    if (selected < 0 || selected >= count)
        selected = 0;
    const QString key = TextRules::LowerCase(typedKey);
    const auto holds = [&](int i) { return !key.isEmpty() && TextRules::ContainsFolded(line(i), key); };

    const bool sameKey = key == *lastKey;
    *lastKey = key;
    const int start = sameKey ? selected : 0;
    if (!sameKey && holds(0))
        return {QuickFindResult::Found, 0};
    int i = start;
    do {
        i = (i + 1) % count;
        if (holds(i))
            return {QuickFindResult::Found, i};
    } while (i != start);
    return {QuickFindResult::NotFound, selected};
}
