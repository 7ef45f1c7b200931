/*
 * Italian texts of the payer windows. They are inline constants, so every file that includes this
 * header shares a single definition of each.
 */
#pragma once

#include <QString>

// What the payer card window says, in one place.
namespace PayerTexts {

inline const QString kCaption = QStringLiteral(" Quorvane - Archivio Pagatori");
inline const QString kReady = QStringLiteral("Pronto per archiviare una nuova scheda...");
inline const QString kEmptyArchive = QStringLiteral("L'archivio non contiene nessuna scheda.");
inline const QString kNameMissing =
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome del Pagatore.");
inline const QString kSavedChanges =
    QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
inline const QString kAppended = QStringLiteral("La scheda corrente è stata inserita in archivio.");
// Used with m_shown in the card window: a save that finds the record changed since it was shown
// asks this question first.
inline const QString kChangedElsewhere = QStringLiteral(
    "Attenzione: un'altra copia del programma ha salvato questa scheda dopo che è stata mostrata qui.\r\n\r\n"
    "Sovrascrivere le sue modifiche con la scheda mostrata, ricaricare la scheda salvata o annullare?");
inline const QString kNotYetSaved = QStringLiteral(
    "Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è stata inserita in archivio.");
inline const QString kDuplicated = QStringLiteral(
    "E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\rAl termine premere Salva per "
    "inserire la scheda in archivio.");
inline const QString kHelpTitle = QStringLiteral("Applicazione Archivio Pagatori.");
// What a screen reader hears when a key changes the card under the focus.
inline const QString kNewCardSaid = QStringLiteral("Nuova scheda.");
// %1 is filled by QString::arg with a card number, so the number 12 gives "Scheda 12.".
inline const QString kCardSaid = QStringLiteral("Scheda %1.");

inline const QString kRecontactCaption = QStringLiteral(" Riepilogo Pagatori da ricontattare");
inline const QString kSearchCaption = QStringLiteral(" Trova Pagatori in archivio");
// Used by both searches when the read stopped early but still returned the lines it could read.
inline const QString kDamagedFile = QStringLiteral(
    "Attenzione: la parte finale dell'archivio dei Pagatori è danneggiata e non è stata letta.\n\r\n\rL'elenco "
    "contiene soltanto le schede leggibili.");
// Used when a listed card's record no longer gives the line the user double-clicked.
inline const QString kCardChanged = QStringLiteral(
    "Attenzione: la scheda scelta è stata modificata nel frattempo.\n\r\n\rRipetere la ricerca per visualizzarla.");

} // namespace PayerTexts
