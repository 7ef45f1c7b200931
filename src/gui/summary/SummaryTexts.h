/*
 * Gathers every message and caption the income summary windows show, as inline constants and small
 * builder functions that return QString. Being C++17 inline variables, each constant is one object
 * however many files include the header. The period checks come first, in the order their faults
 * are tested, then the printing texts, then the warnings about receipts that the summary could not
 * read. The builders only join text; none of them checks its arguments.
 */
#pragma once

#include <QString>

// What the income summary windows say, in one place.
namespace SummaryTexts {

inline const QString kCaption = QStringLiteral(" Quorvane - Riepilogo Incassi");
inline const QString kHelpTitle = QStringLiteral("Applicazione Riepilogo Incassi.");

// The period check, in the order of its faults.
inline const QString kYearNeedsFourDigits =
    QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");
inline const QString kNoStartDay = QStringLiteral(
    "Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata.");
inline const QString kNoStartMonth = QStringLiteral(
    "Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a cascata.");
inline const QString kNoEndDay = QStringLiteral(
    "Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a cascata.");
inline const QString kNoEndMonth = QStringLiteral(
    "Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a cascata.");
// The flag picks the phrase: true names the start of the period, false its end. The advice follows
// after the sequence "\n\r\n\r".
inline QString NotADate(const QString &date, bool start)
{
    return QStringLiteral("Attenzione: la data ") + date
        + (start ? QStringLiteral(" di inizio intervallo non esiste.") : QStringLiteral(" di fine intervallo non esiste."))
        + QStringLiteral("\n\r\n\rPer poter visualizzare il riepilogo è necessario indicare una data valida.");
}
// The arguments come start first, but the message names the end date first, then the start.
inline QString EndBeforeStart(const QString &start, const QString &end)
{
    return QStringLiteral("Attenzione: la data di fine intervallo (") + end
        + QStringLiteral(") non può essere anteriore a quella di inizio intervallo (") + start
        + QStringLiteral(").\n\r\n\rPer poter visualizzare il riepilogo è necessario indicare un intervallo di "
                         "tempo valido.");
}
// A single fixed warning; no path or file name goes into it.
inline const QString kArchiveNotAccessible = QStringLiteral("Attenzione: il file di archivio non risulta accessibile.");

// The summary and its printout.
inline const QString kNothingToPrint =
    QStringLiteral("Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce.");
inline const QString kPrintAsk = QStringLiteral("Si vuole stampare il presente riepilogo?");
inline const QString kPrintTitle = QStringLiteral("Riepilogo incassi");
// [DATE] and [TIME] stay in the text as written; nothing here replaces them.
inline const QString kPrintFooter = QStringLiteral("Stampa eseguita in data [DATE] alle ore [TIME]");
inline QString Period(const QString &start, const QString &end)
{
    // Three spaces on each side of "al". For example, "01/01/2024" and "31/03/2024" give "Dal
    // 01/01/2024   al   31/03/2024".
    return QStringLiteral("Dal   ") + start + QStringLiteral("   al   ") + end;
}

// What part of the archive the summary could not take in.
inline QString Unreadable(int count)
{
    // A count of 1 takes the singular sentence. Any other count, 0 included, takes the plural one
    // through %1, so 3 gives "3 ricevute dell'archivio hanno...".
    return (count == 1 ? QStringLiteral("Attenzione: una ricevuta dell'archivio ha la data o il totale illeggibile e "
                                        "non compare nel riepilogo.")
                       : QStringLiteral("Attenzione: %1 ricevute dell'archivio hanno la data o il totale "
                                        "illeggibile e non compaiono nel riepilogo.")
                             .arg(count))
        + QStringLiteral("\n\r\n\rIl totale comprende soltanto le ricevute elencate.");
}
// One message for a damaged end of the archive and another, below, for a read that stopped early,
// so the two cases can be told apart.
inline const QString kDamagedEnd = QStringLiteral(
    "Attenzione: la parte finale dell'archivio delle ricevute è danneggiata e non è stata letta.\n\r\n\rIl "
    "riepilogo e il totale comprendono soltanto le ricevute leggibili.");
inline const QString kReadStopped = QStringLiteral(
    "Attenzione: non è stato possibile leggere l'archivio delle ricevute fino alla fine.\n\r\n\rIl riepilogo e "
    "il totale comprendono soltanto le ricevute lette.");

} // namespace SummaryTexts
