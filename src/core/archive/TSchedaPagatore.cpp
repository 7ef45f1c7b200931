/*
 * Gives TSchedaPagatore its stored layout: one table pairs each of the thirty-six members with its
 * width, and encode, decode and placeOf all hand that same table to the shared short-string
 * helpers. The table is the one place that defines the record, so the three methods cannot
 * disagree about it. Changing an entry's order or width changes the stored layout for all three at
 * once.
 */
#include "core/archive/TSchedaPagatore.h"

#include "core/archive/ShortString.h"

#include <array>

namespace {

using Field = ShortStringField<TSchedaPagatore>;

// The checks below catch a change in total size, but not two entries swapped or two widths traded
// for equal sums; such a change silently reads old files differently.
constexpr std::array<Field, 36> kFields{{
    {&TSchedaPagatore::Cliente, 50},
    {&TSchedaPagatore::DataNasc, 30},
    {&TSchedaPagatore::ComuneNasc, 50},
    {&TSchedaPagatore::ProvNasc, 2},
    {&TSchedaPagatore::Sesso, 1},
    {&TSchedaPagatore::Recapito, 50},
    {&TSchedaPagatore::IndirizzoRes, 50},
    {&TSchedaPagatore::ProvRes, 2},
    {&TSchedaPagatore::ComuneRes, 50},
    {&TSchedaPagatore::CapRes, 5},
    {&TSchedaPagatore::Estremi, 250},
    {&TSchedaPagatore::TelCasa, 30},
    {&TSchedaPagatore::TelUff, 30},
    {&TSchedaPagatore::TelCel, 30},
    {&TSchedaPagatore::Fax, 30},
    {&TSchedaPagatore::Email, 50},
    {&TSchedaPagatore::CodFisc, 16},
    {&TSchedaPagatore::Carta, 30},
    {&TSchedaPagatore::ScadeCarta, 30},
    {&TSchedaPagatore::PartitaIva, 11},
    {&TSchedaPagatore::Iban, 27},
    {&TSchedaPagatore::Documento, 120},
    {&TSchedaPagatore::CausaleRigo1, 250},
    {&TSchedaPagatore::CausaleRigo2, 250},
    {&TSchedaPagatore::Titoli, 120},
    {&TSchedaPagatore::Prodotti, 120},
    {&TSchedaPagatore::Zona, 50},
    {&TSchedaPagatore::Questioni, 250},
    {&TSchedaPagatore::Note, 250},
    {&TSchedaPagatore::Ricontatta, 2},
    {&TSchedaPagatore::File01, 250},
    {&TSchedaPagatore::File02, 250},
    {&TSchedaPagatore::File03, 250},
    {&TSchedaPagatore::Desc01, 250},
    {&TSchedaPagatore::Desc02, 250},
    {&TSchedaPagatore::Desc03, 250},
}};

// The widths add up to 3736, 36 less than Size, so the record holds one byte beyond the widths for
// each of the 36 fields; a width changed alone stops the build here.
static_assert(recordSize(kFields) == TSchedaPagatore::Size);
static_assert(widthsFitLengthByte(kFields));

} // namespace

QByteArray TSchedaPagatore::encode() const
{
    return encodeRecord(*this, kFields);
}

TSchedaPagatore TSchedaPagatore::decode(QByteArrayView bytes)
{
    return decodeRecord(bytes, kFields);
}

TSchedaPagatore::Place TSchedaPagatore::placeOf(QString TSchedaPagatore::*member)
{
    return placeOfField(kFields, member);
}
