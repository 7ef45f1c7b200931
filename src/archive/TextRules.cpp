/*
 * Applies the shared text rules by comparing plain UTF-16 code units, so no result depends on the
 * locale.
 */
#include "archive/TextRules.h"

namespace TextRules {

QString Trim(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Each loop stops at the other's position, so an all-blank text such as "\t \n" comes back
    // empty.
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
        // Only a-z move, by 32 code points each: "é" stays as it is.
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

} // namespace TextRules
