/*
 * Checks byte by byte the fixed layouts that TSchedaRicevuta and TSchedaPagatore encode to,
 * against tables written out here apart from the encoder. Each field is a length byte followed by
 * a text area of its width, so every offset is the previous offset plus the previous width plus
 * one. One data row per field writes that field alone at full width through checkFieldAlone, then
 * requires every other byte to be zero and decode to give back an equal record. Further rows cover
 * how NumRic trims, cuts and maps characters, and the stored bytes of Ricontatta.
 */
#include "core/archive/TSchedaPagatore.h"
#include "core/archive/TSchedaRicevuta.h"

#include <QTest>

// The stored layouts, written out independently of the code that encodes them.
template <typename Record>
struct FieldAt
{
    const char *name;
    // Pointer to member, so one table row can both set the field on a record and say where its
    // bytes must land.
    QString Record::*member;
    // Position of the length byte; the text starts one byte later.
    int offset;
    int width;
};

using R = TSchedaRicevuta;
// Offsets chain with one length byte between fields: NumRic at 0 and 30 wide puts Data at 31, and
// Data's width of 10 puts Importo at 42.
const FieldAt<R> kReceiptLayout[] = {
    {"NumRic", &R::NumRic, 0, 30},
    {"Data", &R::Data, 31, 10},
    {"Importo", &R::Importo, 42, 8},
    {"Cents", &R::Cents, 51, 2},
    {"ImpLettere", &R::ImpLettere, 54, 250},
    {"CentLettere", &R::CentLettere, 305, 2},
    {"Intero", &R::Intero, 308, 11},
    {"Ricevente01", &R::Ricevente01, 320, 50},
    {"Ricevente02", &R::Ricevente02, 371, 50},
    {"Ricevente03", &R::Ricevente03, 422, 50},
    {"Ricevente04", &R::Ricevente04, 473, 50},
    {"Pagatore01", &R::Pagatore01, 524, 250},
    {"Pagatore02", &R::Pagatore02, 775, 250},
    {"Causale01", &R::Causale01, 1026, 250},
    {"Causale02", &R::Causale02, 1277, 250},
};

using P = TSchedaPagatore;
// Same chaining as the receipt table; the last field, Desc03 at 3521 and 250 wide, ends at 3521 +
// 250 + 1 = 3772.
const FieldAt<P> kPayerLayout[] = {
    {"Cliente", &P::Cliente, 0, 50},
    {"DataNasc", &P::DataNasc, 51, 30},
    {"ComuneNasc", &P::ComuneNasc, 82, 50},
    {"ProvNasc", &P::ProvNasc, 133, 2},
    {"Sesso", &P::Sesso, 136, 1},
    {"Recapito", &P::Recapito, 138, 50},
    {"IndirizzoRes", &P::IndirizzoRes, 189, 50},
    {"ProvRes", &P::ProvRes, 240, 2},
    {"ComuneRes", &P::ComuneRes, 243, 50},
    {"CapRes", &P::CapRes, 294, 5},
    {"Estremi", &P::Estremi, 300, 250},
    {"TelCasa", &P::TelCasa, 551, 30},
    {"TelUff", &P::TelUff, 582, 30},
    {"TelCel", &P::TelCel, 613, 30},
    {"Fax", &P::Fax, 644, 30},
    {"Email", &P::Email, 675, 50},
    {"CodFisc", &P::CodFisc, 726, 16},
    {"Carta", &P::Carta, 743, 30},
    {"ScadeCarta", &P::ScadeCarta, 774, 30},
    {"PartitaIva", &P::PartitaIva, 805, 11},
    {"Iban", &P::Iban, 817, 27},
    {"Documento", &P::Documento, 845, 120},
    {"CausaleRigo1", &P::CausaleRigo1, 966, 250},
    {"CausaleRigo2", &P::CausaleRigo2, 1217, 250},
    {"Titoli", &P::Titoli, 1468, 120},
    {"Prodotti", &P::Prodotti, 1589, 120},
    {"Zona", &P::Zona, 1710, 50},
    {"Questioni", &P::Questioni, 1761, 250},
    {"Note", &P::Note, 2012, 250},
    {"Ricontatta", &P::Ricontatta, 2263, 2},
    {"File01", &P::File01, 2266, 250},
    {"File02", &P::File02, 2517, 250},
    {"File03", &P::File03, 2768, 250},
    {"Desc01", &P::Desc01, 3019, 250},
    {"Desc02", &P::Desc02, 3270, 250},
    {"Desc03", &P::Desc03, 3521, 250},
};

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void receiptLayout_data();
    void receiptLayout();
    void payerLayout_data();
    void payerLayout();
    void shortString_data();
    void shortString();
    void ricontattaBytes_data();
    void ricontattaBytes();
};

namespace {

// A full-width text whose bytes differ from place to place, with an accented
// letter to show the code page at work.
QString fullWidthText(int width)
{
    // 37 characters, so neighbouring bytes always differ and text written one place off fails the
    // comparison.
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\u00E8");
    QString text;
    for (int i = 0; i < width; ++i)
        text += alphabet.at(i % alphabet.size());
    return text;
}

// Writes one field alone at its full width and checks that exactly its bytes
// changed: the length byte at the offset, the text after it, zeros elsewhere.
template <typename Record>
void checkFieldAlone(const FieldAt<Record> &field, qsizetype recordSize)
{
    Record record;
    const QString text = fullWidthText(field.width);
    record.*field.member = text;
    const QByteArray bytes = record.encode();
    QCOMPARE(bytes.size(), recordSize);
    // Read unsigned, since widths up to 250 would read negative as a plain char; full-width text
    // of one-byte characters makes the length equal the width.
    QCOMPARE(int(static_cast<unsigned char>(bytes.at(field.offset))), field.width);
    // toLatin1 can serve as the expected encoding because every character of the alphabet, è
    // included, has the same byte in Latin-1 and in the code page.
    QByteArray expected = text.toLatin1();
    QCOMPARE(bytes.mid(field.offset + 1, field.width), expected);

    QByteArray others = bytes;
    // Blanking this field's length byte and text must leave all zeros, which proves no other field
    // was touched and unwritten space is zero-filled.
    others.replace(field.offset, field.width + 1, QByteArray(field.width + 1, '\0'));
    QCOMPARE(others, QByteArray(recordSize, '\0'));

    // The record must survive a round trip, compared through the record's own equality.
    QVERIFY(Record::decode(bytes) == record);
}

} // namespace

void TestRecords::receiptLayout_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kReceiptLayout)); ++i)
        QTest::newRow(kReceiptLayout[i].name) << i;
}

void TestRecords::receiptLayout()
{
    QFETCH(int, index);
    checkFieldAlone(kReceiptLayout[index], TSchedaRicevuta::Size);
    // Only the last row also pins the record's total end, since every earlier field is followed by
    // another.
    if (index == int(std::size(kReceiptLayout)) - 1)
        QCOMPARE(kReceiptLayout[index].offset + kReceiptLayout[index].width + 1, 1528);
}

void TestRecords::payerLayout_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kPayerLayout)); ++i)
        QTest::newRow(kPayerLayout[i].name) << i;
}

void TestRecords::payerLayout()
{
    QFETCH(int, index);
    checkFieldAlone(kPayerLayout[index], TSchedaPagatore::Size);
    if (index == int(std::size(kPayerLayout)) - 1)
        QCOMPARE(kPayerLayout[index].offset + kPayerLayout[index].width + 1, 3772);
}

// Through NumRic, 30 wide, at offset 0.
void TestRecords::shortString_data()
{
    QTest::addColumn<QString>("text");
    // stored is what must follow the length byte, and its size is the length byte expected.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("readBack");

    const QString thirty = QStringLiteral("123456789012345678901234567890");
    QTest::newRow("empty") << QString() << QByteArray() << QString();
    QTest::newRow("exactly the width is kept")
        << thirty << thirty.toLatin1() << thirty;
    QTest::newRow("one more is cut")
        << thirty + QStringLiteral("X") << thirty.toLatin1() << thirty;
    QTest::newRow("blanks and controls trimmed at both ends")
        << QStringLiteral(" \t\r\n a  b \x01\n") << QByteArray("a  b") << QStringLiteral("a  b");
    QTest::newRow("trimmed before it is cut")
        << QStringLiteral("    ") + thirty << thirty.toLatin1() << thirty;
    // Cutting at 30 leaves a trailing blank in the bytes; decode trims it, so the text read back
    // is one character shorter than what is stored.
    QTest::newRow("a blank left at the cut reads back trimmed")
        << QStringLiteral("12345678901234567890123456789 Z")
        << QByteArray("12345678901234567890123456789 ")
        << QStringLiteral("12345678901234567890123456789");
    // Omega has no byte in the code page and is stored as ?, which reads back as ?, while the euro
    // sign is stored as byte 0x80 and reads back as the euro sign.
    QTest::newRow("foreign character becomes ?")
        << QStringLiteral("\u03A9-1 \u20AC") << QByteArray("?-1 \x80") << QStringLiteral("?-1 \u20AC");
    QTest::newRow("only blanks")
        << QStringLiteral("   ") << QByteArray() << QString();
}

void TestRecords::shortString()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    QFETCH(QString, readBack);

    TSchedaRicevuta record;
    record.NumRic = text;
    const QByteArray bytes = record.encode();
    QCOMPARE(int(static_cast<unsigned char>(bytes.at(0))), stored.size());
    QCOMPARE(bytes.mid(1, stored.size()), stored);
    // The rest of the 30-byte area after the text must be zeros; for the empty rows that is all 30
    // bytes.
    QCOMPARE(bytes.mid(1 + stored.size(), 30 - stored.size()), QByteArray(30 - stored.size(), '\0'));
    QCOMPARE(TSchedaRicevuta::decode(bytes).NumRic, readBack);
}

void TestRecords::ricontattaBytes_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QByteArray>("bytes");
    // The length 2 followed by one code-page byte per character; the accented letter takes a
    // single byte, not two as in UTF-8.
    QTest::newRow("S\u00EC") << QStringLiteral("S\u00EC") << QByteArray("\x02\x53\xEC");
    QTest::newRow("No") << QStringLiteral("No") << QByteArray("\x02\x4E\x6F");
}

void TestRecords::ricontattaBytes()
{
    QFETCH(QString, flag);
    QFETCH(QByteArray, bytes);
    TSchedaPagatore card;
    card.Ricontatta = flag;
    const QByteArray stored = card.encode();
    // 2263 is Ricontatta's offset; three bytes cover its length byte and both text bytes.
    QCOMPARE(stored.mid(2263, 3), bytes);
    QCOMPARE(TSchedaPagatore::decode(stored).Ricontatta, flag);
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
