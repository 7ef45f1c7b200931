#pragma once

#include <QString>

// A line of a result list with the number of the record it was made from,
// so that a chosen line leads back to its own record even when another
// record gives the same text.
struct ListedLine
{
    QString text;
    qint64 record;
};
