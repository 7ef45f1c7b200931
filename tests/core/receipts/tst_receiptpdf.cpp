/*
 * Tests that a receipt's PDF file name is built from its number and date, and that the written PDF
 * holds both copies of the receipt on one page with each repeated picture stored once. It also
 * tests that a payer's email address is found only when one card name gives it without ambiguity.
 * The PDF is inspected by running poppler's command-line tools through PdfWords and reading their
 * text output. That slot is skipped when pdftotext is not installed. The address slot writes payer
 * cards to a temporary payer file and looks up one name.
 */
#include "core/archive/ArchiveFiles.h"
#include "core/payers/PayerAddress.h"
#include "core/receipts/ReceiptPdf.h"
#include "core/receipts/ReceiptPrint.h"

#include "support/PdfWords.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// The receipt's own PDF, named after it in the folder PDF, as printed; and
// the one address a receipt may be sent to.
class TestReceiptPdf : public QObject
{
    Q_OBJECT

private slots:
    void fileNames_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "12" << "05/03/2026" << "Ricevuta 12 del 05-03-2026.pdf";
        // Day and month are padded to two digits and the slashes become dashes, so 1/2/2026 gives
        // 01-02-2026.
        QTest::newRow("short date") << "7" << "1/2/2026" << "Ricevuta 7 del 01-02-2026.pdf";
        // A slash in the number also becomes a dash, which keeps the name to a single path
        // component.
        QTest::newRow("slash in the number") << "12/B" << "05/03/2026" << "Ricevuta 12-B del 05-03-2026.pdf";
    }

    void fileNames()
    {
        QFETCH(QString, number);
        QFETCH(QString, date);
        QFETCH(QString, name);
        TSchedaRicevuta receipt;
        receipt.NumRic = number;
        receipt.Data = date;
        QCOMPARE(ReceiptPdf::FileName(receipt), name);
    }

    void writtenAsPrinted()
    {
        if (!PdfWords::haveTool("pdftotext"))
            QSKIP("poppler-utils missing");
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path() + QLatin1Char('/'));
        TSchedaRicevuta receipt;
        receipt.NumRic = QStringLiteral("12");
        receipt.Data = QStringLiteral("05/03/2026");
        receipt.Pagatore01 = QStringLiteral("Mario Rossi");
        receipt.Causale01 = QStringLiteral("Lezioni di piano");
        receipt.Intero = QStringLiteral("120,50");
        const ReceiptPdf::Made made = ReceiptPdf::Write(folder, receipt, LoadLogo(folder.file(QStringLiteral("Logo.bmp"))));
        QVERIFY2(made.ok, qPrintable(made.error));
        // The PDF is written in the folder's PDF subfolder, under the name that FileName gives for
        // the same receipt.
        QCOMPARE(made.path, folder.file(QStringLiteral("PDF/Ricevuta 12 del 05-03-2026.pdf")));
        // With "-" as its output, pdftotext writes the text to standard output, and PdfWords::run
        // returns that text.
        const QString text = PdfWords::run(QStringLiteral("pdftotext"), {made.path, QStringLiteral("-")});
        // Both copies on the one page.
        QCOMPARE(text.count(QStringLiteral("Mario Rossi")), 2);
        QCOMPARE(text.count(QStringLiteral("Lezioni di piano")), 2);
        // The pattern needs "Pages:", blanks, then exactly 1 and a newline, so a page count of 10
        // would not match.
        QCOMPARE(PdfWords::run(QStringLiteral("pdfinfo"), {made.path}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), true);

        // A picture drawn in both copies is stored once: the pictures drawn
        // with the same bytes are one object of the file.
        const QStringList rows = PdfWords::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), made.path})
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                     .mid(2);
        // The rows come from pdfimages -list, whose first two lines are headers and are dropped by
        // mid(2). The -all run here extracts each drawn image under the img prefix, and the loop
        // pairs each file with its row by index.
        PdfWords::run(QStringLiteral("pdfimages"), {QStringLiteral("-all"), made.path, dir.filePath(QStringLiteral("img"))});
        QMap<QByteArray, QSet<QString>> objectsOf; // a drawing's bytes → the objects that drew them
        int drawnTwice = 0;
        for (int row = 0; row < rows.size(); ++row) {
            // The index is padded to three digits, so row 7 opens img-007.jpg.
            QFile picture(dir.filePath(QStringLiteral("img-%1.jpg").arg(row, 3, 10, QLatin1Char('0'))));
            QVERIFY2(picture.open(QIODevice::ReadOnly), qPrintable(picture.fileName()));
            const QByteArray bytes = picture.readAll();
            // The bool adds 0 or 1, so each drawing whose bytes were already seen counts once.
            drawnTwice += objectsOf.contains(bytes);
            // The eleventh blank-separated field of the -list row is taken as the object. value()
            // yields an empty string when the row is shorter.
            objectsOf[bytes].insert(rows[row].simplified().split(QLatin1Char(' ')).value(10));
        }
        // At least three drawings must repeat across the two copies. Each distinct set of bytes
        // must then belong to exactly one object, so every repeat reuses the stored image. On
        // failure the rows are printed.
        QVERIFY2(drawnTwice >= 3, qPrintable(rows.join(QLatin1Char('\n'))));
        for (const QSet<QString> &objects : std::as_const(objectsOf))
            QVERIFY2(objects.size() == 1, qPrintable(rows.join(QLatin1Char('\n'))));
    }

    void addressOfTheOnePayer_data()
    {
        QTest::addColumn<QStringList>("cards"); // name=address
        QTest::addColumn<QString>("payer");
        QTest::addColumn<QString>("address");
        // Names match regardless of case and surrounding blanks, so "  mario rossi " finds the
        // Mario Rossi card.
        QTest::newRow("one card") << QStringList{"Mario Rossi=mario@example.it", "Anna Verdi=anna@example.it"}
                                  << "  mario rossi " << "mario@example.it";
        // Two namesakes with different addresses give no address at all.
        QTest::newRow("two namesakes") << QStringList{"Mario Rossi=a@example.it", "Mario Rossi=b@example.it"}
                                       << "Mario Rossi" << "";
        // A namesake with an empty address does not make the match ambiguous.
        QTest::newRow("namesake without address") << QStringList{"Mario Rossi=a@example.it", "Mario Rossi="}
                                                  << "Mario Rossi" << "a@example.it";
        QTest::newRow("no card") << QStringList{"Anna Verdi=anna@example.it"} << "Mario Rossi" << "";
        // A single matching card with no address gives an empty result.
        QTest::newRow("no address") << QStringList{"Mario Rossi="} << "Mario Rossi" << "";
    }

    void addressOfTheOnePayer()
    {
        QFETCH(QStringList, cards);
        QFETCH(QString, payer);
        QFETCH(QString, address);
        QTemporaryDir dir;
        const QString path = PayerFilePath(dir.path() + QLatin1Char('/'));
        PayerFile file(path);
        QVERIFY(file.Open());
        for (const QString &card : cards) {
            TSchedaPagatore p;
            // The name is what comes before the first '=', and the address is everything after it,
            // which is empty when nothing follows.
            p.Cliente = card.section(QLatin1Char('='), 0, 0);
            p.Email = card.section(QLatin1Char('='), 1);
            QVERIFY(file.Append(p));
        }
        QCOMPARE(PayerEmailFor(path, payer), address);
    }
};

QTEST_MAIN(TestReceiptPdf)

#include "tst_receiptpdf.moc"
