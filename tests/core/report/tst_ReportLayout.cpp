/*
 * Tests the report engine: loading layouts from JSON, refusing malformed layouts with a message
 * that names the fault, reporting unknown names through a replaceable failure handler, and laying
 * out sheets. Layouts come either from ReportFixtures, where receipt() is a fixed document and
 * list(n) is a list with n lines, or from JSON written inline. Prepare lays out the whole report
 * into preparedPages. EachSheet hands those sheets out one by one, and HoldSheets keeps them for a
 * preview; both stop once their callback returns false. Sheets are checked by reading back their
 * PreparedText items for wording, width, position and page numbers.
 */
#include "core/report/ReportFonts.h"
#include "support/report/ReportFixtures.h"

#include <QTest>

using namespace ReportFixtures;

class TestReportLayout : public QObject
{
    Q_OBJECT

private slots:
    void loadsTheLayoutsAsWritten();
    void malformedLayoutsAreRefused_data();
    void malformedLayoutsAreRefused();
    void unknownNameIsAProgrammingError();
    void orientationSwapsThePaper();
    void prepareStartsAfresh();
    void sheetsAreMadeFromWhatWasPrepared();
    void longListEndsWithoutBlankSheets();
    void wordWrapBreaksBetweenWords();
    void pageFooterNumbersEverySheetOfTheDocument();
};

void TestReportLayout::loadsTheLayoutsAsWritten()
{
    Report report = receipt();
    QCOMPARE(report.name, QString("repDocumento"));
    // Find returns a reference into the layout, so setters called on it change the report itself.
    const ReportObject &number = report.Find("txtNumRic");
    QCOMPARE(number.kind, ReportObject::Kind::Text);
    QCOMPARE(number.rect, QRectF(457.32, 62.74, 279.69, 30.24));
    QCOMPARE(number.font.family, QString("Arial"));
    QCOMPARE(number.font.points, 16.0);
    QVERIFY(number.font.bold && !number.font.italic);
    QCOMPARE(number.text(), QString("Ricevuta n."));
    QCOMPARE(report.Find("shpNumFatt").fill, QColor(240, 248, 255));
    QCOMPARE(report.Find("txtImporto").alignment, Qt::AlignRight | Qt::AlignVCenter);
    // The picture is loaded at its own pixel size of 4 by 2.
    QCOMPARE(report.Find("Picture2").picture.size(), QSize(4, 2));

    Report list = ReportFixtures::list(3);
    // The list page is A4 turned to landscape, 297 by 210 millimetres.
    QCOMPARE(list.FindPage("Page").paperMm(), QSizeF(297, 210));
    // The band height grows with the line count: for list(3) it is 3 × 12.822 + 10 = 48.466.
    QCOMPARE(list.FindBand("MasterData").height, 3 * 12.822 + 10);
    QCOMPARE(list.Find("txtTitolo").fill, QColor(0x70, 0x80, 0x90));
    // list(3) puts three lines in the summary memo.
    QCOMPARE(list.Find("txtRiepilogo").lines.size(), 3);
}

void TestReportLayout::malformedLayoutsAreRefused_data()
{
    QTest::addColumn<QByteArray>("pages");
    QTest::addColumn<QString>("message");
    // The page fields shared by the rows, spliced in between "[{" and each row's own keys.
    const QByteArray page = R"("name": "P", "paper": [210, 297])";
    // An empty pages value tells the test slot to load a file that does not exist; the message
    // must name that file.
    QTest::newRow("no such file") << QByteArray() << "absent.json";
    QTest::newRow("not JSON") << QByteArray("[{") << "not valid JSON";
    QTest::newRow("no pages") << QByteArray("[]") << "at least one page";
    QTest::newRow("unknown key")
        << "[{" + page + R"(, "objects": [{"name": "a", "kind": "line", "rect": [0,0,1,0], "colour": "red"}]}])"
        << R"(object "a": unknown key "colour")";
    QTest::newRow("unknown font")
        << "[{" + page + R"(, "objects": [{"name": "a", "kind": "text", "rect": [0,0,9,9], "font": "Arail 9"}]}])"
        << R"(unknown font "Arail")";
    QTest::newRow("font without size")
        << "[{" + page + R"(, "objects": [{"name": "a", "kind": "text", "rect": [0,0,9,9], "font": "Arial bold"}]}])"
        << "needs a size";
    QTest::newRow("bad colour")
        << "[{" + page + R"(, "objects": [{"name": "a", "kind": "rectangle", "rect": [0,0,9,9], "fill": "Azzurro"}]}])"
        << R"("Azzurro" is not a colour)";
    QTest::newRow("bad alignment")
        << "[{" + page + R"(, "objects": [{"name": "a", "kind": "text", "rect": [0,0,9,9], "font": "Arial 9", "align": "middle"}]}])"
        << R"(unknown alignment "middle")";
    QTest::newRow("twice the same name")
        << "[{" + page + R"(, "objects": [{"name": "a", "kind": "line", "rect": [0,0,1,0]}, {"name": "a", "kind": "line", "rect": [0,0,1,0]}]}])"
        << R"(the name "a" is used twice)";
    // A line's rect must have a width or a height of 0, so a 5 by 5 line is refused.
    QTest::newRow("slanted line")
        << "[{" + page + R"(, "objects": [{"name": "a", "kind": "line", "rect": [0,0,5,5]}]}])"
        << "width or a height of 0";
    QTest::newRow("short rect")
        << "[{" + page + R"(, "objects": [{"name": "a", "kind": "line", "rect": [0,0,5]}]}])"
        << "must be 4 numbers";
    QTest::newRow("negative size")
        << "[{" + page + R"(, "objects": [{"name": "a", "kind": "rectangle", "rect": [0,0,-5,3]}]}])"
        << "0 or more";
    QTest::newRow("missing picture")
        << "[{" + page + R"(, "objects": [{"name": "a", "kind": "picture", "rect": [0,0,5,5], "image": ":/none.png"}]}])"
        << "cannot read the image :/none.png";
    // Bands must come in a set order, and a footer before a title is refused.
    QTest::newRow("bands out of order")
        << "[{" + page + R"(, "bands": [{"name": "F", "kind": "footer", "height": 5}, {"name": "T", "kind": "title", "height": 5}]}])"
        << "in this order";
    // Margins of 105 taken from both sides of paper 210 wide leave no width at all.
    QTest::newRow("margins eat the paper")
        << QByteArray(R"([{"name": "P", "paper": [210, 297], "margins": 105}])") << "leave no room";
    QTest::newRow("unknown orientation")
        << "[{" + page + R"(, "orientation": "sideways"}])" << R"(orientation "sideways")";
}

void TestReportLayout::malformedLayoutsAreRefused()
{
    QFETCH(QByteArray, pages);
    QFETCH(QString, message);
    // Every row except "[{" becomes the value of "pages" inside a report object, so each fragment
    // of the pages array is tested alone. "[{" is left bare so the text stays invalid JSON.
    const QByteArray json = pages == "[{" ? pages : R"({"name": "rep", "pages": )" + pages + "}";
    QString error;
    // A resource path that does not exist exercises Load; every other row is parsed by FromJson.
    // Both calls must fail and fill error.
    if (pages.isEmpty())
        QVERIFY(!Report::Load(":/layouts/absent.json", &error));
    else
        QVERIFY(!Report::FromJson(json, &error));
    // Only part of the message is required, so wording around it may change.
    QVERIFY2(error.contains(message), qPrintable(error));
}

void TestReportLayout::unknownNameIsAProgrammingError()
{
    QStringList failures;
    // The handler collects each failure message. It is reset to empty afterwards so later tests
    // get the default reporting again.
    Report::setFailureHandler([&](const QString &message) { failures << message; });
    Report report = receipt();
    // Each bad lookup reports once, in call order: a near miss for txtNumRic, a band the receipt
    // layout lacks, and a page name it lacks.
    report.Find("txtNumRicevuta").SetText("lost");
    report.FindBand("MasterData").SetHeight(5);
    report.FindPage("Page2");
    Report::setFailureHandler({});
    QCOMPARE(failures,
             QStringList({R"(Layout "repDocumento" has no object named "txtNumRicevuta")",
                          R"(Layout "repDocumento" has no band named "MasterData")",
                          R"(Layout "repDocumento" has no page named "Page2")"}));
    // The stand-in absorbed the call; the layout is untouched.
    QCOMPARE(report.Find("txtNumRic").text(), QString("Ricevuta n."));

#ifdef QT_NO_DEBUG
    // Without a handler of its own the program logs it loudly.
    QTest::ignoreMessage(QtCriticalMsg, R"(Layout "repDocumento" has no object named "nope")");
    // With no handler in a release build, the failure is logged as a critical message.
    // ignoreMessage expects it, so the log does not fail the test.
    report.Find("nope");
#endif
}

void TestReportLayout::orientationSwapsThePaper()
{
    Report report = receipt();
    // SetOrientation acts through this reference, so each Prepare below sees the change.
    ReportPage &page = report.FindPage("Page1");
    page.SetOrientation(QPageLayout::Landscape);
    QVERIFY(report.Prepare());
    // Sheet sizes are in pixels at 96 per inch: 297 mm × 96 / 25.4 ≈ 1122.5 rounds to 1123, and
    // 210 mm to 794.
    QCOMPARE(report.preparedPages().front().size.toSize(), QSize(1123, 794));
    page.SetOrientation(QPageLayout::Portrait);
    QVERIFY(report.Prepare());
    QCOMPARE(report.preparedPages().front().size.toSize(), QSize(794, 1123));
}

void TestReportLayout::prepareStartsAfresh()
{
    Report report = list(200);
    QVERIFY(report.Prepare());
    const size_t pages = report.preparedPages().size();
    QVERIFY(pages > 1);
    // Preparing again gives the same count, so the pages are rebuilt rather than added to.
    QVERIFY(report.Prepare());
    QCOMPARE(report.preparedPages().size(), pages);

    ReportObject &memo = report.Find("txtRiepilogo");
    memo.ClearLines();
    memo.AddLine("sola");
    memo.SetHeight(12.822);
    // With one line of 12.822 in a band of 12.822 + 10, the whole list fits on one sheet once it
    // is prepared again.
    report.FindBand("MasterData").SetHeight(22.822);
    QVERIFY(report.Prepare());
    QCOMPARE(report.preparedPages().size(), size_t(1));
}

void TestReportLayout::wordWrapBreaksBetweenWords()
{
    // A box 120 wide holds ten short words, then, after a newline, one 30-letter word too long to
    // fit on one line.
    const QByteArray json = R"({"name": "rep", "pages": [{"name": "P", "paper": [210, 297], "objects": [
        {"name": "txtNota", "kind": "text", "rect": [0, 0, 120, 200], "font": "Arial 9", "wrap": true,
         "text": "uno due tre quattro cinque sei sette otto nove dieci\nUNDICIDODICITREDICIQUATTORDICI"}]}]})";
    QString error;
    std::optional<Report> report = Report::FromJson(json, &error);
    QVERIFY2(report, qPrintable(error));
    QVERIFY(report->Prepare());
    QStringList lines;
    for (const PreparedItem &item : report->preparedPages().front().items) {
        if (const auto *text = std::get_if<PreparedText>(&item)) {
            lines << text->text;
            const QRawFont font = ReportFonts::rawFont(text->fontFile, text->pixelSize);
            // Each laid-out line must fit the box, measured with the same font file and pixel size
            // it is drawn with.
            QVERIFY2(ReportFonts::textWidth(font, text->text) <= 120, qPrintable(text->text));
        }
    }
    QVERIFY2(lines.size() >= 4, qPrintable(lines.join('|')));
    // Every word whole and in order, the long one broken only where it must be.
    QCOMPARE(lines.join(' ').section(' ', 0, 9), QString("uno due tre quattro cinque sei sette otto nove dieci"));
    // With every blank removed, the last 30 characters are the long word, so breaking it lost no
    // letters.
    QCOMPARE(lines.join("").remove(' ').right(30), QString("UNDICIDODICITREDICIQUATTORDICI"));
}

// Two layout pages, the second long enough for several sheets: the page
// footer stands at the foot of each of its sheets and counts the sheets of
// the whole document, and the body never runs into it.
// The outputs make the sheets again when they need them: what they make is
// what Prepare laid out, whatever changed since, one sheet at a time, and
// it stops when asked.
void TestReportLayout::sheetsAreMadeFromWhatWasPrepared()
{
    Report report = list(400);
    QVERIFY(report.Prepare());
    const int count = report.sheetCount();
    QVERIFY(count > 3);
    // These edits come after Prepare, and the sheets made below must not show them.
    report.Find("txtRiepilogo").ClearLines();
    report.Find("txtRiepilogo").AddLine("cambiata dopo");
    report.Find("txtTitolo").SetText("Altro titolo");

    const auto texts = [](const PreparedPage &sheet) {
        QStringList out;
        for (const PreparedItem &item : sheet.items) {
            if (const auto *text = std::get_if<PreparedText>(&item))
                out << text->text;
        }
        return out;
    };
    std::vector<QStringList> made;
    // The comma operator stores the sheet's texts and then returns true, so every sheet is made.
    QVERIFY(report.EachSheet([&](PreparedPage &&sheet) { return made.push_back(texts(sheet)), true; }));
    QCOMPARE(int(made.size()), count);
    const std::vector<PreparedPage> &held = report.preparedPages();
    QCOMPARE(int(held.size()), count);
    // Each sheet handed out matches the held prepared page with the same index, text for text.
    for (int i = 0; i < count; ++i)
        QCOMPARE(made[size_t(i)], texts(held[size_t(i)]));
    QVERIFY(made.front().contains("Riepilogo"));
    QVERIFY(made.front().contains("Riga 001  ROSSI MARIO  VIA ROMA 1  <nota> [x]"));
    QVERIFY(!made.back().join('|').contains("cambiata dopo"));
    QCOMPARE(report.sheetSize(count - 1), held.back().size);

    int seen = 0;
    QString error = "untouched";
    // Returning false on the second sheet stops EachSheet, which returns false. Stopping on
    // request is not an error, so error keeps its value.
    QVERIFY(!report.EachSheet([&](PreparedPage &&) { return ++seen < 2; }, &error));
    QCOMPARE(seen, 2);
    QCOMPARE(error, QString("untouched"));

    // Held for a preview: given up, nothing stays; let through, all of them.
    Report again = list(400);
    QVERIFY(again.Prepare());
    // The callback gets the sheets done so far and the total. It refuses once done reaches 2, so
    // HoldSheets gives up and returns false.
    QVERIFY(!again.HoldSheets([](int done, int) { return done < 2; }));
    int told = 0;
    // The comma records done, and the sheets are let through while the total matches Prepare's
    // count. The last call reports done equal to count.
    QVERIFY(again.HoldSheets([&](int done, int total) { return told = done, total == count; }));
    QCOMPARE(told, count);
    QCOMPARE(int(again.preparedPages().size()), count);
}

// The list windows size the box at 12.822 units a line, more than a line of
// Courier New 8 takes: the spare space at the end of the band must not print
// as sheets of nothing (some 200 of them after 200,000 lines).
void TestReportLayout::longListEndsWithoutBlankSheets()
{
    Report report = list(10000);
    QVERIFY(report.Prepare());
    int lines = 0;
    int sheet = 0;
    int lastLineSheet = 0;
    int footerSheet = 0;
    // The callback returns false on a sheet with no text, which makes EachSheet, and so the
    // QVERIFY, fail.
    QVERIFY(report.EachSheet([&](PreparedPage &&page) {
        ++sheet;
        int texts = 0;
        for (const PreparedItem &item : page.items) {
            if (const auto *text = std::get_if<PreparedText>(&item)) {
                ++texts;
                // The bool adds 1 for each list line found.
                lines += text->text.startsWith("Riga ");
                if (text->text.startsWith("Riga 10000"))
                    lastLineSheet = sheet;
                if (text->text.startsWith("Stampa eseguita"))
                    footerSheet = sheet;
            }
        }
        if (texts == 0)
            qWarning("sheet %d of %d is blank", sheet, report.sheetCount());
        return texts > 0;
    }));
    QCOMPARE(lines, 10000);
    // The footer follows the last line, on the last sheet.
    QCOMPARE(footerSheet, report.sheetCount());
    // The last list line sits on the last sheet or on the sheet just before it.
    QVERIFY(footerSheet - lastLineSheet <= 1);
}

void TestReportLayout::pageFooterNumbersEverySheetOfTheDocument()
{
    // Builds the JSON strings "Riga 1" to "Riga 120" separated by ", "; chop(2) removes the final
    // separator.
    QString lines;
    for (int i = 1; i <= 120; ++i)
        lines += QString("\"Riga %1\", ").arg(i);
    lines.chop(2);
    const QByteArray json = QString(R"({"name": "rep", "pages": [
        {"name": "Copertina", "paper": [210, 297], "margins": 10, "objects": [
            {"name": "txtTitolo", "kind": "text", "rect": [0, 0, 300, 30], "font": "Arial 20", "text": "Titolo"}]},
        {"name": "Testo", "paper": [210, 297], "margins": 10, "bands": [
            {"name": "MasterData", "kind": "masterData", "height": 20, "objects": [
                {"name": "txtTesto", "kind": "text", "rect": [0, 0, 600, 20], "font": "Arial 12",
                 "lines": [%1]}]},
            {"name": "PiePagina", "kind": "pageFooter", "height": 30, "objects": [
                {"name": "txtPagina", "kind": "text", "rect": [0, 10, 600, 20], "font": "Arial 9",
                 "align": "centre", "text": "Pagina [PAGE] di [PAGES]"}]}]}]})").arg(lines).toUtf8();
    QString error;
    std::optional<Report> report = Report::FromJson(json, &error);
    QVERIFY2(report, qPrintable(error));
    QVERIFY(report->Prepare());
    const auto &sheets = report->preparedPages();
    QVERIFY2(sheets.size() >= 4, qPrintable(QString::number(sheets.size())));
    // firstSheets gives the index of the first sheet of each layout page: the cover is sheet 0 and
    // the text starts at sheet 1.
    QCOMPARE(report->firstSheets(), (std::vector<int>{0, 1}));
    // The bottom of the area inside the 10 mm margin, in pixels at 96 per inch: 287 × 96 / 25.4 ≈
    // 1084.7.
    const double bottom = (297 - 10) * 96 / 25.4;
    QStringList body;
    for (size_t sheet = 0; sheet < sheets.size(); ++sheet) {
        QStringList footers;
        double lowestBody = 0;
        for (const PreparedItem &item : sheets[sheet].items) {
            const auto *text = std::get_if<PreparedText>(&item);
            if (!text)
                continue;
            if (text->text.startsWith("Pagina")) {
                footers << text->text;
                // Each footer baseline lies within 30 above that bottom, the height of the footer
                // band.
                QVERIFY(text->baseline.y() > bottom - 30 && text->baseline.y() <= bottom);
            } else if (text->text.startsWith("Riga")) {
                body << text->text;
                lowestBody = qMax(lowestBody, text->clip.bottom());
            }
        }
        // The cover page has no footer; every sheet of the text has its own.
        const QStringList expected = sheet == 0 ? QStringList()
                                                : QStringList{QString("Pagina %1 di %2").arg(sheet + 1).arg(sheets.size())};
        QCOMPARE(footers, expected);
        // The body must end above the footer band; 0.01 allows for floating-point rounding.
        QVERIFY(lowestBody <= bottom - 30 + 0.01);
    }
    // All 120 lines appear once across the sheets, ending with the last one.
    QCOMPARE(body.size(), 120);
    QCOMPARE(body.last(), QString("Riga 120"));
}

// QTEST_MAIN sets up a GUI application, which measuring text with QRawFont needs.
QTEST_MAIN(TestReportLayout)
#include "tst_ReportLayout.moc"
