/*
 * Builds the help text of the payer archive window from fixed Italian paragraphs. The last
 * paragraph is the shortcut list, which Keyboard::HelpParagraph shapes. The list is built once, on
 * the first call, and every call joins its paragraphs with a blank line between each pair.
 */
#include "gui/payers/Clienti.h"

#include "gui/kit/Keyboard.h"

#include <QStringList>

// Needs no window instance, because it reads only the function-local list below. The shortcut
// paragraph is plain text, so changing a key binding elsewhere leaves this text as it is until it
// is edited here too.
QString TfrmClienti::HelpText()
{
    // This is a function-local static, so it is built on the first call and kept for the rest of
    // the run. C++ makes its initialisation thread-safe, so even concurrent first calls build it
    // only once.
    static const QStringList paragraphs = {
        QStringLiteral("L'Archivio Pagatori è la rubrica delle persone e delle ditte che effettuano i pagamenti: "
                       "i loro dati si possono importare nelle ricevute dall'applicazione Emissione Ricevute. "
                       "Per ogni scheda il programma controlla partita IVA, codice fiscale, IBAN e numero di "
                       "carta di credito, e un pulsante apre il programma di posta elettronica."),
        QStringLiteral("Ogni scheda raccoglie i dati anagrafici, la residenza e la nascita, i recapiti "
                       "telefonici e di posta elettronica, i dati fiscali e bancari, gli estremi di un documento, "
                       "le causali di pagamento abituali, titoli, prodotti o servizi di interesse, la zona, le "
                       "questioni in sospeso e le note."),
        QStringLiteral("Il nome con i dati identificativi e le due righe della causale di pagamento si "
                       "richiamano dall'applicazione Emissione Ricevute con il pulsante a freccia rossa."),
        QStringLiteral("Per aggiungere una scheda premere Nuovo, compilarla e salvarla con Salva. Per "
                       "modificarne una, trovarla con le frecce di scorrimento o con la ricerca, apportare le "
                       "modifiche e premere Salva."),
        QStringLiteral("Nel campo Questioni in sospeso si annotano gli argomenti da riprendere con il Pagatore; "
                       "la casella Da ricontattare lo segnala, e il pulsante Da ricontattare elenca tutti i "
                       "Pagatori segnalati."),
        QStringLiteral("Il pulsante Duplica aiuta a registrare schede simili a una già salvata, per esempio "
                       "quelle di familiari che abitano allo stesso indirizzo."),
        QStringLiteral("La ricerca trova le schede con uno o più filtri contemporaneamente."),
        QStringLiteral("A ogni scheda si possono allegare fino a tre file di qualsiasi tipo, ciascuno con una "
                       "descrizione, che si aprono con il pulsante Apri."),
        QStringLiteral("I quattro pulsanti di controllo verificano codice fiscale, partita IVA (indicando "
                       "l'ufficio che l'ha rilasciata quando è corretta), carta di credito e IBAN; il pulsante "
                       "accanto all'indirizzo e-mail prepara un nuovo messaggio."),
        QStringLiteral("Ogni scheda si può visualizzare in anteprima, stampare o salvare in formato PDF, e "
                       "l'intero archivio si può esportare in un foglio di lavoro che qualsiasi programma in "
                       "grado di aprire i file .XLS può leggere."),
        Keyboard::HelpParagraph(QStringLiteral(
            "Ctrl+N nuova scheda, Ctrl+D duplica, Ctrl+L allega file, Ctrl+S salva, Ctrl+F trova, Ctrl+Shift+P "
            "anteprima, Ctrl+P stampa, Ctrl+Shift+E crea PDF, Ctrl+R Pagatori da ricontattare, Ctrl+E esporta "
            "l'archivio, F1 guida, Ctrl+Q esci; Ctrl+Home e Ctrl+End prima e ultima scheda, PgUp e PgDown "
            "scheda precedente e successiva.")),
    };
    // Two CRLF pairs between paragraphs leave one empty line between each pair and none after the
    // last. The eleven paragraphs give ten separators.
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}
