#pragma once

#include "core/archive/ShortString.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// One receipt of a yearly archive, as stored: fifteen short-string fields,
// 1528 bytes. encode() trims each text and cuts it to its width; decode()
// gives the texts trimmed.
struct TSchedaRicevuta
{
    static constexpr qsizetype Size = 1528;

    QString NumRic;
    QString Data;
    QString Importo;
    QString Cents;
    QString ImpLettere;
    QString CentLettere;
    QString Intero;
    QString Ricevente01;
    QString Ricevente02;
    QString Ricevente03;
    QString Ricevente04;
    QString Pagatore01;
    QString Pagatore02;
    QString Causale01;
    QString Causale02;

    static FieldPlace placeOf(QString TSchedaRicevuta::*member);

    // Exactly Size bytes.
    QByteArray encode() const;
    static TSchedaRicevuta decode(QByteArrayView bytes);

    friend bool operator==(const TSchedaRicevuta &, const TSchedaRicevuta &) = default;
};
