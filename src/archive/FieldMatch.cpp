#include "archive/FieldMatch.h"

#include "archive/TextRules.h"
#include "archive/Windows1252.h"

#include <algorithm>

namespace {

char foldedByte(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

} // namespace

void FieldMatcher::add(const QString &typed, FieldPlace place)
{
    if (!TextRules::Trim(typed).isEmpty())
        ++m_count;
    // An empty filter never occurs, so it cannot add to the score.
    if (typed.isEmpty())
        return;
    QByteArray bytes = Windows1252::encode(typed);
    std::transform(bytes.begin(), bytes.end(), bytes.begin(), foldedByte);
    m_patterns.append({bytes, place});
}

bool FieldMatcher::matches(QByteArrayView record) const
{
    if (m_count == 0)
        return true;
    int score = 0;
    char folded[256];
    for (const Pattern &pattern : m_patterns) {
        const char *field = record.data() + pattern.place.offset;
        // A length byte above the width, in a damaged file, reads as the whole width.
        const int length = qMin(int(static_cast<unsigned char>(field[0])), pattern.place.width);
        if (pattern.bytes.size() > length)
            continue;
        for (int i = 0; i < length; ++i)
            folded[i] = foldedByte(field[1 + i]);
        if (QByteArrayView(folded, length).contains(pattern.bytes))
            ++score;
    }
    return score >= m_count;
}
