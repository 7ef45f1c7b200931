#pragma once

#include "core/archive/ArchiveFiles.h"

#include <QFile>
#include <QList>
#include <QString>

// Records for tests: receipts whose fields tell them apart, and archives
// written or read back whole.
namespace Records {

// A receipt whose payer, reason and receiver name its number.
inline TSchedaRicevuta receipt(const QString &number)
{
    TSchedaRicevuta r;
    r.NumRic = number;
    r.Data = QStringLiteral("01/03/2026");
    r.Importo = QStringLiteral("10");
    r.Cents = QStringLiteral("00");
    r.Intero = QStringLiteral("10,00");
    r.Pagatore01 = QStringLiteral("Pagatore ") + number;
    r.Causale01 = QStringLiteral("Causale ") + number;
    r.Ricevente01 = QStringLiteral("Ditta ") + number;
    return r;
}

// The same with the fields a summary reads.
inline TSchedaRicevuta receipt(const QString &number, const QString &date, const QString &payer,
                               const QString &reason, const QString &total)
{
    TSchedaRicevuta r = receipt(number);
    r.Data = date;
    r.Pagatore01 = payer;
    r.Causale01 = reason;
    r.Intero = total;
    return r;
}

// Receipts 1 to count, as receipt() makes them.
inline QList<TSchedaRicevuta> receipts(int count)
{
    QList<TSchedaRicevuta> all;
    for (int i = 1; i <= count; ++i)
        all.append(receipt(QString::number(i)));
    return all;
}

// Writes an archive at once, without the per-record sync of Append, so that
// a test can have thousands of records in no time. False when it cannot.
inline bool writeArchive(const QString &path, const QList<TSchedaRicevuta> &records)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const TSchedaRicevuta &r : records) {
        if (file.write(r.encode()) != TSchedaRicevuta::Size)
            return false;
    }
    return true;
}

// Every whole record of an archive, in order; empty when it cannot be read.
inline QList<TSchedaRicevuta> readArchive(const QString &path)
{
    QList<TSchedaRicevuta> all;
    ReceiptArchive archive(path);
    if (archive.Open()) {
        archive.Scan([&all](qint64, const TSchedaRicevuta &r) {
            all.append(r);
            return true;
        });
    }
    return all;
}

inline bool writePayers(const QString &path, const QList<TSchedaPagatore> &cards)
{
    QByteArray bytes;
    for (const TSchedaPagatore &p : cards)
        bytes += p.encode();
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QList<TSchedaPagatore> readPayers(const QString &path)
{
    QList<TSchedaPagatore> all;
    PayerFile file(path);
    if (file.Open()) {
        file.Scan([&all](qint64, const TSchedaPagatore &p) {
            all.append(p);
            return true;
        });
    }
    return all;
}

} // namespace Records
