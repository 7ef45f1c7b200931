#include "core/receipts/ReceiptSearch.h"

#include "core/archive/ShortString.h"
#include "core/base/TextRules.h"
#include "core/base/Windows1252.h"

#include <algorithm>

namespace {

using R = TSchedaRicevuta;

QString column(const QString &text, int width)
{
    return TextRules::Column(text, width);
}

// The character of every byte of the code page, taken once from the decoder.
const QString &codePage()
{
    static const QString characters = [] {
        char bytes[256];
        for (int b = 0; b < 256; ++b)
            bytes[b] = char(b);
        return Windows1252::decode(bytes, 256);
    }();
    return characters;
}

// Builds a list line in place: the result lists hold every receipt of a
// year, so each line is one block of its exact size.
class LineWriter
{
public:
    LineWriter(QChar *at, const QString &codePage) : m_at(at), m_codePage(codePage.constData()) {}

    void text(QStringView words)
    {
        std::copy(words.begin(), words.end(), m_at);
        m_at += words.size();
    }
    // Stored bytes, already trimmed: one character each.
    void bytes(QByteArrayView stored)
    {
        for (char b : stored)
            *m_at++ = m_codePage[static_cast<unsigned char>(b)];
    }
    // As column() does it: cut to width, or padded with blanks up to it.
    void column(QByteArrayView stored, int width)
    {
        bytes(stored.first(qMin(stored.size(), qsizetype(width))));
        for (qsizetype i = stored.size(); i < width; ++i)
            *m_at++ = QLatin1Char(' ');
    }

private:
    QChar *m_at;
    const QChar *m_codePage;
};

} // namespace

namespace ReceiptSearch {

const std::array<QString R::*, kCriterionCount> kCriterionFields = {
    &R::NumRic, &R::Data, &R::Pagatore01, &R::Pagatore02, &R::Causale01, &R::Causale02,
};

Criteria CriteriaOf(const TSchedaRicevuta &typed)
{
    Criteria criteria;
    for (int i = 0; i < kCriterionCount; ++i)
        criteria[i] = typed.*kCriterionFields[i];
    return criteria;
}

int CriterionCount(const Criteria &criteria)
{
    return int(std::count_if(criteria.begin(), criteria.end(),
                             [](const QString &c) { return !TextRules::Trim(c).isEmpty(); }));
}

FieldMatcher MatcherOf(const Criteria &criteria)
{
    FieldMatcher matcher;
    for (int i = 0; i < kCriterionCount; ++i)
        matcher.add(criteria[i], R::placeOf(kCriterionFields[i]));
    return matcher;
}

ListScan Search(const QString &archive, const Criteria &criteria)
{
    const FieldMatcher matcher = MatcherOf(criteria);
    return ScanForList(archive, R::Size, [&](qint64 number, QByteArrayView bytes, QList<ListedLine> &lines) {
        if (matcher.matches(bytes))
            lines.append({ListLineOf(bytes), number});
    });
}

// The same line as ReceiptListLine gives for the decoded record: the stored
// bytes trimmed are the decoded text trimmed, a character for each byte.
QString ListLineOf(QByteArrayView record)
{
    static const FieldPlace places[] = {R::placeOf(&R::NumRic), R::placeOf(&R::Data), R::placeOf(&R::Pagatore01),
                                        R::placeOf(&R::Causale01), R::placeOf(&R::Intero)};
    const QByteArrayView number = ShortString::trimmedBytes(record, places[0]);
    const QByteArrayView date = ShortString::trimmedBytes(record, places[1]);
    const QByteArrayView payer = ShortString::trimmedBytes(record, places[2]);
    const QByteArrayView reason = ShortString::trimmedBytes(record, places[3]);
    const QByteArrayView total = ShortString::trimmedBytes(record, places[4]);
    static constexpr QStringView kNumber = u"Ric. n. ";
    static constexpr QStringView kDate = u"  Data: ";
    static constexpr QStringView kPayer = u"  Da: ";
    static constexpr QStringView kReason = u"  Per: ";
    static constexpr QStringView kTotal = u"  Totale: \u20AC ";
    const qsizetype size = kNumber.size() + 15 + kDate.size() + 10 + kPayer.size() + 35 + kReason.size() + 40
        + kTotal.size() + total.size();
    QString line(size, Qt::Uninitialized);
    LineWriter write(line.data(), codePage());
    write.text(kNumber);
    write.column(number, 15);
    write.text(kDate);
    write.column(date, 10);
    write.text(kPayer);
    write.column(payer, 35);
    write.text(kReason);
    write.column(reason, 40);
    write.text(kTotal);
    write.bytes(total);
    return line;
}

} // namespace ReceiptSearch

bool MatchesReceiptCriteria(const ReceiptSearch::Criteria &criteria, const TSchedaRicevuta &record)
{
    return ReceiptSearch::MatcherOf(criteria).matches(record.encode());
}

QString ReceiptListLine(const TSchedaRicevuta &record)
{
    return QStringLiteral("Ric. n. ") + column(record.NumRic, 15) + QStringLiteral("  Data: ") + column(record.Data, 10)
        + QStringLiteral("  Da: ") + column(record.Pagatore01, 35) + QStringLiteral("  Per: ")
        + column(record.Causale01, 40) + QStringLiteral("  Totale: \u20AC ") + TextRules::Trim(record.Intero);
}
