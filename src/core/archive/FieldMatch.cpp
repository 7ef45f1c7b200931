#include "core/archive/FieldMatch.h"

#include "core/base/TextRules.h"
#include "core/base/Windows1252.h"

#include <algorithm>

namespace {

char foldedByte(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// foldedByte as a table: the scans fold every byte of the filtered fields.
struct FoldTable
{
    unsigned char folded[256];
    constexpr FoldTable() : folded()
    {
        for (int b = 0; b < 256; ++b)
            folded[b] = (b >= 'A' && b <= 'Z') ? (unsigned char)(b + ('a' - 'A')) : (unsigned char)(b);
    }
};
constexpr FoldTable kFold;

// Whether pattern (already folded, not empty) occurs in the length bytes
// at field once they are folded, without folding the field first.
bool occursFolded(const char *field, int length, const QByteArray &pattern)
{
    const auto *text = reinterpret_cast<const unsigned char *>(field);
    const auto *wanted = reinterpret_cast<const unsigned char *>(pattern.constData());
    const int size = int(pattern.size());
    for (int at = 0; at + size <= length; ++at) {
        if (kFold.folded[text[at]] != wanted[0])
            continue;
        int i = 1;
        while (i < size && kFold.folded[text[at + i]] == wanted[i])
            ++i;
        if (i == size)
            return true;
    }
    return false;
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
    qsizetype left = m_patterns.size();
    for (const Pattern &pattern : m_patterns) {
        // Once the patterns left cannot bring the score up to the count, the
        // record is out whatever they find.
        if (score + left < m_count)
            return false;
        --left;
        const char *field = record.data() + pattern.place.offset;
        // A length byte above the width, in a damaged file, reads as the whole width.
        const int length = qMin(int(static_cast<unsigned char>(field[0])), pattern.place.width);
        if (pattern.bytes.size() > length)
            continue;
        if (occursFolded(field + 1, length, pattern.bytes))
            ++score;
    }
    return score >= m_count;
}
