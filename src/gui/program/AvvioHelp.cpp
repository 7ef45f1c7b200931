/*
 * Supplies the start menu's help text: a fixed list of Italian paragraphs covering the three work
 * areas, access, backup and restore, and the keyboard shortcuts. The list is joined into one
 * string for the help window. Nothing in it is derived from the code it describes, so the shortcut
 * list and the backup file-name pattern must be edited by hand whenever the bindings in the start
 * menu or the backup picker's filter change.
 */
#include "gui/program/Avvio.h"

#include "gui/kit/Keyboard.h"

#include <QStringList>

// The overview shown by the start menu's help picture, one paragraph a topic.
QString TfrmAvvio::OverviewHelpText()
{
    // A function-local static, so the list is built on the first call and reused afterwards. The
    // paragraphs appear in this order, and the shortcut paragraph, passed through the keyboard
    // helper, comes last.
    static const QStringList paragraphs = {
        QStringLiteral("Quorvane è il programma per emettere ricevute non fiscali, che attestano la somma "
                       "incassata per la vendita di un bene o per la prestazione di un servizio."),
        QStringLiteral("La ricevuta generica di pagamento è un documento non fiscale, redatto su carta "
                       "semplice o prestampata e rilasciato in duplice copia. Riporta i dati delle parti, la "
                       "data, l'importo esatto in lettere e in cifre (centesimi compresi) e la causale del "
                       "pagamento, ed è firmata da chi riceve la somma."),
        QStringLiteral("A differenza dello scontrino e della ricevuta fiscale, non ha valore ai fini fiscali; "
                       "va comunque rilasciata quando il pagatore ne fa richiesta."),
        QStringLiteral("Quando la legge lo richiede, sulla ricevuta va applicata la marca da bollo vigente "
                       "alla data di emissione. La marca si applica soltanto sulla copia consegnata al "
                       "pagatore; la copia che resta a chi riceve il pagamento riporta la dicitura \"Bollo "
                       "apposto sull'originale\"."),
        QStringLiteral("Il programma comprende tre applicazioni: l'Archivio Pagatori, l'Emissione Ricevute e "
                       "il Riepilogo Incassi."),
        QStringLiteral("ARCHIVIO PAGATORI. Ogni scheda raccoglie i dati anagrafici, fiscali e bancari del "
                       "pagatore, i suoi recapiti, le causali di pagamento abituali e le questioni aperte."),
        QStringLiteral("Il nome del pagatore e le causali memorizzate nella scheda si richiamano "
                       "direttamente dalla finestra di emissione delle ricevute, senza doverli riscrivere."),
        QStringLiteral("Il pulsante Nuovo prepara una scheda vuota; il pulsante Salva la memorizza "
                       "nell'archivio, aggiungendola o aggiornando quella già presente."),
        QStringLiteral("La casella Da ricontattare segnala i pagatori da richiamare; l'elenco dei pagatori da "
                       "ricontattare li mostra tutti insieme, con le questioni da risolvere."),
        QStringLiteral("Il pulsante Duplica crea una nuova scheda a partire da quella visualizzata, utile per "
                       "pagatori con dati in gran parte comuni."),
        QStringLiteral("La ricerca consente di trovare le schede combinando più filtri contemporaneamente."),
        QStringLiteral("Con Allega file si collegano alla scheda fino a tre documenti, ciascuno con una "
                       "descrizione, che si aprono in qualsiasi momento con il pulsante Apri."),
        QStringLiteral("Appositi pulsanti verificano la correttezza del codice fiscale, del numero di carta di "
                       "credito, dell'IBAN e della partita IVA, di cui indicano anche l'ufficio provinciale "
                       "che l'ha rilasciata."),
        QStringLiteral("Il pulsante con la busta apre il programma di posta elettronica per scrivere subito al "
                       "pagatore."),
        QStringLiteral("Ogni scheda si può visualizzare in anteprima, stampare, salvare in formato PDF ed "
                       "esportare, insieme all'intero archivio, in un file di foglio elettronico."),
        QStringLiteral("EMISSIONE RICEVUTE. Ogni ricevuta si stampa su un foglio A4 in due copie, una per il "
                       "pagatore e una per chi riceve il pagamento. Le ricevute sono conservate in archivi "
                       "annuali e numerate progressivamente."),
        QStringLiteral("Il pagatore e la causale si importano dall'Archivio Pagatori con il pulsante a freccia "
                       "rossa posto sulla riga che inizia con \"Ricevuti da\"."),
        QStringLiteral("Sulle ricevute si può stampare il logo personalizzato della propria attività e si può "
                       "scegliere il numero da cui parte la numerazione."),
        QStringLiteral("Sulla copia del pagatore è riservato lo spazio per la marca da bollo."),
        QStringLiteral("I dati di chi riceve il pagamento vengono memorizzati, insieme al logo, all'uscita "
                       "dalla finestra e riproposti nelle ricevute successive."),
        QStringLiteral("Il pulsante Nuovo prepara una ricevuta vuota; il pulsante Salva la memorizza "
                       "nell'archivio dell'anno."),
        QStringLiteral("L'importo si digita in cifre, separando euro e centesimi; l'importo in lettere viene "
                       "compilato automaticamente."),
        QStringLiteral("Il numero della ricevuta è proposto in base al numero di ricevute presenti "
                       "nell'archivio, partendo da 1 quando l'archivio è vuoto; il pulsante contrassegnato "
                       "dalla lettera \"N\" permette di partire da un numero più alto."),
        QStringLiteral("Una ricevuta già salvata si può richiamare, modificare e salvare di nuovo."),
        QStringLiteral("Il pulsante Duplica crea una nuova ricevuta a partire da quella visualizzata."),
        QStringLiteral("Il pulsante Trova cerca le ricevute combinando più criteri contemporaneamente; ogni "
                       "ricevuta si può visualizzare in anteprima e stampare, e l'intero archivio si può "
                       "esportare in un file di foglio elettronico."),
        QStringLiteral("RIEPILOGO INCASSI. Il riepilogo mostra le somme incassate in un qualsiasi intervallo "
                       "di date, filtrate se necessario per nome del pagatore e/o per causale."),
        QStringLiteral("Si raggiunge con il pulsante Riepilogo Incassi della schermata iniziale; impostati "
                       "l'intervallo e i filtri, si preme Visualizza riepilogo."),
        QStringLiteral("Ogni ricevuta del periodo compare con numero, data, pagatore, causale e totale; "
                       "lasciando vuoti i filtri si ottengono tutte le ricevute del periodo."),
        QStringLiteral("Il pulsante Stampa riepilogo stampa l'elenco con il totale degli incassi."),
        QStringLiteral("Ogni applicazione esporta i propri dati nel formato del foglio elettronico; per aprire "
                       "il file va bene qualsiasi programma in grado di leggere questo formato, come Microsoft "
                       "Excel o LibreOffice Calc."),
        QStringLiteral("L'accesso al programma è protetto da una password che si può cambiare quando si "
                       "desidera; si consiglia di sceglierne una di almeno otto caratteri. Per il primo "
                       "accesso, e dopo ogni installazione, la password è quadrifogliato."),
        QStringLiteral("Gli archivi possono essere condivisi da più postazioni di lavoro collegate in rete "
                       "locale."),
        QStringLiteral("La cartella del programma si può copiare su una chiavetta USB e usare da lì; copiarla è "
                       "anche il modo più rapido per fare una copia di sicurezza di tutti gli archivi."),
        QStringLiteral("Bastano pochi minuti per imparare a usare Quorvane: buon lavoro!"),
        QStringLiteral("COPIA DI SICUREZZA. Il pulsante Copia di sicurezza scrive, nella cartella scelta (la "
                       "successiva volta viene riproposta), il file \"Quorvane-copia-<aaaa-mm-gg-hhmm>.zip\" con "
                       "archivi, impostazioni, password, logo e allegati, e a richiesta le esportazioni e i PDF, "
                       "insieme all'elenco delle impronte SHA-256 di ogni file. Ripristina copia controlla il file "
                       "zip contro quell'elenco, mostra che cosa contiene e di quando è, salva i file attuali in una "
                       "nuova copia accanto ad esso e poi rimette al loro posto i file salvati. Da un terminale, "
                       "anche per copie pianificate: quorvane --backup <cartella> e quorvane --restore <file.zip>."),
        Keyboard::HelpParagraph(QStringLiteral(
            "Alt+P apre l'Archivio Pagatori, Alt+R l'Emissione Ricevute, Alt+I il Riepilogo Incassi; Ctrl+B "
            "scrive una copia di sicurezza, Ctrl+Shift+B ripristina una copia; F1 apre "
            "questa guida, Ctrl+I le informazioni sul programma, Ctrl+K i riconoscimenti, Ctrl+W il sito web; "
            "Ctrl+Q chiude il programma.")),
    };
    // Paragraphs are separated by a blank line written with CR-LF pairs, the same line ending the
    // restore message uses.
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}
