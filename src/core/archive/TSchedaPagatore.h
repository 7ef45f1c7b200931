#pragma once

#include "core/archive/ShortString.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// One payer card of the payer file, as stored: thirty-six short-string
// fields, 3772 bytes. encode() trims each text and cuts it to its width;
// decode() gives the texts trimmed.
struct TSchedaPagatore
{
    static constexpr qsizetype Size = 3772;

    QString Cliente;
    QString DataNasc;
    QString ComuneNasc;
    QString ProvNasc;
    QString Sesso;
    QString Recapito;
    QString IndirizzoRes;
    QString ProvRes;
    QString ComuneRes;
    QString CapRes;
    QString Estremi;
    QString TelCasa;
    QString TelUff;
    QString TelCel;
    QString Fax;
    QString Email;
    QString CodFisc;
    QString Carta;
    QString ScadeCarta;
    QString PartitaIva;
    QString Iban;
    QString Documento;
    QString CausaleRigo1;
    QString CausaleRigo2;
    QString Titoli;
    QString Prodotti;
    QString Zona;
    QString Questioni;
    QString Note;
    QString Ricontatta;
    QString File01;
    QString File02;
    QString File03;
    QString Desc01;
    QString Desc02;
    QString Desc03;

    using Place = FieldPlace;
    static Place placeOf(QString TSchedaPagatore::*member);

    // Exactly Size bytes.
    QByteArray encode() const;
    static TSchedaPagatore decode(QByteArrayView bytes);

    friend bool operator==(const TSchedaPagatore &, const TSchedaPagatore &) = default;
};
