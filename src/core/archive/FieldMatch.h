#pragma once

#include "core/archive/ShortString.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The filters of the searches and the summary, compiled once for a whole
// scan: each is compared with the stored Windows-1252 bytes of its field,
// folding A-Z only, so that nothing is decoded to decide whether a record
// is listed.
//
// A filter counts when it holds text once trimmed; it scores when the text
// as typed, blanks included, occurs in its field. A record passes when the
// score reaches the count, so a filter of blanks only counts for nothing
// but still scores where its blanks occur.
class FieldMatcher
{
public:
    void add(const QString &typed, FieldPlace place);

    int filterCount() const { return m_count; }
    bool matches(QByteArrayView record) const;

private:
    struct Pattern
    {
        QByteArray bytes; // lower-cased A-Z
        FieldPlace place;
    };
    QList<Pattern> m_patterns;
    int m_count = 0;
};
