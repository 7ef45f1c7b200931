/*
 * Holds the Italian button labels, captions, prompts and verdicts of the fiscal code, VAT number,
 * credit card and IBAN windows, plus two builders for verdicts that carry data. Each constant is
 * an inline variable, so every translation unit shares one instance. The captions start with a
 * space, and "\r\n\r\n" puts a blank line between a verdict and its detail.
 */
#pragma once

#include "core/payers/PayerChecks.h"

#include <QString>

// What the four check windows say, in one place.
namespace CheckTexts {

// Shared by all four windows through CheckDialog.
inline const QString kControlla = QStringLiteral("Controlla");
inline const QString kChiudi = QStringLiteral("Chiudi");

// Fiscal code.
inline const QString kCodFiscCaption = QStringLiteral(" Controllo codice fiscale");
inline const QString kCodFiscPrompt =
    QStringLiteral("Immettere il codice fiscale e premere il pulsante di controllo.");
// The 16, 11 and 27 given in the length warnings match the maxLength of the CodFisc, PartitaIva
// and Iban fields on the payer card.
inline const QString kCodFiscLength =
    QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.");
inline const QString kCodFiscValid = QStringLiteral("Il codice fiscale digitato \u00E8 VALIDO.");
inline const QString kCodFiscWrong = QStringLiteral("Attenzione: il codice fiscale digitato \u00E8 ERRATO.");

// VAT number.
inline const QString kPartitaIvaCaption = QStringLiteral(" Controllo partita IVA");
inline const QString kPartitaIvaPrompt =
    QStringLiteral("Immettere il numero di partita IVA e premere il pulsante di controllo.");
inline const QString kPartitaIvaLength =
    QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.");
// The office name is inserted as given and closed with a full stop.
inline QString PartitaIvaValid(const QString &office)
{
    return QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato rilasciato "
                          "dall'Ufficio IVA del Comune di ")
           + office + QStringLiteral(".");
}
// Used where no office can be named, so it says no office information follows.
inline const QString kPartitaIvaWrong = QStringLiteral(
    "Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\nNon \u00E8 quindi possibile fornire "
    "informazioni relative all'Ufficio IVA che lo ha rilasciato.");

// Credit card number.
inline const QString kCartaCaption = QStringLiteral(" Controllo carta di credito");
inline const QString kCartaPrompt =
    QStringLiteral("Immettere il numero di carta di credito e premere il pulsante di controllo.");
inline const QString kCartaEmpty = QStringLiteral(
    "Attenzione: immettere il numero di carta di credito prima di premere il pulsante di controllo.");
inline const QString kCartaWrong = QStringLiteral(
    "Attenzione: il numero digitato risulta ERRATO!\r\n\r\nNon \u00E8 quindi possibile fornire informazioni "
    "relative al tipo di carta di credito.");
// The verdict on a number that passed: its network, or that it cannot be told.
inline QString CartaValid(const QString &number, CardNetwork network)
{
    // The number appears as passed in; TfrmCarta hands over the trimmed field text.
    const QString valid = QStringLiteral("Il numero di carta di credito ") + number
                          + QStringLiteral(" risulta valido.\r\n\r\n");
    // The lambda captures valid by reference and appends the network name and a full stop, e.g.
    // "Visa" gives "... del tipo Visa.".
    const auto type = [&valid](const char *name) {
        return valid + QStringLiteral("La carta di credito \u00E8 del tipo ") + QString::fromUtf8(name)
               + QStringLiteral(".");
    };
    // The switch has no default, so a compiler's enum switch warning flags any network added to
    // CardNetwork without a name here.
    switch (network) {
    case CardNetwork::DinersClub:
        return type("Diner's Club / Carte Blanche");
    case CardNetwork::AmericanExpress:
        return type("American Express");
    case CardNetwork::Jcb:
        return type("JCB");
    case CardNetwork::Visa:
        return type("Visa");
    case CardNetwork::MasterCard:
        return type("MasterCard");
    case CardNetwork::Discover:
        return type("Discover");
    // Both fall through to the generic sentence below; TfrmCarta never passes Invalid.
    case CardNetwork::Unknown:
    case CardNetwork::Invalid:
        break;
    }
    // Reached for Unknown and Invalid: the number passed, but no network is named.
    return valid + QStringLiteral("Non \u00E8 per\u00F2 possibile stabilire il tipo di carta di credito.");
}

// IBAN.
inline const QString kIbanCaption = QStringLiteral(" Controllo IBAN");
inline const QString kIbanPrompt = QStringLiteral("Immettere l'IBAN e premere il pulsante di controllo.");
inline const QString kIbanLength =
    QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici.");
inline const QString kIbanValid = QStringLiteral("L'IBAN digitato \u00E8 VALIDO.");
inline const QString kIbanWrong = QStringLiteral("Attenzione: l'IBAN digitato \u00E8 ERRATO!");

} // namespace CheckTexts
