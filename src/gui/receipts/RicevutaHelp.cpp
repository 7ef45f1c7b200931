/*
 * Assembles the receipt application's help as one string from a fixed list of Italian paragraphs.
 * They cover entering receipts, numbering, searching, PDF and e-mail, the numbering check and the
 * stamp-duty reminder, and end with a paragraph of keyboard shortcuts passed through
 * Keyboard::HelpParagraph. HelpText is static, so callers need no editor instance and no open
 * archive. The text never depends on any state of the editor.
 */
#include "gui/receipts/Ricevuta.h"

#include "gui/kit/Keyboard.h"

#include <QStringList>

// The receipt application's help, shared by the editor and the year selection.
QString TfrmRicevuta::HelpText()
{
    // A function-local static, so the list is built once on the first call and reused afterwards,
    // including its Keyboard::HelpParagraph call. C++ guarantees this first initialization runs
    // once even when two threads call at the same time. The order of the strings is the order the
    // user reads them, and the shortcut paragraph stays last. A new help paragraph is one more
    // string in this list.
    static const QStringList paragraphs = {
        QStringLiteral("L'applicazione Emissione Ricevute compila e stampa ricevute generiche di pagamento in "
                       "duplice copia su un foglio A4, le conserva in archivi annuali e le numera "
                       "progressivamente."),
        QStringLiteral("I dati del pagatore e la causale abituale si importano dall'Archivio Pagatori con il "
                       "pulsante a freccia rossa posto alla fine della riga che inizia con \"Ricevuti da\"."),
        QStringLiteral("Sulle ricevute si può stampare un logo personalizzato, facendo clic sul riquadro LOGO, e "
                       "si può scegliere il numero da cui parte la numerazione."),
        QStringLiteral("Il programma riserva sulla copia del pagatore lo spazio per la marca da bollo, da "
                       "applicare quando la legge prevede l'imposta."),
        QStringLiteral("I dati di chi riceve il pagamento vengono salvati automaticamente, insieme al logo, "
                       "all'uscita dalla finestra."),
        QStringLiteral("Per una nuova ricevuta premere Nuovo, compilarla e salvarla con Salva. L'importo si "
                       "digita soltanto in cifre, euro e centesimi separati; l'importo in lettere viene "
                       "compilato automaticamente."),
        QStringLiteral("Nuovo numera la ricevuta in base al numero di ricevute già presenti nell'archivio, "
                       "partendo da 1 quando l'archivio è vuoto; il pulsante contrassegnato dalla lettera \"N\" "
                       "imposta un numero iniziale più alto."),
        QStringLiteral("Per modificare una ricevuta, visualizzarla, apportare le modifiche e premere Salva."),
        QStringLiteral("Duplica aiuta a compilare ricevute molto simili a una precedente, come il pagamento "
                       "mensile dello stesso pagatore."),
        QStringLiteral("Trova elenca le ricevute secondo più criteri contemporaneamente (giorno, pagatore, "
                       "causale)."),
        QStringLiteral("Ogni ricevuta si può visualizzare in anteprima o stampare in duplice copia su un foglio "
                       "A4, e l'intero archivio si può esportare in un foglio elettronico."),
        QStringLiteral("Crea PDF, sotto la ricevuta, scrive la ricevuta come viene stampata (le due copie e il "
                       "logo su un foglio A4) nel file \"Ricevuta <numero> del <gg-mm-aaaa>.pdf\" della cartella PDF "
                       "del programma e lo apre. Invia per e-mail crea lo stesso PDF e lo allega a un nuovo messaggio "
                       "del programma di posta; se nell'Archivio Pagatori una sola scheda ha il nome del pagatore e un "
                       "indirizzo e-mail, il messaggio è già indirizzato. Una ricevuta non ancora salvata va salvata "
                       "prima."),
        QStringLiteral("Nella finestra della scelta dell'anno, Verifica numerazione elenca i numeri che mancano tra "
                       "il primo e l'ultimo dell'archivio (\"N. 3: mancante\") e quelli usati da più ricevute "
                       "(\"N. 4: ripetuto (2 ricevute)\"), oppure dice \"Numerazione regolare\"; un doppio clic o "
                       "Invio su una riga apre la ricevuta."),
        QStringLiteral("Quando il totale supera 77,47 euro, la riga di stato e la conferma del salvataggio "
                       "ricordano che sulle ricevute esenti da IVA è dovuta una marca da bollo da 2,00 euro. Chi "
                       "applica l'IVA può spegnere il promemoria nella finestra della numerazione (pulsante N)."),
        Keyboard::HelpParagraph(QStringLiteral(
            "Ctrl+N nuova ricevuta, Ctrl+D duplica, Ctrl+S salva, Ctrl+F trova, Ctrl+Shift+P anteprima, Ctrl+P "
            "stampa, Ctrl+Shift+E crea il PDF, Ctrl+Shift+M invia per e-mail, Ctrl+E esporta l'archivio, "
            "Ctrl+M numerazione, Ctrl+K verifica numerazione (scelta dell'anno), Ctrl+G logo, Ctrl+I importa il Pagatore, F1 "
            "guida, Ctrl+Q esci; Ctrl+Home e Ctrl+End prima e ultima ricevuta, PgUp e PgDown ricevuta "
            "precedente e successiva.")),
    };
    // Paragraphs are separated by an empty line written as two CRLF pairs, with no separator
    // before the first paragraph or after the last: three paragraphs a, b, c give
    // "a\r\n\r\nb\r\n\r\nc". The join runs on every call over the cached list, so each caller gets
    // its own QString.
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}
