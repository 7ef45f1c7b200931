/*
 * Writes a receipt archive of fixed-size records with reproducible random content, and keeps one
 * generated archive per receipt count inside the run's work folder. GenerateReceiptArchive numbers
 * the receipts from 1, spreads their dates across one year, and draws amounts, payers and reasons
 * from a generator seeded by the count. GeneratedReceiptArchive calls it at most once per count in
 * each process.
 */
#include "ReceiptArchiveGenerator.h"

#include "BenchSupport.h"

#include "core/archive/TSchedaRicevuta.h"
#include "core/receipts/ImportoInLettere.h"

#include <QDate>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QFile>
#include <QStringList>

#include <random>

namespace {

const QStringList kFirstNames = {
    "Mario",   "Giuseppe", "Luca",    "Francesca", "Giulia",  "Alessandro", "Chiara", "Marco",
    "Sara",    "Andrea",   "Elena",   "Matteo",    "Federica", "Nicolò",    "Lucia",  "Davide",
    "Martina", "Simone",   "Anna",    "Niccolò",   "Paola",   "Stefano",    "Ilaria", "Gianluca",
};
const QStringList kLastNames = {
    "Rossi",    "Russo",   "Ferrari",  "Esposito", "Bianchi", "Romano",   "Colombo", "Ricci",
    "Marino",   "Greco",   "Bruno",    "Gallo",    "Conti",   "De Luca",  "Mancini", "Costa",
    "Giordano", "Rizzo",   "Lombardi", "Moretti",  "Barbieri", "Fontana", "Santoro", "D'Angelo",
};
const QStringList kStreets = {
    "Via Roma",        "Corso Vittorio Emanuele II", "Via Garibaldi",   "Piazza della Libertà",
    "Via Mazzini",     "Viale dei Mille",            "Via Dante Alighieri", "Largo Cavour",
    "Via San Francesco d'Assisi", "Via XX Settembre", "Strada Statale 16", "Vicolo del Pozzo",
};
const QStringList kTowns = {
    "00184 Roma (RM)",   "20121 Milano (MI)", "80133 Napoli (NA)", "10121 Torino (TO)",
    "40126 Bologna (BO)", "50123 Firenze (FI)", "70122 Bari (BA)",  "90133 Palermo (PA)",
    "30121 Venezia (VE)", "16121 Genova (GE)", "37121 Verona (VR)", "95131 Catania (CT)",
};
const QStringList kReasons = {
    "Consulenza fiscale e tributaria",
    "Quota associativa annuale",
    "Saldo fattura n. %1",
    "Acconto lavori di ristrutturazione",
    "Lezioni di pianoforte",
    "Prestazione professionale: perizia tecnica",
    "Rimborso spese di trasferta",
    "Iscrizione al corso di formazione",
    "Affitto locale commerciale",
    "Erogazione liberale a favore dell'associazione",
    "Servizio di manutenzione caldaia",
    "Caffè e ristoro per l'assemblea",
};
const QStringList kReasonDetails = {
    "mese di gennaio", "mese di febbraio", "primo trimestre", "saldo", "acconto del 30%",
    "come da preventivo", "", "", "secondo semestre", "attività svolta in sede",
};

} // namespace

bool GenerateReceiptArchive(const QString &path, int count, QString *error)
{
    std::mt19937 random(20260301u + unsigned(count));
    // Picks an entry with equal weight; the list must not be empty.
    const auto pick = [&random](const QStringList &list) {
        return list.at(std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(random));
    };

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    for (int n = 1; n <= count; ++n) {
        const int euros = std::uniform_int_distribution<int>(5, 4999)(random);
        // One receipt in four has zero cents and the others draw 0 to 99, so zero cents comes up a
        // little more often than any other value.
        const int cents = std::uniform_int_distribution<int>(0, 3)(random) == 0
            ? 0
            : std::uniform_int_distribution<int>(0, 99)(random);
        // Dates rise with n across 365 days: with 1000 receipts the first falls on day 0 and the
        // last on day 364. The product is taken in 64 bits, because n times 365 would pass the int
        // range above about 5.88 million receipts.
        const int dayOfYear = int(qint64(n - 1) * 365 / count);
        const QDate date = QDate(2026, 1, 1).addDays(dayOfYear);

        TSchedaRicevuta r;
        r.NumRic = QString::number(n);
        r.Data = date.toString(QStringLiteral("dd/MM/yyyy"));
        r.Importo = QString::number(euros);
        r.Cents = QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        // The amount in words covers the whole euros only; the cents go into CentLettere as the
        // same two digits as Cents.
        r.ImpLettere = ImportoInLettere(qint64(euros) * 10000);
        r.CentLettere = r.Cents;
        // As the receipt editor stores it: no thousands separator.
        r.Intero = r.Importo + QLatin1Char(',') + r.Cents;
        r.Ricevente01 = QStringLiteral("Studio Associato Bianchi & Conti");
        r.Ricevente02 = QStringLiteral("Via Garibaldi 12");
        r.Ricevente03 = QStringLiteral("20121 Milano (MI)");
        r.Ricevente04 = QStringLiteral("P.IVA 01234567890");
        r.Pagatore01 = pick(kLastNames) + QLatin1Char(' ') + pick(kFirstNames);
        r.Pagatore02 = QStringLiteral("%1 %2, %3")
                           .arg(pick(kStreets))
                           .arg(std::uniform_int_distribution<int>(1, 180)(random))
                           .arg(pick(kTowns));
        r.Causale01 = pick(kReasons);
        if (r.Causale01.contains(QLatin1String("%1")))
            r.Causale01 = r.Causale01.arg(std::uniform_int_distribution<int>(1, 999)(random));
        r.Causale02 = pick(kReasonDetails);
        // Each record is written on its own and must come out at exactly the fixed record size;
        // anything else fails the whole file.
        if (file.write(r.encode()) != TSchedaRicevuta::Size) {
            if (error)
                *error = file.errorString();
            return false;
        }
    }
    if (!file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString GeneratedReceiptArchive(int receipts)
{
    // Lives for the whole process, so each count is generated once and later benchmarks reuse the
    // file.
    static QMap<int, QString> made;
    if (!made.contains(receipts)) {
        // Each count gets its own subfolder named after it, so archives of different sizes never
        // share a path.
        const QString folder = workDir().filePath(QString::number(receipts));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/2026.ric");
        QString error;
        // A failure here ends the program, since no benchmark can run without its archive.
        if (!GenerateReceiptArchive(path, receipts, &error))
            qFatal("%s", qUtf8Printable(error));
        made.insert(receipts, path);
    }
    return made.value(receipts);
}
