/*
 * Exports fixture reports to PDF in a temporary directory and checks the files with the poppler
 * command-line tools. Word boxes come from words(), document fields from pdfinfo, font embedding
 * and Unicode maps from pdffonts, and rendered ink from pdftoppm; the raw bytes are also searched
 * directly. initTestCase skips everything when pdftotext or pdfinfo is missing and fixes the Clock
 * source so printed dates and times are predictable; cleanupTestCase puts it back. Most tests go
 * through pdfOf, which prepares and then exports, while one builds a PreparedPage and drives
 * PdfWriter directly. The failure tests check Diagnostic kinds, and check that a refused or
 * cancelled export leaves an earlier file untouched.
 */
#include "support/report/ReportFixtures.h"

#include "core/base/Windows1252.h"
#include "core/receipts/ReceiptPrint.h"
#include "core/report/PdfWriter.h"
#include "core/report/ReportFonts.h"
#include "core/report/ReportModel.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace ReportFixtures;

class TestReportPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void receiptTextsStandAtTheirPlaces_data();
    void receiptTextsStandAtTheirPlaces();
    void noTextPastTheRightEdge();
    void documentInformation();
    void outlineOpensItsSheets();
    void longMemoSplitsWithoutLosingLines();
    void textsAreLiteralAndFoundInTheRawFile();
    void failedWriteKeepsTheEarlierFile_data();
    void failedWriteKeepsTheEarlierFile();
    void compressedOnlyWhenAsked_data();
    void compressedOnlyWhenAsked();
    void receiptLayoutCarriesItsDocumentInformation();
    void failureKindsForTheWindows();
    void stoppedWriteLeavesTheEarlierFile();
    void embeddedFontsDrawEveryLetter_data();
    void embeddedFontsDrawEveryLetter();
    void everyCharacterReadsBackThroughItsFont();
    void eachTextKeepsItsColourAndFont();

private:
    // Returns a path inside m_dir. Data rows that pass the same name overwrite one another's file.
    QString pdfOf(Report &report, const QString &name);
    // Lives as long as the test object, and the exported files go away with it.
    QTemporaryDir m_dir;
};

void TestReportPdf::initTestCase()
{
    if (!haveTool("pdftotext") || !haveTool("pdfinfo"))
        QSKIP("poppler-utils (pdftotext, pdfinfo) are not installed");
    QVERIFY(m_dir.isValid());
    // With a fixed clock, longMemoSplitsWithoutLosingLines can search for the exact date and time
    // words the report prints.
    Clock::setSource([] { return fixedNow; });
}

void TestReportPdf::cleanupTestCase()
{
    // An empty function resets Clock to its default source.
    Clock::setSource({});
}

QString TestReportPdf::pdfOf(Report &report, const QString &name)
{
    QString error;
    // qFatal ends the whole run, since the callers go on to read the returned path and cannot
    // continue without a valid file.
    if (!report.Prepare(&error))
        qFatal("Prepare: %s", qUtf8Printable(error));
    const QString path = m_dir.filePath(name);
    if (!report.ExportPdf(path, &error))
        qFatal("ExportPdf: %s", qUtf8Printable(error));
    return path;
}

void TestReportPdf::receiptTextsStandAtTheirPlaces_data()
{
    // Word, expected left edge or centre (units), box top, box bottom.
    QTest::addColumn<QString>("word");
    // Selects the edge that is compared: xMin for left, xMax for right, or the middle of the first
    // and last words for centre.
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");
    QTest::newRow("left, Arial 9") << "Ricevente" << "left" << 207.87 << 52.91 << 68.03;
    QTest::newRow("left, Arial 16 bold") << "Ricevuta" << "left" << 457.32 << 62.74 << 92.98;
    QTest::newRow("bold italic") << "Ricevuti" << "left" << 64.25 << 154.96 << 171.59;
    // The expected centre is 94.49 + 319.37 = 413.86 units, the middle of a box 638.74 wide.
    QTest::newRow("centred") << "LETTERE)" << "centre" << 94.49 + 638.74 / 2 << 226.77 << 239.62;
    // The right edge of the box is 498.90 + 185.20 = 684.10 units.
    QTest::newRow("right, v-centred") << "1.250" << "right" << 498.90 + 185.20 << 337.13 << 363.59;
}

void TestReportPdf::receiptTextsStandAtTheirPlaces()
{
    QFETCH(QString, word);
    QFETCH(QString, anchor);
    QFETCH(double, x);
    QFETCH(double, top);
    QFETCH(double, bottom);

    Report report = receipt();
    report.Find("txtImporto").SetText("1.250");
    const std::vector<Word> all = words(pdfOf(report, "places.pdf"));
    // The centred text spans several words. The line's span runs from the start of "(IN" to the
    // end of "LETTERE)", so both words are looked up.
    const Word *found = word == "LETTERE)" ? find(all, "(IN") : find(all, word);
    QVERIFY2(found, qPrintable(word));
    const Word *last = word == "LETTERE)" ? find(all, "LETTERE)") : found;
    QVERIFY(last);

    const double actual = anchor == "left"    ? found->xMin
                          : anchor == "right" ? found->xMax
                                              : (found->xMin + last->xMax) / 2;
    // pt puts the layout value into the units of the word boxes. Half a point of slack allows for
    // glyph side bearings.
    QVERIFY2(qAbs(actual - pt(x)) <= 0.5, qPrintable(QString("%1 at %2, expected %3").arg(word).arg(actual).arg(pt(x))));
    // The word's box must lie inside the text object's box, with half a point of slack on both
    // sides.
    QVERIFY2(found->yMin >= pt(top) - 0.5 && found->yMax <= pt(bottom) + 0.5,
             qPrintable(QString("%1 from %2 to %3, box %4 to %5")
                            .arg(word).arg(found->yMin).arg(found->yMax).arg(pt(top)).arg(pt(bottom))));
    if (anchor == "right") {
        // Vertically centred: as much room above the text as below it.
        const double above = found->yMin - pt(top), below = pt(bottom) - found->yMax;
        QVERIFY2(qAbs(above - below) <= 1.5, qPrintable(QString("%1 above, %2 below").arg(above).arg(below)));
    }
}

void TestReportPdf::noTextPastTheRightEdge()
{
    Report report = receipt();
    QString payer;
    // Forty words from NOME00 to NOME39. The field width of 2 with a '0' fill zero-pads the
    // number.
    for (int i = 0; i < 40; ++i)
        payer += QString("NOME%1 ").arg(i, 2, 10, QLatin1Char('0'));
    report.Find("txtPagatore01").SetText(payer);
    const std::vector<Word> all = words(pdfOf(report, "clip.pdf"));

    // The box's right edge is its left 147.40 plus its width 585.83, which is 733.23 units.
    const double right = pt(147.40 + 585.83);
    int onRow = 0;
    for (const Word &word : all) {
        if (word.text.startsWith("NOME")) {
            ++onRow;
            QVERIFY2(word.xMax <= right + 0.5, qPrintable(QString("%1 ends at %2 past %3").arg(word.text).arg(word.xMax).arg(right)));
            // The box bottom is 154.96 + 16.63 = 171.59 units. A word below it would mean the line
            // wrapped.
            QVERIFY2(word.yMax <= pt(154.96 + 16.63) + 0.5, "the payer line wrapped");
        }
    }
    QVERIFY(find(all, "NOME00"));
    // More than 10 words shows the line was drawn. Fewer than 40 shows the clip dropped the rest.
    QVERIFY2(onRow > 10 && onRow < 40, qPrintable(QString::number(onRow)));

    // The row of 100 hyphens is wider than its box as well.
    const Word *hyphens = nullptr;
    for (const Word &word : all) {
        if (word.text.startsWith("-----"))
            hyphens = &word;
    }
    QVERIFY(hyphens);
    // Fewer than 100 hyphens come back because the clip cut the row short.
    QVERIFY(hyphens->text.size() < 100);
    QVERIFY(hyphens->xMax <= pt(60.47 + 699.21) + 0.5);
}

void TestReportPdf::documentInformation()
{
    Report report = receipt();
    const QString info = run("pdfinfo", {pdfOf(report, "info.pdf")});
    // Reads the value after "Name:" on its own line of pdfinfo output. MultilineOption makes ^ and
    // $ match at each line.
    const auto field = [&](const QString &name) {
        const QRegularExpression line("^" + name + ":\\s*(.*)$", QRegularExpression::MultilineOption);
        return line.match(info).captured(1).trimmed();
    };
    QCOMPARE(field("Title"), QString("Ricevuta"));
    QCOMPARE(field("Subject"), QString("Ricevuta di pagamento"));
    QCOMPARE(field("Author"), QString("Dorvanti Software"));
    QCOMPARE(field("Creator"), QString("Dorvanti Software Creator"));
    QCOMPARE(field("Encrypted"), QString("no"));
    QCOMPARE(field("Pages"), QString("1"));
    // The size line starts with the width in points. 210 mm is about 595.28 points.
    QVERIFY2(field("Page size").startsWith("595.2"), qPrintable(field("Page size")));
}

// Bookmarks with accented titles, each opening its own sheet, and shown
// when the document opens.
void TestReportPdf::outlineOpensItsSheets()
{
    Report report = list(200);
    report.info.outline = {{"Capitolo primo", 0}, {"Perché si stampa", 2}, {"Oltre la fine", 99}};
    const QString path = pdfOf(report, "outline.pdf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    QVERIFY(raw.contains("/PageMode /UseOutlines"));
    // Titles as UTF-16 text strings, each pointing at the page object of its sheet.
    const auto hexTitle = [](const QString &title) {
        // PDF text strings written in hex begin with the FEFF byte-order mark and hold four
        // uppercase hex digits per UTF-16 unit, so é becomes 00E9.
        QByteArray hex = "/Title <FEFF";
        for (const QChar c : title)
            hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
        return hex + ">";
    };
    // Takes the first /Kids array in the file and splits it into tokens. Each page reference is
    // the three tokens "N 0 R", so the object number of sheet n is token 3n.
    const QList<QByteArray> kids =
        QRegularExpression("/Kids \\[([^\\]]*)\\]").match(QString::fromLatin1(raw)).captured(1).toLatin1()
            .simplified().split(' ');
    // For example, sheet 2 reads token 6 and expects "<that number> 0 R /Fit" as the destination
    // array.
    const auto pageObject = [&](int sheet) { return kids.value(sheet * 3) + " 0 R /Fit"; };
    const auto destinationOf = [&](const QString &title) {
        const qsizetype entry = raw.indexOf(hexTitle(title));
        if (entry < 0)
            return QByteArray();
        // Looks for /Dest only in the 200 bytes after the title. It then finds that object's body
        // in the whole file and returns the text inside its brackets.
        const QByteArray dest = QRegularExpression("/Dest (\\d+) 0 R")
                                    .match(QString::fromLatin1(raw.mid(entry, 200))).captured(1).toLatin1();
        return QRegularExpression("\n" + dest + " 0 obj\n\\[ ([^\\]]*) \\]")
            .match(QString::fromLatin1(raw))
            .captured(1)
            .toLatin1();
    };
    QCOMPARE(destinationOf("Capitolo primo"), pageObject(0));
    QCOMPARE(destinationOf("Perché si stampa"), pageObject(2));
    QVERIFY(!raw.contains(hexTitle("Oltre la fine")));
}

void TestReportPdf::longMemoSplitsWithoutLosingLines()
{
    Report report = list(200);
    // A first Prepare of other content must leave no trace.
    QVERIFY(report.Prepare());
    report.Find("txtRiepilogo").AddLine("Riga 201 (extra)");
    // The extra line is cleared before the 200 are added, so exactly 200 "Riga" words are
    // expected.
    report.Find("txtRiepilogo").ClearLines();
    for (int i = 1; i <= 200; ++i)
        report.Find("txtRiepilogo").AddLine(QString("Riga %1 fine").arg(i, 3, 10, QLatin1Char('0')));
    const QString path = pdfOf(report, "list.pdf");
    const std::vector<Word> all = words(path);

    // Takes the text after "Pages:" up to the end of that line of pdfinfo output.
    const int pages = run("pdfinfo", {path}).section("Pages:", 1).section('\n', 0, 0).trimmed().toInt();
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));

    // A 210 mm page height less a 10 mm margin, at 96 units an inch: 793.7 - 37.8 = 755.9 units.
    const double pageBottom = pt(210 * 96 / 25.4 - 10 * 96 / 25.4);
    std::vector<int> seen;
    const Word *lastLine = nullptr;
    // Each "Riga" word is followed by its number and the word "fine". This checks that no line was
    // split across sheets or lost.
    for (size_t i = 0; i + 1 < all.size(); ++i) {
        if (all[i].text != "Riga")
            continue;
        seen.push_back(all[i + 1].text.toInt());
        lastLine = &all[i];
        QVERIFY2(all[i].yMax <= pageBottom + 0.5, "a line runs into the bottom margin");
        QCOMPARE(all[i + 2].text, QString("fine"));
    }
    QCOMPARE(int(seen.size()), 200);
    for (int i = 0; i < 200; ++i)
        QCOMPARE(seen[i], i + 1);
    // A last line on a sheet after the first shows the memo was split over sheets.
    QVERIFY(lastLine->page > 0);

    const Word *title = find(all, "Riepilogo");
    QVERIFY(title);
    QCOMPARE(title->page, 0);
    // The title appears only once, so continuation sheets do not repeat it.
    QVERIFY(std::count_if(all.begin(), all.end(), [](const Word &w) { return w.text == "Riepilogo"; }) == 1);

    const Word *date = find(all, "05/03/2024");
    const Word *time = find(all, "14:07:09");
    QVERIFY(date && time);
    QVERIFY(std::count_if(all.begin(), all.end(), [](const Word &w) { return w.text == "eseguita"; }) == 1);
    // The printed date must come after the last memo line, either on a later sheet or lower on the
    // same one.
    QVERIFY(date->page > lastLine->page || (date->page == lastLine->page && date->yMin > lastLine->yMax));
    // Sheets count from 0, so pages - 1 is the last sheet.
    QCOMPARE(date->page, pages - 1);
}

void TestReportPdf::compressedOnlyWhenAsked_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("deflated");
    // Only an explicit "compress": true turns compression on. A missing entry, a missing key, or
    // false all leave it off.
    QTest::newRow("no document entry") << QByteArray() << false;
    QTest::newRow("nothing asked") << QByteArray(R"("document": {"title": "Prova"},)") << false;
    QTest::newRow("asked not to") << QByteArray(R"("document": {"compress": false},)") << false;
    QTest::newRow("asked to") << QByteArray(R"("document": {"compress": true},)") << true;
}

void TestReportPdf::compressedOnlyWhenAsked()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, deflated);
    // A minimal layout with one text object. Each row's snippet ends with a comma so it fits
    // before "pages".
    const QByteArray json = R"({"name": "repProva", )" + document + R"( "pages": [{"name": "Page1",
        "paper": [210, 297], "margins": 10, "objects": [{"name": "txtProva", "kind": "text",
        "rect": [0, 0, 300, 20], "font": "Arial 9", "text": "Prova di compressione"}]}]})";
    QString error;
    std::optional<Report> report = Report::FromJson(json, &error);
    QVERIFY2(report, qPrintable(error));
    QFile file(pdfOf(*report, "compression.pdf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.contains("/FlateDecode"), deflated);
    // Uncompressed content streams hold the text as plain bytes, so finding the phrase shows
    // nothing was deflated.
    QCOMPARE(bytes.contains("Prova di compressione"), !deflated);
}

void TestReportPdf::receiptLayoutCarriesItsDocumentInformation()
{
    QString error;
    // Loads the layout the application prints receipts with, rather than a fixture.
    std::optional<Report> report = LoadReceiptLayout(&error);
    QVERIFY2(report, qPrintable(error));
    Report::DocumentInfo expected;
    expected.title = "Ricevuta";
    expected.subject = "Ricevuta di pagamento";
    expected.author = "Quorvane Software";
    expected.creator = "Quorvane";
    QCOMPARE(report->info.title, expected.title);
    QCOMPARE(report->info.subject, expected.subject);
    QCOMPARE(report->info.author, expected.author);
    QCOMPARE(report->info.creator, expected.creator);

    const QString path = pdfOf(*report, "receipt-info.pdf");
    const QString info = run("pdfinfo", {path});
    // Each pair holds the pdfinfo field name and the value the loaded layout is expected to carry.
    for (const auto &[field, value] : {std::pair{"Title", expected.title}, std::pair{"Subject", expected.subject},
                                       std::pair{"Author", expected.author}, std::pair{"Creator", expected.creator}}) {
        const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QLatin1String(field)),
                                      QRegularExpression::MultilineOption);
        QCOMPARE(line.match(info).captured(1).trimmed(), value);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The receipt layout does not ask for compression.
    QVERIFY(!file.readAll().contains("/FlateDecode"));
}

void TestReportPdf::failureKindsForTheWindows()
{
    // Each failure comes with a kind a window can word in Italian.
    Report report = receipt();
    Report::Diagnostic diagnostic;
    // Exporting before Prepare fails and reports NotPrepared.
    QVERIFY(!report.ExportPdf(m_dir.filePath("unprepared.pdf"), &diagnostic));
    QCOMPARE(diagnostic.failure, Report::Failure::NotPrepared);
    QVERIFY(report.Prepare(&diagnostic));
    // A successful Prepare sets the failure back to None after the earlier one.
    QCOMPARE(diagnostic.failure, Report::Failure::None);
    const QString blocked = m_dir.filePath("blocked.pdf");
    // mkpath creates a non-empty directory under the file name, so the export cannot replace it
    // with a file.
    QVERIFY(QDir().mkpath(blocked + "/inside"));
    QVERIFY(!report.ExportPdf(blocked, &diagnostic));
    QCOMPARE(diagnostic.failure, Report::Failure::CannotWrite);
    QCOMPARE(diagnostic.file, blocked);
    // The message opens with the Italian sentence naming the file, and may add more text after it.
    QVERIFY2(diagnostic.message().startsWith(QStringLiteral("Impossibile scrivere il file \"%1\".").arg(blocked)),
             qPrintable(diagnostic.message()));
    // A resource path with nothing behind it makes Load fail as LayoutUnreadable.
    QVERIFY(!Report::Load(":/layouts/missing.json", &diagnostic));
    QCOMPARE(diagnostic.failure, Report::Failure::LayoutUnreadable);
    QCOMPARE(diagnostic.message(), QStringLiteral("Impossibile leggere il modello di stampa."));
}

void TestReportPdf::textsAreLiteralAndFoundInTheRawFile()
{
    Report report = receipt();
    // Square and angle brackets, a currency sign, an accent, parentheses and a backslash must come
    // back as written. None of them may be treated as placeholders or markup, and parentheses and
    // backslash must be escaped inside PDF literal strings.
    report.Find("txtRicevente01").SetText("Città [DATE] <b>€ 10</b>");
    report.Find("txtPagatore01").SetText("Conto (saldo) \\ [TIME]");
    const QString path = pdfOf(report, "literal.pdf");

    const QString text = run("pdftotext", {path, "-"});
    QVERIFY2(text.contains("Città [DATE] <b>€ 10</b>"), qPrintable(text));
    QVERIFY(text.contains("Conto (saldo) \\ [TIME]"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    // Fixed receipt text is found in the raw bytes, so the receipt's content is not compressed.
    QVERIFY(raw.contains("Ricevuta n."));
    QVERIFY(raw.contains("Conto "));
    QVERIFY(!raw.contains("/Encrypt"));
    // The receipt sets no outline, so the file has no /Outlines.
    QVERIFY(!raw.contains("/Outlines"));
}

void TestReportPdf::failedWriteKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a folder stands under the name") << "folder";
    QTest::newRow("the folder does not exist") << "missing";
    QTest::newRow("the disk refuses the bytes") << "full";
}

void TestReportPdf::failedWriteKeepsTheEarlierFile()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    QString target = dir.filePath("Pagatore.pdf");
    // "folder" puts a directory at the target name, "missing" points into an absent folder, and
    // "full" writes an earlier file there first.
    if (how == "folder")
        QVERIFY(QDir().mkdir(target));
    else if (how == "missing")
        target = dir.filePath("nowhere/Pagatore.pdf");
    else {
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        // These bytes must still be there after the failed export in the "full" case.
        earlier.write("earlier");
    }

    Report report = receipt();
    QVERIFY(report.Prepare());
    QString error;
    bool written;
    if (how == "full") {
        // A file size limit fails the write even for root, like a full disk.
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        // Writing past RLIMIT_FSIZE sends SIGXFSZ, which ends the process by default. Ignoring the
        // signal makes the write fail with an error instead.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = old;
        // 1024 bytes is smaller than the receipt PDF, so the write has to fail partway through.
        tiny.rlim_cur = 1024;
        setrlimit(RLIMIT_FSIZE, &tiny);
        written = report.ExportPdf(target, &error);
        // The old limit and handler come back before any check, so a failed check does not leave
        // the limit in force.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    } else {
        written = report.ExportPdf(target, &error);
    }
    QVERIFY(!written);
    QVERIFY2(error.contains("Pagatore.pdf"), qPrintable(error));

    if (how == "folder")
        QVERIFY(QFileInfo(target).isDir());
    if (how == "full") {
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        // Only the earlier file is left, so no temporary file remains beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Pagatore.pdf"});
    }
}

// Expands to the test main for TestReportPdf. The slots defined below still belong to the class
// and still run.
QTEST_MAIN(TestReportPdf)
// Annulla during a long export: nothing is written, the earlier file stays
// as it was, no temporary file is left, and there is nothing to tell.
void TestReportPdf::stoppedWriteLeavesTheEarlierFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("Elenco.pdf");
    Report report = list(3000);
    QVERIFY(report.Prepare());
    // More than 40 sheets, so a stop after 40 happens before the export would finish.
    QVERIFY(report.sheetCount() > 40);
    {
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    int told = 0;
    int total = 0;
    Report::Diagnostic diagnostic;
    // The callback receives the sheets done and the total. It returns false once done reaches 40,
    // which stops the export.
    const bool written = report.ExportPdf(target, &diagnostic, [&](int done, int of) {
        told = done;
        total = of;
        return done < 40;
    });
    QVERIFY(!written);
    // The last report was 40, which shows the export stopped on the first false.
    QCOMPARE(told, 40);
    QCOMPARE(total, report.sheetCount());
    // A stop asked for by the callback is not a failure, so the diagnostic stays None.
    QCOMPARE(diagnostic.failure, Report::Failure::None);
    QFile earlier(target);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Elenco.pdf"});

    // Let through, every sheet arrives, told in order.
    int last = 0;
    bool inOrder = true;
    // The comma operator updates inOrder and returns true. Done must run 1, 2, 3 and so on with no
    // gaps or repeats.
    QVERIFY(report.ExportPdf(target, &diagnostic, [&](int done, int) { return inOrder = inOrder && done == ++last, true; }));
    QVERIFY(inOrder);
    QCOMPARE(last, report.sheetCount());
    // The finished file has one page per sheet.
    QCOMPARE(run("pdfinfo", {target}).section("Pages:", 1).section('\n', 0, 0).trimmed().toInt(), last);
}

void TestReportPdf::embeddedFontsDrawEveryLetter_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("fewer");
    // An accented letter is made of its base letter and its accent.
    QTest::newRow("accented vowels") << "àèìòù" << "aeiou";
    QTest::newRow("capitals with accents") << "ÀÈÉÌÒÙ" << "AEEIOU";
    QTest::newRow("euro") << "€€€" << "";
    QTest::newRow("quotes and dash") << "“”–" << "";
}

// The fonts go into the file cut down to the glyphs the document uses;
// drawn by another reader, every letter still has its ink.
void TestReportPdf::embeddedFontsDrawEveryLetter()
{
    if (!haveTool("pdftoppm") || !haveTool("pdffonts"))
        QSKIP("poppler-utils (pdftoppm, pdffonts) are not installed");
    QFETCH(QString, letters);
    QFETCH(QString, fewer);
    // Puts the text in txtNumRic, checks every font line that pdffonts lists, renders page 1, and
    // returns its total darkness.
    const auto ink = [&](const QString &text, const QString &name) {
        Report report = receipt();
        report.Find("txtNumRic").SetText(text);
        const QString pdf = pdfOf(report, name + ".pdf");
        const QString fonts = run("pdffonts", {pdf});
        // mid(2) skips pdffonts' header line and its line of dashes.
        for (const QString &line : fonts.split('\n').mid(2)) {
            if (!line.trimmed().isEmpty())
                QTest::qVerify(line.contains(QRegularExpression("TrueType\\s+WinAnsi\\s+yes\\s+yes\\s+yes")),
                               "embedded subset", qPrintable(line), __FILE__, __LINE__);
        }
        // Grey at 100 dpi, page 1 only. pdftoppm names the output <name>-1.pgm.
        run("pdftoppm", {"-gray", "-r", "100", "-f", "1", "-l", "1", pdf, m_dir.filePath(name)});
        const QImage page(m_dir.filePath(name + "-1.pgm"));
        qint64 dark = 0;
        for (int y = 0; y < page.height(); ++y) {
            const uchar *row = page.constScanLine(y);
            for (int x = 0; x < page.width(); ++x)
                dark += 255 - row[x];
        }
        return dark;
    };
    const qint64 with = ink(letters, "with");
    const qint64 without = ink(fewer, "without");
    QVERIFY2(with > without, qPrintable(QString("%1 against %2").arg(with).arg(without)));
}

// Readers that search, copy or read a PDF aloud take the characters from
// each font's map of its codes: every character the code page holds comes
// back as it was written, in every font of the receipt.
void TestReportPdf::everyCharacterReadsBackThroughItsFont()
{
    if (!haveTool("pdffonts"))
        QSKIP("poppler-utils (pdffonts) are not installed");
    QString all;
    // Goes through codes 0x21 to 0xFF of the code page, leaving out controls and the two codes the
    // condition excludes by number.
    for (int code = 0x21; code < 0x100; ++code) {
        const char byte = char(code);
        const QString character = Windows1252::decode(&byte, 1);
        // Spaces of their own are not words a reader gives back.
        if (character.front().category() != QChar::Other_Control && code != 0xA0 && code != 0xAD)
            all += character;
    }
    // In pieces a field holds whole, in a field of each of two fonts.
    for (qsizetype at = 0; at < all.size(); at += 30) {
        const QString piece = all.mid(at, 30);
        Report report = receipt();
        report.Find("txtRicevente01").SetText(piece);
        report.Find("txtPagatore01").SetText(piece);
        const QString pdf = pdfOf(report, "everyCharacter.pdf");
        const QString fonts = run("pdffonts", {pdf});
        for (const QString &line : fonts.split('\n').mid(2)) {
            if (!line.trimmed().isEmpty())
                QTest::qVerify(line.contains(QRegularExpression("\\syes\\s+yes\\s+yes\\s+\\d+\\s+0$")),
                               "a map to Unicode", qPrintable(line), __FILE__, __LINE__);
        }
        const QString text = run("pdftotext", {"-raw", pdf, "-"});
        QVERIFY2(text.count(piece) == 2, qPrintable(piece + " in\n" + text));
    }
}

// Texts in a row share what they can of the drawing state; whatever comes
// between them (a filled box, a clipped text, a picture) must not leave its
// colour or its font on the next one.
void TestReportPdf::eachTextKeepsItsColourAndFont()
{
    if (!haveTool("pdftoppm"))
        QSKIP("poppler-utils (pdftoppm) are not installed");
    // fileFor returns an empty path when it has no file for the family, which the next check rules
    // out.
    const QString sans = ReportFonts::fileFor({QStringLiteral("Arial"), 18});
    const QString mono = ReportFonts::fileFor({QStringLiteral("Courier New"), 18});
    QVERIFY(!sans.isEmpty() && !mono.isEmpty());
    const QColor black(Qt::black), red(Qt::red), blue(Qt::blue), green(0, 160, 0);
    struct Shown
    {
        QString text;
        bool isMono;
        QColor colour;
        QPointF baseline;
        bool clipped;
    };
    // Three columns. Each text follows the item noted beside it, so state left by that item would
    // show in its colour or font.
    const std::vector<Shown> texts = {
        {"AAAA", false, black, {10, 70}, false},  // after a red box
        {"BBBB", false, blue, {10, 110}, false},
        {"CCCC", true, red, {150, 70}, true},     // inside a clip of its own
        {"iiiiii", true, black, {150, 110}, false}, // the clip's font and colour are gone
        {"EEEE", false, blue, {300, 70}, false},  // after a green box
        {"FFFF", false, blue, {300, 110}, false},
        {"GGGG", false, black, {300, 150}, false},
    };
    PreparedPage sheet;
    sheet.size = QSizeF(460, 200);
    // The red box comes first, so a red fill left over would colour AAAA.
    sheet.items.push_back(PreparedBox{{10, 10, 100, 20}, red, {}});
    for (const Shown &shown : texts) {
        if (shown.text == QLatin1String("EEEE"))
            sheet.items.push_back(PreparedBox{{300, 10, 100, 20}, green, {}});
        PreparedText text;
        text.text = shown.text;
        text.fontFile = shown.isMono ? mono : sans;
        text.pixelSize = 24;
        text.colour = shown.colour;
        text.baseline = shown.baseline;
        // The clip starts 30 above the baseline and is 140 x 40. Only CCCC has clipped set.
        text.clip = QRectF(shown.baseline - QPointF(0, 30), QSizeF(140, 40));
        text.clipped = shown.clipped;
        sheet.items.push_back(text);
    }
    const QString pdf = m_dir.filePath("state.pdf");
    // Uses the writer directly, with no Report. The calls run in the order Begin, AddSheet,
    // Finish, and && stops at the first one that fails.
    PdfWriter writer(Report::DocumentInfo{});
    QVERIFY(writer.Begin(pdf) && writer.AddSheet(sheet) && writer.Finish());

    // At 96 dots an inch a dot is a layout unit.
    run("pdftoppm", {"-r", "96", "-f", "1", "-l", "1", pdf, m_dir.filePath("state")});
    const QImage page = QImage(m_dir.filePath("state-1.ppm")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!page.isNull());
    const std::vector<Word> all = words(pdf);
    for (const Shown &shown : texts) {
        // The strongest ink of the text's own box.
        QColor ink = Qt::white;
        // Scans 20 rows above the baseline and 100 pixels across, keeping the least light pixel as
        // the text's ink.
        for (int y = int(shown.baseline.y()) - 20; y < int(shown.baseline.y()); ++y) {
            for (int x = int(shown.baseline.x()); x < int(shown.baseline.x()) + 100; ++x) {
                const QColor dot = page.pixelColor(x, y);
                if (dot.lightness() < ink.lightness())
                    ink = dot;
            }
        }
        const auto near = [](const QColor &a, const QColor &b) {
            // Each channel must lie within 60 of the expected colour, which allows for
            // antialiasing.
            return qAbs(a.red() - b.red()) < 60 && qAbs(a.green() - b.green()) < 60 && qAbs(a.blue() - b.blue()) < 60;
        };
        QVERIFY2(near(ink, shown.colour), qPrintable(shown.text + ": " + ink.name()));
        const Word *word = find(all, shown.text);
        QVERIFY2(word, qPrintable(shown.text));
        // Liberation Mono's "i" is as wide as any of its letters, Sans's is narrow.
        const double perLetter = (word->xMax - word->xMin) / shown.text.size() / pt(24);
        if (shown.text.startsWith('i'))
            QVERIFY2(perLetter > 0.55, qPrintable(QString::number(perLetter)));
    }
}

#include "tst_ReportPdf.moc"
