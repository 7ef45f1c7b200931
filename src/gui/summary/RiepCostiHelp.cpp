/*
 * Builds the help text of the income summary window from five Italian paragraphs, the last passed
 * through Keyboard::HelpParagraph, and joins them into one string.
 */
#include "gui/summary/RiepCosti.h"

#include "gui/kit/Keyboard.h"

#include <QStringList>

QString TfrmRiepCosti::HelpText()
{
    // Being static, the list is built on the first call only and every later call reuses it.
    static const QStringList paragraphs = {
        QStringLiteral("L'applicazione Riepilogo Incassi fornisce il rendiconto degli importi incassati in un "
                       "qualsiasi intervallo di tempo dell'anno solare, utilizzando come filtri il nome del "
                       "Pagatore e/o la causale del pagamento."),
        QStringLiteral("Si raggiunge dalla schermata iniziale con il pulsante Riepilogo Incassi: indicati l'anno, "
                       "gli eventuali filtri e l'intervallo di tempo, si preme Visualizza riepilogo."),
        QStringLiteral("Il rendiconto elenca, per ogni ricevuta emessa nell'intervallo, il numero, la data, il "
                       "Pagatore, la causale e il totale, e in fondo il totale degli importi incassati."),
        QStringLiteral("Lasciando in bianco entrambi i filtri si ottengono tutti gli importi incassati "
                       "nell'intervallo; il pulsante Stampa riepilogo li stampa."),
        Keyboard::HelpParagraph(QStringLiteral(
            "Nella finestra dei criteri Invio passa da un campo al successivo fino a Visualizza riepilogo e lo "
            "preme; nel riepilogo F1 apre la guida e Esc lo chiude.")),
    };
    // Each pair of paragraphs is parted by an empty line written with CRLF endings.
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}
