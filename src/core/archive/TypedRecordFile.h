#pragma once

#include "core/archive/RecordFile.h"

// A RecordFile whose records are read and written as Record values
// (TSchedaRicevuta, TSchedaPagatore). The operations mean what they mean
// on RecordFile.
template <typename Record>
class TypedRecordFile
{
public:
    explicit TypedRecordFile(const QString &path) : m_file(path, Record::Size) {}

    const QString &path() const { return m_file.path(); }
    QString errorString() const { return m_file.errorString(); }
    RecordFile::Failure failure() const { return m_file.failure(); }
    QString reason() const { return m_file.reason(); }
    QString notice() const { return m_file.notice(); }

    bool Open() { return m_file.Open(); }
    void Close() { m_file.Close(); }
    bool Count(qint64 *count) { return m_file.Count(count); }

    bool Read(qint64 number, Record *record)
    {
        QByteArray bytes;
        if (!m_file.Read(number, &bytes))
            return false;
        *record = Record::decode(bytes);
        return true;
    }

    // With shown, the record is written only while the file still holds
    // what was shown (else failure() is Changed).
    bool Overwrite(qint64 number, const Record &record, const Record *shown = nullptr)
    {
        if (!shown)
            return m_file.Overwrite(number, record.encode());
        return m_file.Overwrite(number, record.encode(),
                                [shown](QByteArrayView current) { return Record::decode(current) == *shown; });
    }

    bool Append(const Record &record, qint64 *number = nullptr)
    {
        return m_file.Append(record.encode(), number);
    }

    // visit(qint64 number, const Record &record) returns false to stop.
    template <typename Visit>
    bool Scan(Visit visit)
    {
        return m_file.Scan([&visit](qint64 number, QByteArrayView bytes) {
            return visit(number, Record::decode(bytes));
        });
    }

private:
    RecordFile m_file;
};
