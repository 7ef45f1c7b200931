/*
 * Builds a file of fixed-size payer cards from one seeded std::mt19937. PayerMaker draws names,
 * places, dates and options from the constant lists, derives the codes from them with the check
 * routines, and fills one TSchedaPagatore per card. GeneratePayerFile seeds the maker from the
 * count, then encodes the cards in order and writes them in blocks. Every card therefore depends
 * on all the draws made for the cards before it. Any change to the lists, or to the number or
 * order of draws, changes every card generated after that point.
 */
#include "PayerFileGenerator.h"

#include "core/archive/TSchedaPagatore.h"
#include "core/payers/PayerCardRules.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QStringList>

#include <random>

namespace {

// One place with what a card needs: the name for addresses and documents, the province, the
// postcode, the code that ends a fiscal code, and the landline prefix.
struct Town
{
    QString name;
    QString province;
    QString postcode;
    QString cadastralCode;
    QString dialCode;
};

// Birth and residence are drawn from this list separately and with equal weight, so most cards
// live in a town other than their birthplace.
const QList<Town> kTowns = {
    {"Roma", "RM", "00184", "H501", "06"},
    {"Milano", "MI", "20121", "F205", "02"},
    {"Napoli", "NA", "80133", "F839", "081"},
    {"Torino", "TO", "10121", "L219", "011"},
    {"Bologna", "BO", "40126", "A944", "051"},
    {"Firenze", "FI", "50123", "D612", "055"},
    {"Bari", "BA", "70122", "A662", "080"},
    {"Palermo", "PA", "90133", "G273", "091"},
    {"Venezia", "VE", "30121", "L736", "041"},
    {"Genova", "GE", "16121", "D969", "010"},
    {"Verona", "VR", "37121", "L781", "045"},
    {"Catania", "CT", "95131", "C351", "095"},
    {"Forlì", "FC", "47121", "D704", "0543"},
    {"Cantù", "CO", "22063", "B639", "031"},
    {"Città di Castello", "PG", "06012", "C745", "075"},
    {"Reggio nell'Emilia", "RE", "42121", "H223", "0522"},
    {"L'Aquila", "AQ", "67100", "A345", "0862"},
    {"Brescia", "BS", "25121", "B157", "030"},
    {"Padova", "PD", "35121", "G224", "049"},
    {"Cagliari", "CA", "09124", "B354", "070"},
    {"Lecce", "LE", "73100", "E506", "0832"},
    {"Trento", "TN", "38122", "L378", "0461"},
};

const QStringList kMaleNames = {
    "Mario", "Giuseppe", "Luca", "Alessandro", "Marco", "Andrea", "Matteo", "Nicolò", "Davide",
    "Simone", "Niccolò", "Stefano", "Gianluca", "Francesco", "Lorenzo", "Gabriele", "Raffaele", "Pietro",
};
const QStringList kFemaleNames = {
    "Francesca", "Giulia", "Chiara", "Sara", "Elena", "Federica", "Lucia", "Martina", "Anna",
    "Paola", "Ilaria", "Beatrice", "Valentina", "Alessia", "Noemi", "Rosaria", "Maria Grazia", "Zoe",
};
const QStringList kLastNames = {
    "Rossi",    "Russo",   "Ferrari",  "Esposito", "Bianchi",  "Romano",   "Colombo", "Ricci",
    "Marino",   "Greco",   "Bruno",    "Gallo",    "Conti",    "De Luca",  "Mancini", "Costa",
    "Giordano", "Rizzo",   "Lombardi", "Moretti",  "Barbieri", "Fontana",  "Santoro", "D'Angelo",
    "Lo Russo", "Nicolò",  "Sciascia", "Dell'Orto", "Zanetti", "Cocco",    "Fabbri",  "Bellò",
};
const QStringList kStreets = {
    "Via Roma", "Corso Vittorio Emanuele II", "Via Garibaldi", "Piazza della Libertà", "Via Mazzini",
    "Viale dei Mille", "Via Dante Alighieri", "Largo Cavour", "Via San Francesco d'Assisi", "Via XX Settembre",
    "Strada Statale 16", "Vicolo del Pozzo", "Via Niccolò Tommaseo", "Piazza Unità d'Italia", "Via Carducci",
};
const QStringList kContactBy = {
    "Cellulare", "Tel. casa", "Tel. ufficio", "E-mail", "Posta ordinaria", "Presso lo studio",
};
const QStringList kOccupations = {
    "libero professionista", "titolare d'impresa", "docente di scuola superiore", "commerciante",
    "amministratore di condominio", "medico di medicina generale", "socio della cooperativa «La Quercia»",
};
// The three empty entries give no title three times in ten; Estremi and Titoli then leave the
// title out.
const QStringList kMaleTitles = {"Dott.", "Ing.", "Avv.", "Geom.", "Rag.", "Arch.", "Prof.", "", "", ""};
const QStringList kFemaleTitles = {"Dott.ssa", "Ing.", "Avv.", "Geom.", "Rag.", "Arch.", "Prof.ssa", "", "", ""};
const QStringList kReasons = {
    "Consulenza fiscale e tributaria",   "Quota associativa annuale",
    "Lezioni di pianoforte",             "Servizio di manutenzione caldaia",
    "Affitto locale commerciale",        "Prestazione professionale: perizia tecnica",
    "Iscrizione al corso di formazione", "Erogazione liberale a favore dell'associazione",
};
// %1 marks an amount and %2 a date. card fills whichever marker the picked text holds, and entries
// without one stay as they are.
const QStringList kReasonDetails = {
    "rata mensile di € %1", "saldo annuale", "come da contratto del %2", "", "attività svolta in sede",
    "acconto del 30% sull'importo di € %1",
};
const QStringList kProducts = {
    "Dichiarazione dei redditi (730 e Unico)",         "Contabilità semplificata e IVA trimestrale",
    "Corsi di lingua inglese e tedesca",               "Manutenzione caldaia e climatizzatori",
    "Assicurazione RC auto e casa",                    "Consulenza del lavoro: buste paga colf e badanti",
    "Abbonamento annuale alla palestra e alla piscina", "Pratiche catastali e successioni",
};
const QStringList kZones = {
    "Centro storico", "Periferia nord", "Periferia sud", "Provincia", "Fuori regione", "Zona industriale", "Lungomare",
};
const QStringList kPending = {
    "Sollecitare il saldo di € %1 della fattura n. %2",
    "Manca la copia firmata del contratto",
    "Verificare se la delega è ancora valida",
    "Attende il preventivo per il rinnovo del servizio",
    "Chiedere conferma dell'IBAN per l'addebito SEPA",
    "Da richiamare per l'appuntamento di verifica in sede",
};
const QStringList kNotes = {
    "Preferisce essere contattato dopo le 18.00.",
    "È socio dal 2010; il rinnovo è già stato pagato.",
    "Pagamento con bonifico a 30 giorni data fattura.",
    "Sconto del 10% concordato: importo annuo € %1.",
    "Cliente storico, segnalato dal Sig. Bianchi.",
    "Non inviare comunicazioni cartacee: solo e-mail o PEC.",
    "Ha già versato l'acconto di € %1 in contanti.",
    "",
};
const QStringList kMailDomains = {"libero.it", "gmail.com", "tiscali.it", "alice.it", "virgilio.it", "pec.it"};
const QStringList kMobilePrefixes = {"320", "328", "329", "333", "335", "338", "339", "340",
                                     "347", "348", "349", "366", "380", "392", "393"};
// ABI codes of large Italian banks, and VAT offices the checks know.
const QStringList kBanks = {"03069", "02008", "05034", "01030", "05387", "06230", "03440"};
const QStringList kVatOffices = {"001", "015", "058", "063", "037", "048", "072", "082"};

// The odd-position values shared by the fiscal code's control letter and the IBAN's CIN.
constexpr int kOddValues[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

// A digit counts as its value and a capital letter as its place from A, so '7' gives 7 and 'C'
// gives 2. Callers pass only digits and capitals.
int valueOf(QChar c)
{
    return c.isDigit() ? c.digitValue() : c.unicode() - 'A';
}

QChar controlLetter(const QString &text)
{
    // Characters at even indexes (the first, third and so on) are looked up in kOddValues; the
    // others count as valueOf. The sum modulo 26 picks the letter, so a sum of 28 gives C.
    int sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        sum += i % 2 == 0 ? kOddValues[valueOf(text[i])] : valueOf(text[i]);
    return QChar('A' + sum % 26);
}

// The Luhn check digit. Starting from the rightmost digit and moving left, every other digit is
// doubled, and a doubled value above 9 loses 9. For 7992739871 the sum is 67, so the digit is 3.
int luhnDigit(const QString &digits)
{
    int sum = 0;
    bool doubled = true;
    for (qsizetype i = digits.size() - 1; i >= 0; --i, doubled = !doubled) {
        int d = digits[i].digitValue();
        if (doubled)
            d = d * 2 > 9 ? d * 2 - 9 : d * 2;
        sum += d;
    }
    return (10 - sum % 10) % 10;
}

// Computes the remainder modulo 97 of the number made by writing digits as themselves and letters
// as two digits, from A=10. It goes a piece at a time so no value outgrows an int. For "IT00" the
// running rest is 18, 83, 54 and finally 55.
int mod97(const QString &text)
{
    int rest = 0;
    for (QChar c : text) {
        const int v = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        rest = (v >= 10 ? rest * 100 + v : rest * 10 + v) % 97;
    }
    return rest;
}

// Capitals without accents, blanks or apostrophes: how codes and mail boxes spell names.
QString plainLetters(const QString &text)
{
    QString letters;
    // Decomposition splits an accented letter into its base letter and a combining mark, and the
    // mark is dropped because it is not a letter. So Nicolò becomes NICOLO and D'Angelo becomes
    // DANGELO. Non-ASCII letters with no decomposition are dropped as well.
    for (QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.isLetter() && c.unicode() < 128)
            letters += c.toUpper();
    }
    return letters;
}

// Takes three letters from a name: consonants first, then vowels, then X as padding. A first name
// with four or more consonants takes its first, third and fourth. Alessandro gives LSN, Mario
// gives MRA, Zoe gives ZOE, and Rossi as a surname gives RSS.
QString nameCode(const QString &name, bool firstName)
{
    QString consonants;
    QString vowels;
    for (QChar c : plainLetters(name))
        (QStringLiteral("AEIOU").contains(c) ? vowels : consonants) += c;
    if (firstName && consonants.size() >= 4)
        return QString(consonants[0]) + consonants[2] + consonants[3];
    return (consonants + vowels + QStringLiteral("XXX")).left(3);
}

// Every random value comes through the one generator, so the order of calls inside card fixes the
// file's content.
class PayerMaker
{
public:
    explicit PayerMaker(unsigned seed) : m_random(seed) {}

    TSchedaPagatore card(int n);

private:
    // Both bounds are inclusive.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(int percent) { return number(1, 100) <= percent; }
    // Returns a reference into the constant list, which must not be empty.
    const QString &pick(const QStringList &list) { return list.at(number(0, int(list.size()) - 1)); }
    const Town &town() { return kTowns.at(number(0, int(kTowns.size()) - 1)); }
    QString digits(int count);
    QString letters(int count);
    QString amount();
    QString landline(const Town &place);
    QString mobile();
    QString creditCard();
    QString iban();
    QString partitaIva();

    std::mt19937 m_random;
    // Formats amounts the Italian way, with a comma before the decimals.
    QLocale m_italian{QLocale::Italian, QLocale::Italy};
};

QString PayerMaker::digits(int count)
{
    QString text(count, Qt::Uninitialized);
    for (QChar &c : text)
        c = QChar('0' + number(0, 9));
    return text;
}

QString PayerMaker::letters(int count)
{
    QString text(count, Qt::Uninitialized);
    for (QChar &c : text)
        c = QChar('A' + number(0, 25));
    return text;
}

QString PayerMaker::amount()
{
    // Whole euros from 20 to 4800 plus 0, 25, 50 or 75 cents, always with two decimals. For
    // example, 1234 plus two quarters gives 1234.5, written 1.234,50.
    return m_italian.toString(number(20, 4800) + number(0, 3) * 0.25, 'f', 2);
}

// Italian numbers have ten digits whatever the length of the dialling code.
QString PayerMaker::landline(const Town &place)
{
    // A two-digit prefix such as 06 is followed by a space and eight more digits; a four-digit
    // prefix gets six.
    return place.dialCode + QLatin1Char(' ') + digits(10 - int(place.dialCode.size()));
}

QString PayerMaker::mobile()
{
    // Three mobiles in ten carry the international prefix.
    return (chance(30) ? QStringLiteral("+39 ") : QString()) + pick(kMobilePrefixes) + QLatin1Char(' ') + digits(7);
}

QString PayerMaker::creditCard()
{
    // Three layouts: a 4 then 14 digits; a 5 and a digit from 1 to 5 then 13 digits; or 37 then 12
    // digits. The Luhn digit then makes 16, 16 or 15 digits.
    const int network = number(0, 2);
    QString payload = network == 0   ? QStringLiteral("4") + digits(14)
                      : network == 1 ? QStringLiteral("5") + QChar('1' + number(0, 4)) + digits(13)
                                     : QStringLiteral("37") + digits(12);
    return payload + QChar('0' + luhnDigit(payload));
}

QString PayerMaker::iban()
{
    // Bank code, five digits, four zeros and eight digits make 22 digits. The control letter in
    // front turns them into a 23-character account part.
    const QString accounts = pick(kBanks) + digits(5) + QStringLiteral("0000") + digits(8);
    const QString bban = controlLetter(accounts) + accounts;
    // The account part with the country and 00 appended is reduced modulo 97. 98 minus the rest,
    // from 2 to 98, is written as two digits after IT, for 27 characters in all.
    const int check = 98 - mod97(bban + QStringLiteral("IT00"));
    return QStringLiteral("IT%1").arg(check, 2, 10, QLatin1Char('0')) + bban;
}

QString PayerMaker::partitaIva()
{
    // Seven digits and an office code make ten, and the Luhn digit is the eleventh.
    const QString payload = digits(7) + pick(kVatOffices);
    return payload + QChar('0' + luhnDigit(payload));
}

TSchedaPagatore PayerMaker::card(int n)
{
    // One letter per month, January first, indexed by month minus 1.
    static const QString kMonthLetters = QStringLiteral("ABCDEHLMPRST");
    const bool female = chance(50);
    const QString &firstName = pick(female ? kFemaleNames : kMaleNames);
    const QString &lastName = pick(kLastNames);
    // Days stop at 28, so every month and year give a valid date.
    const QDate birth(number(1940, 2002), number(1, 12), number(1, 28));
    const Town &born = town();
    const Town &home = town();
    const QString title = pick(female ? kFemaleTitles : kMaleTitles);

    TSchedaPagatore p;
    p.Cliente = lastName + QLatin1Char(' ') + firstName;
    p.DataNasc = birth.toString(QStringLiteral("dd/MM/yyyy"));
    p.ComuneNasc = born.name;
    p.ProvNasc = born.province;
    p.Sesso = female ? QStringLiteral("F") : QStringLiteral("M");
    p.Recapito = pick(kContactBy);
    p.IndirizzoRes = pick(kStreets) + QLatin1Char(' ') + QString::number(number(1, 180));
    p.ProvRes = home.province;
    p.ComuneRes = home.name;
    p.CapRes = home.postcode;
    p.Estremi = (title.isEmpty() ? QString() : title + QLatin1Char(' ')) + firstName + QLatin1Char(' ') + lastName
                + QStringLiteral(", ") + pick(kOccupations) + QStringLiteral(" - cliente dal ")
                + QString::number(number(1998, 2025));
    p.TelCasa = landline(home);
    p.TelUff = chance(60) ? landline(home) : QString();
    p.TelCel = mobile();
    p.Fax = chance(25) ? landline(home) : QString();
    // The mailbox is built from the names' plain letters, lower-cased, so accents, blanks and
    // apostrophes never reach it.
    p.Email = plainLetters(firstName).toLower() + QLatin1Char('.') + plainLetters(lastName).toLower()
              + (chance(40) ? QString::number(number(1, 99)) : QString()) + QLatin1Char('@') + pick(kMailDomains);

    // Surname code, first-name code, two-digit year, month letter, day (plus 40 for women) and
    // town code make fifteen characters, and the control letter follows. A woman born on day 5 of
    // month 3 in a year ending 75, in the town coded H501, gets 75, C, 45 and H501 after her six
    // name letters.
    const QString fiscal = nameCode(lastName, false) + nameCode(firstName, true)
                           + QStringLiteral("%1").arg(birth.year() % 100, 2, 10, QLatin1Char('0'))
                           + kMonthLetters[birth.month() - 1]
                           + QStringLiteral("%1").arg(birth.day() + (female ? 40 : 0), 2, 10, QLatin1Char('0'))
                           + born.cadastralCode;
    p.CodFisc = fiscal + controlLetter(fiscal);
    // Seven cards in ten get a card number and an expiry; the rest leave both empty.
    if (chance(70)) {
        p.Carta = creditCard();
        p.ScadeCarta = QStringLiteral("%1/%2").arg(number(1, 12), 2, 10, QLatin1Char('0')).arg(number(2026, 2031));
    }
    if (chance(30))
        p.PartitaIva = partitaIva();
    p.Iban = iban();
    // One of three document kinds, each with its own number layout and issuing office.
    switch (number(0, 2)) {
    case 0:
        p.Documento = QStringLiteral("Carta d'identità n. CA") + digits(5) + letters(2)
                      + QStringLiteral(" rilasciata dal Comune di ") + home.name + QStringLiteral(" il ")
                      + QDate(number(2016, 2025), number(1, 12), number(1, 28)).toString(QStringLiteral("dd/MM/yyyy"));
        break;
    case 1:
        p.Documento = QStringLiteral("Patente di guida n. ") + home.province + digits(7) + letters(1)
                      + QStringLiteral(" rilasciata dalla Motorizzazione di ") + home.name;
        break;
    default:
        p.Documento = QStringLiteral("Passaporto n. Y") + letters(1) + digits(7)
                      + QStringLiteral(" rilasciato dalla Questura di ") + home.name;
        break;
    }
    p.CausaleRigo1 = pick(kReasons);
    p.CausaleRigo2 = pick(kReasonDetails);
    // QString::arg fills the lowest-numbered marker present, so a detail holding only %2 still
    // takes the date.
    if (p.CausaleRigo2.contains(QLatin1String("%1")))
        p.CausaleRigo2 = p.CausaleRigo2.arg(amount());
    else if (p.CausaleRigo2.contains(QLatin1String("%2")))
        p.CausaleRigo2 = p.CausaleRigo2.arg(
            QDate(number(2015, 2025), number(1, 12), number(1, 28)).toString(QStringLiteral("dd/MM/yyyy")));
    p.Titoli = title.isEmpty() ? QString() : title + (chance(30) ? QStringLiteral(", revisore legale") : QString());
    p.Prodotti = pick(kProducts);
    p.Zona = pick(kZones);
    if (chance(35)) {
        p.Questioni = pick(kPending);
        if (p.Questioni.contains(QLatin1String("%1")))
            p.Questioni = p.Questioni.arg(amount(), QStringLiteral("%1/%2").arg(number(1, 400)).arg(number(2020, 2025)));
    }
    p.Note = pick(kNotes);
    if (p.Note.contains(QLatin1String("%1")))
        p.Note = p.Note.arg(amount());
    // The follow-up text depends only on whether a pending question was drawn, so it must come
    // after Questioni is set.
    p.Ricontatta = PayerCardRules::FollowUpText(!p.Questioni.isEmpty());
    // Attachments are nested: the second and third exist only on cards that have the first, and
    // their file names carry the card's number n.
    if (chance(20)) {
        p.File01 = QStringLiteral("contratto_%1.pdf").arg(n);
        p.Desc01 = QStringLiteral("Contratto di servizio firmato");
        if (chance(50)) {
            p.File02 = QStringLiteral("documento_identità_%1.jpg").arg(n);
            p.Desc02 = QStringLiteral("Copia del documento d'identità (fronte e retro)");
        }
        if (chance(20)) {
            p.File03 = QStringLiteral("bonifico_%1.pdf").arg(n);
            p.Desc03 = QStringLiteral("Ricevuta del bonifico di € ") + amount();
        }
    }
    return p;
}

// Copies the file's error text when the caller asked for it and returns false, so each failure is
// a single return.
bool fail(QString *error, const QFile &file)
{
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace

bool GeneratePayerFile(const QString &path, int count, QString *error)
{
    // The seed depends only on count, so two runs with the same count draw the same values.
    PayerMaker maker(20260301u + unsigned(count));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, file);
    // Whole blocks of cards per write keep the system calls few.
    constexpr int kCardsPerBlock = 256;
    QByteArray block;
    block.reserve(kCardsPerBlock * TSchedaPagatore::Size);
    for (int n = 1; n <= count; ++n) {
        block += maker.card(n).encode();
        // The block is written every 256 cards and after the last card, so 600 cards give writes
        // of 256, 256 and 88 cards. A count of zero or less writes nothing and still succeeds,
        // leaving an empty file.
        if (n % kCardsPerBlock == 0 || n == count) {
            // A short write counts as a failure.
            if (file.write(block) != block.size())
                return fail(error, file);
            block.resize(0);
        }
    }
    // QFile buffers its writes; flush hands the remaining bytes to the system, so a late write
    // error is still reported.
    if (!file.flush())
        return fail(error, file);
    return true;
}
