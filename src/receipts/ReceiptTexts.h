/*
 * Collects the fixed messages of the receipt windows as inline constants. Each one is defined once
 * for every file that includes this header.
 */
#pragma once

#include <QString>

// What the receipt windows say, in one place.
namespace ReceiptTexts {

inline const QString kEditorReady = QStringLiteral("Pronto per archiviare una nuova ricevuta...");
inline const QString kEmptyArchive = QStringLiteral("L'archivio non contiene nessuna ricevuta.");
inline const QString kSavedChanges =
    QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
inline const QString kAppended = QStringLiteral("La scheda corrente è stata inserita in archivio.");
// The \n\r\n\r sequences split the message into two paragraphs, the warning and then the
// instruction.
inline const QString kDuplicateNeedsSaved = QStringLiteral(
    "Attenzione: questa funzione serve a duplicare una ricevuta che è già stata salvata in archivio.\n\r\n\r"
    "Visualizzare la ricevuta da duplicare e fare clic sul pulsante Duplica.");
inline const QString kDuplicated = QStringLiteral(
    "E' ora possibile apportare le proprie modifiche alla ricevuta corrente.\n\r\n\rAl termine premere Salva "
    "per registrare i dati in archivio.");
inline const QString kWordsAreAutomatic = QStringLiteral(
    "Digitare l'importo in cifre nella casella del Totale.\n\r\n\rL'importo in lettere apparirà in automatico.");
inline const QString kHelpTitle = QStringLiteral("Applicazione Emissione Ricevute.");
inline const QString kYearNeedsFourDigits =
    QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");

} // namespace ReceiptTexts
