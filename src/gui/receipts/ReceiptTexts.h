/*
 * Italian texts shown by the receipt windows, kept as inline constants so every window shares one
 * definition. Entries with %1 or %2 are filled with QString::arg by the code that shows them.
 */
#pragma once

#include <QString>

// What the receipt windows say, in one place.
namespace ReceiptTexts {

// Shown in the editor's status line when the editor is built.
inline const QString kEditorReady = QStringLiteral("Pronto per archiviare una nuova ricevuta...");
// Shown when browsing finds no receipts.
inline const QString kEmptyArchive = QStringLiteral("L'archivio non contiene nessuna ricevuta.");
// What a screen reader hears when a key changes the receipt under the focus.
inline const QString kNewReceiptSaid = QStringLiteral("Nuova ricevuta n. %1.");
// %1 is the receipt number and %2 its date, both trimmed; announced after each browsing step.
inline const QString kReceiptSaid = QStringLiteral("Ricevuta n. %1 del %2.");
inline const QString kSavedChanges =
    QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
inline const QString kAppended = QStringLiteral("La scheda corrente è stata inserita in archivio.");
inline const QString kNumberingRegular = QStringLiteral("Numerazione regolare");
inline const QString kNumberingCut = QStringLiteral("... elenco interrotto dopo %1 righe");
inline const QString kNumberingUnnumbered = QStringLiteral("Ricevute con un numero non numerico: %1");
// Asked when a PDF or e-mail is requested for a receipt with no archive position; yes runs a
// normal save first.
inline const QString kPdfNeedsSaved = QStringLiteral(
    "La ricevuta non è ancora stata salvata in archivio.\r\n\r\nSalvarla adesso per crearne il PDF?");
// %1 is the PDF path with native separators, so the user can attach the file by hand.
inline const QString kNoMailProgram = QStringLiteral(
    "Per inviare la ricevuta serve il programma xdg-email (pacchetto xdg-utils), che non è installato.\r\n\r\n"
    "Il PDF della ricevuta è stato creato in \"%1\": si può allegare a mano a un messaggio.");
// Appended to the settings error when the receiver lines cannot be written on close.
inline const QString kReceiverNotSaved = QStringLiteral(
    "\r\n\r\nLe righe del ricevente non sono state salvate: al prossimo avvio mostreranno i valori precedenti.");
// Offers three ways out of a save that found the stored receipt changed: overwrite, reload or
// cancel.
inline const QString kChangedElsewhere = QStringLiteral(
    "Attenzione: un'altra copia del programma ha salvato questa ricevuta dopo che è stata mostrata qui.\r\n\r\n"
    "Sovrascrivere le sue modifiche con la ricevuta mostrata, ricaricare la ricevuta salvata o annullare?");
inline const QString kDuplicateNeedsSaved = QStringLiteral(
    "Attenzione: questa funzione serve a duplicare una ricevuta che è già stata salvata in archivio.\n\r\n\r"
    "Visualizzare la ricevuta da duplicare e fare clic sul pulsante Duplica.");
inline const QString kDuplicated = QStringLiteral(
    "E' ora possibile apportare le proprie modifiche alla ricevuta corrente.\n\r\n\rAl termine premere Salva "
    "per registrare i dati in archivio.");
// Shown when the words band is clicked; the focus then moves to the amount.
inline const QString kWordsAreAutomatic = QStringLiteral(
    "Digitare l'importo in cifre nella casella del Totale.\n\r\n\rL'importo in lettere apparirà in automatico.");
// Title of the help from both the year window and the editor.
inline const QString kHelpTitle = QStringLiteral("Applicazione Emissione Ricevute.");
// Why a save is refused, in the order of ReceiptRules::Problem.
inline const QString kSaveRefused[] = {
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il numero progressivo della ricevuta."),
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data di emissione della ricevuta."),
    QStringLiteral("Attenzione: la data indicata non esiste.\n\r\n\rPer poter salvare la scheda è necessario indicare "
                   "una data valida nel formato gg/mm/anno."),
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome del Pagatore."),
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la causale del pagamento."),
};
// Shown by the year window when the field holds fewer than four characters; the focus goes back to
// the field.
inline const QString kYearNeedsFourDigits =
    QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");


inline const QString kLogoChooserTitle = QStringLiteral("Selezionare il logo della Ditta in formato Jpeg o Bitmap.");
// Shown after a failed logo save, once the dialog has fallen back to the default logo.
inline const QString kLogoNotSaved = QStringLiteral(
    "Attenzione: il sistema non permette di salvare il logo.\n\r\n\rAccertarsi di possedere i privilegi di "
    "scrittura nella cartella di installazione del programma.");

inline const QString kSearchCaption = QStringLiteral(" Trova ricevute in archivio");
inline const QString kSearchPrintTitle = QStringLiteral("Riepilogo ricevute di pagamento");
inline const QString kDamagedArchive = QStringLiteral(
    "Attenzione: la parte finale dell'archivio delle ricevute è danneggiata e non è stata letta.\n\r\n\rL'elenco "
    "contiene soltanto le ricevute leggibili.");
inline const QString kReceiptChanged = QStringLiteral(
    "Attenzione: la ricevuta scelta è stata modificata nel frattempo.\n\r\n\rRipetere la ricerca per "
    "visualizzarla.");

} // namespace ReceiptTexts
