/*
 * Applies the program's text rules: trimming, A-Z case changes, folded search, fixed-width columns
 * and filtering text down to what Windows-1252 can store, walking UTF-16 units and counting a
 * surrogate pair as one character where widths matter.
 */
#include "core/base/TextRules.h"

#include "core/base/Windows1252.h"

namespace TextRules {

QString Trim(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString Capitals(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return result;
}

QString LowerCase(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return result;
}

bool ContainsFolded(QStringView text, QStringView loweredKey)
{
    const auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c; };
    const qsizetype n = loweredKey.size();
    // An empty key matches any text; a key longer than the text cannot match.
    if (n == 0 || n > text.size())
        return n == 0;
    // Each start position compares up to n units, lowering only the text side, since the key comes
    // lowered.
    for (qsizetype at = 0; at + n <= text.size(); ++at) {
        qsizetype i = 0;
        while (i < n && lower(text[at + i].unicode()) == loweredKey[i].unicode())
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

QString StorableText(const QString &text, QString *refused)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // CR LF makes one break: "a\r\nb" gives "a b", while "a\n\nb" gives "a  b".
        if (u == u'\r' || u == u'\n') {
            if (u == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            result.append(QLatin1Char(' '));
        } else if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) {
            continue;
        } else if (c.isSurrogate()) {
            // A character beyond the first plane takes two units; refuse it whole.
            if (refused)
                refused->append(c);
        } else if (!Windows1252::canEncode(QString(c))) {
            if (refused)
                refused->append(c);
        } else {
            result.append(c);
        }
    }
    return result;
}

qsizetype CharacterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count) {
        // A lone surrogate, with no partner after it, counts as one character by itself.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return count;
}

QString Column(const QString &text, int width)
{
    const QString trimmed = Trim(text);
    qsizetype units = 0;
    int characters = 0;
    // Takes units until width characters are counted; with width 3 on "ab" it stops at 2
    // characters and one blank is added.
    while (units < trimmed.size() && characters < width) {
        const bool pair = trimmed.at(units).isHighSurrogate() && units + 1 < trimmed.size()
            && trimmed.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
        ++characters;
    }
    // Longer text is cut and shorter text padded: "abcdef" at width 4 gives "abcd".
    return trimmed.left(units) + QString(width - characters, QLatin1Char(' '));
}

} // namespace TextRules
