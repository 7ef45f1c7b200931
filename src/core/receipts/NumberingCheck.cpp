#include "core/receipts/NumberingCheck.h"

#include "core/archive/RecordFile.h"
#include "core/archive/TSchedaRicevuta.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The number field as stored: its length byte, then its characters. Only
// digits, with blanks around, make a number; read straight from the bytes,
// as decoding whole receipts would cost most of the scan.
bool numberOf(QByteArrayView record, qint64 *number)
{
    const int length = qMin<int>(quint8(record.at(0)), 30);
    const QByteArrayView text = record.sliced(1, length).trimmed();
    if (text.isEmpty() || text.size() > 18)
        return false;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    *number = value;
    return true;
}

} // namespace

namespace NumberingCheck {

Result Check(const QString &archivePath, int maxLines)
{
    Result result;
    RecordFile file(archivePath, TSchedaRicevuta::Size);
    std::vector<std::pair<qint64, qint64>> numbers; // number, record
    const bool read = file.Open() && file.Scan([&](qint64 record, QByteArrayView bytes) {
        ++result.scanned;
        qint64 number = 0;
        if (numberOf(bytes, &number))
            numbers.emplace_back(number, record);
        else
            ++result.unnumbered;
        return true;
    });
    if (!read) {
        result.error = file.errorString();
        return result;
    }
    std::sort(numbers.begin(), numbers.end());
    const auto add = [&](const Line &line) {
        if (result.lines.size() >= maxLines) {
            result.cut = true;
            return false;
        }
        result.lines.append(line);
        return true;
    };
    for (size_t i = 0; i < numbers.size();) {
        size_t same = i;
        while (same < numbers.size() && numbers[same].first == numbers[i].first)
            ++same;
        if (same - i > 1 && !add({numbers[i].first, qint64(same - i), numbers[i].second}))
            break;
        if (same < numbers.size()) {
            // The numbers between this one and the next: each missing.
            const qint64 last = numbers[same - 1].second;
            bool room = true;
            for (qint64 n = numbers[i].first + 1; room && n < numbers[same].first; ++n)
                room = add({n, 0, last});
            if (!room)
                break;
        }
        i = same;
    }
    result.ok = true;
    return result;
}

QString Describe(const Line &line)
{
    if (line.receipts == 0)
        return QStringLiteral("N. %1: mancante").arg(line.number);
    return QStringLiteral("N. %1: ripetuto (%2 ricevute)").arg(line.number).arg(line.receipts);
}

} // namespace NumberingCheck
