/*
 * Gives TSchedaRicevuta its stored layout: one table of its fifteen members and their widths,
 * which encode, decode and placeOf all hand to the shared short-string helpers, so the three
 * methods always agree on the record.
 */
#include "core/archive/TSchedaRicevuta.h"

#include "core/archive/ShortString.h"

#include <array>

namespace {

using Field = ShortStringField<TSchedaRicevuta>;

constexpr std::array<Field, 15> kFields{{
    {&TSchedaRicevuta::NumRic, 30},
    {&TSchedaRicevuta::Data, 10},
    {&TSchedaRicevuta::Importo, 8},
    {&TSchedaRicevuta::Cents, 2},
    {&TSchedaRicevuta::ImpLettere, 250},
    {&TSchedaRicevuta::CentLettere, 2},
    {&TSchedaRicevuta::Intero, 11},
    {&TSchedaRicevuta::Ricevente01, 50},
    {&TSchedaRicevuta::Ricevente02, 50},
    {&TSchedaRicevuta::Ricevente03, 50},
    {&TSchedaRicevuta::Ricevente04, 50},
    {&TSchedaRicevuta::Pagatore01, 250},
    {&TSchedaRicevuta::Pagatore02, 250},
    {&TSchedaRicevuta::Causale01, 250},
    {&TSchedaRicevuta::Causale02, 250},
}};

// The widths add up to 1513, 15 less than Size, one byte beyond the widths per field; a width
// changed alone stops the build here.
static_assert(recordSize(kFields) == TSchedaRicevuta::Size);
static_assert(widthsFitLengthByte(kFields));

} // namespace

QByteArray TSchedaRicevuta::encode() const
{
    return encodeRecord(*this, kFields);
}

TSchedaRicevuta TSchedaRicevuta::decode(QByteArrayView bytes)
{
    return decodeRecord(bytes, kFields);
}

FieldPlace TSchedaRicevuta::placeOf(QString TSchedaRicevuta::*member)
{
    return placeOfField(kFields, member);
}
