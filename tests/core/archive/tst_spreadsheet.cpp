/*
 * Checks the spreadsheet export, which writes a sheet as one HTML table in the Windows-1252 code
 * page, with a head that names the sheet for the spreadsheet program. The one-call
 * WriteSpreadsheetFile and the streaming SpreadsheetWriter, called in the order Begin, rows,
 * Finish, are compared byte for byte. So are the writer's three ways to add rows: QString rows,
 * encoded cells between StartRow and EndRow, and whole encoded rows. Other tests show that the
 * target keeps its earlier content until Finish, and that failures and abandoned writers leave no
 * temporary file. When soffice is installed, a further test shows that a spreadsheet program reads
 * the cells back as text.
 */
#include "core/archive/Spreadsheet.h"
#include "core/base/WholeFile.h"

#include "core/base/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>

namespace {

// The exact bytes before the header row for the sheet name Riepilogo Ricevute, which sits in the
// x:Name element; the pieces join with no line breaks.
const QByteArray kHead =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
    "xmlns=\"http://www.w3.org/TR/REC-html40\">"
    "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
    "<!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
    "<x:Name>Riepilogo Ricevute</x:Name>"
    "<x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
    "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes>"
    "<x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False</x:ProtectObjects>"
    "<x:ProtectScenarios>False</x:ProtectScenarios></x:WorksheetOptions>"
    "</x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]-->"
    "</head><body><table x:str>";

// Header cells are bold and left aligned, and carry the width given with their title in kHeader.
const QByteArray kHeaderRow =
    "<tr><td style=\"text-align: left; font-weight: bold;\" width=150>Pagatore</td>"
    "<td style=\"text-align: left; font-weight: bold;\" width=60>Importo</td></tr>";

const QList<SpreadsheetColumn> kHeader{{QStringLiteral("Pagatore"), 150}, {QStringLiteral("Importo"), 60}};

// A missing or unreadable file gives an empty array, so a comparison against it fails in the test
// rather than in the helper.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSpreadsheet : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void wholeFile();
    void noRowsGivesTheHeaderOnly();
    void texts_data();
    void texts();
    void everyCharacterAsTheCodePageHasIt();
    void encodedCellsAsTheirDecodedText_data();
    void encodedCellsAsTheirDecodedText();
    void rowsStreamedAcrossManyWrites();
    void unfinishedSheetKeepsThePreviousFile();
    void leftoverOfAnInterruptedExportGoes();
    void failureKeepsThePreviousFile();
    void folderInPlaceOfTheFile();
    void spreadsheetProgramReadsTheCellsBack();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSpreadsheet::init()
{
    // Runs before each test, so every test starts in a fresh empty folder; replacing the pointer
    // removes the previous test's folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSpreadsheet::wholeFile()
{
    const QString path = m_dir->filePath(QStringLiteral("Ricevute.xls"));
    QString error;
    QVERIFY2(WriteSpreadsheetFile(path, QStringLiteral("Riepilogo Ricevute"), kHeader,
                                  {{QStringLiteral("Rossi Mario"), QStringLiteral("120,50")}}, &error),
             qPrintable(error));
    // Data cells are left aligned, not bold, and all carry the same sdnum attribute; 120,50 stays
    // as written, comma included.
    QCOMPARE(fileBytes(path),
             kHead + kHeaderRow
                 + "<tr><td style=\"text-align: left;\" sdnum=\"1040;0;@\">Rossi Mario</td>"
                   "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">120,50</td></tr>"
                   "</table></body></html>");
}

void TestSpreadsheet::noRowsGivesTheHeaderOnly()
{
    const QString path = m_dir->filePath(QStringLiteral("Ricevute.xls"));
    // An earlier, longer export leaves nothing behind.
    QVERIFY(WriteSpreadsheetFile(path, QStringLiteral("Riepilogo Ricevute"), kHeader,
                                 QList<QStringList>(50, {QStringLiteral("a"), QStringLiteral("b")})));
    // Writing no rows over the 50-row file must give exactly head, header row and table end, so
    // the old content is replaced and no tail of it is left over.
    QVERIFY(WriteSpreadsheetFile(path, QStringLiteral("Riepilogo Ricevute"), kHeader, {}));
    QCOMPARE(fileBytes(path), kHead + kHeaderRow + "</table></body></html>");
}

// The same text as sheet name, column title and cell.
void TestSpreadsheet::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("euro sign is byte 128") << QStringLiteral("\u20AC 5") << QByteArray("\x80 5");
    QTest::newRow("accents") << QStringLiteral("Perch\u00E9 cos\u00EC") << QByteArray("Perch\xE9 cos\xEC");
    QTest::newRow("foreign character") << QStringLiteral("\u03A9") << QByteArray("?");
    QTest::newRow("markup") << QStringLiteral("Rossi <Mario> & C.") << QByteArray("Rossi &lt;Mario&gt; &amp; C.");
    // Text that looks like an entity is escaped again, so it reads back as typed.
    QTest::newRow("entity-like text") << QStringLiteral("x&amp;y") << QByteArray("x&amp;amp;y");
    QTest::newRow("quotes stay") << QStringLiteral("\"Da Mario\" l'oste") << QByteArray("\"Da Mario\" l'oste");
    // Each control character becomes one blank, so CR LF gives two blanks.
    QTest::newRow("line breaks become blanks") << QStringLiteral("a\r\nb\tc") << QByteArray("a  b c");
    QTest::newRow("typographic quotes and dash")
        << QStringLiteral("\u2018a\u2019 \u201Cb\u201D \u2013") << QByteArray("\x91" "a\x92 \x93" "b\x94 \x96");
    QTest::newRow("C1 control with a byte") << QStringLiteral("\u0081") << QByteArray("\x81");
    // U+0080 has no byte in the code page's table, unlike U+0081, which keeps its byte.
    QTest::newRow("C1 control without a byte") << QStringLiteral("\u0080") << QByteArray("?");
    // A surrogate pair is one character and gives one ?, not two.
    QTest::newRow("character beyond 16 bits is one ?") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("x") << QByteArray("?x");
}

void TestSpreadsheet::texts()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    const QString path = m_dir->filePath(QStringLiteral("Pagatori.xls"));
    // The same text serves as sheet name, as the title of a column 7 wide and as the single cell,
    // so all three places must escape and encode alike.
    QVERIFY(WriteSpreadsheetFile(path, text, {{text, 7}}, {{text}}));
    const QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.contains("<x:Name>" + written + "</x:Name>"));
    QVERIFY(bytes.contains(" width=7>" + written + "</td>"));
    QVERIFY(bytes.contains(" sdnum=\"1040;0;@\">" + written + "</td>"));
    // No CR or LF anywhere: line breaks in the input become blanks and the writer adds none of its
    // own.
    QVERIFY(!bytes.contains('\r'));
    QVERIFY(!bytes.contains('\n'));
}

// Every character but markup and controls is written as the code page's
// own encoder writes it.
void TestSpreadsheet::everyCharacterAsTheCodePageHasIt()
{
    QString text;
    // char32_t lets the loop end after 0xFFFF; a 16-bit counter would wrap to 0 and never pass the
    // bound.
    for (char32_t c = 0x20; c <= 0xFFFF; ++c) {
        if (c != u'&' && c != u'<' && c != u'>')
            text += QChar(char16_t(c));
    }
    const QString path = m_dir->filePath(QStringLiteral("Ricevute.xls"));
    QVERIFY(WriteSpreadsheetFile(path, QStringLiteral("Riepilogo Ricevute"), kHeader, {{text}}));
    // One comparison against Windows1252::encode for the whole cell, so the writer's mapping must
    // agree with it for every one of these characters, surrogates included.
    QVERIFY(fileBytes(path).contains(" sdnum=\"1040;0;@\">" + Windows1252::encode(text) + "</td></tr>"));
}

// Texts already in the code page, cell by cell and as whole rows, come out
// as their decoded texts do through AddCell. The rows are written often
// enough to cross many writes to the file, and the bytes after each text,
// which the whole-row route may read, are markup and controls that must not
// leak into the file.
void TestSpreadsheet::encodedCellsAsTheirDecodedText_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("written");

    // Bytes 0x80 to 0x9F, where the code page differs from Latin-1, must come out unchanged.
    QByteArray high;
    for (int b = 0x80; b <= 0x9F; ++b)
        high += char(b);
    QByteArray every;
    for (int b = 1; b <= 0xFF; ++b)
        every += char(b);
    // Expected output for every byte: markup becomes its entity, bytes below 0x20 become a blank,
    // and all others, 0x7F included, stay as they are.
    QByteArray everyWritten;
    for (int b = 1; b <= 0xFF; ++b)
        everyWritten += b == '&' ? QByteArray("&amp;") : b == '<' ? QByteArray("&lt;") : b == '>' ? QByteArray("&gt;")
                      : b < 0x20                         ? QByteArray(" ")
                                                         : QByteArray(1, char(b));
    // A markup byte on each side of the 16-byte steps, and as the last byte.
    QByteArray steps(255, 'x');
    QByteArray stepsWritten;
    // Position i gets "&<>"[i % 3]: 14 gets >, 15 gets & and 16 gets <, putting markup on both
    // sides of 16 and 32, just before 48, and at the last byte, 254.
    for (int i : {0, 14, 15, 16, 17, 31, 32, 47, 254})
        steps[i] = "&<>"[i % 3];
    for (char c : steps)
        stepsWritten += c == '&' ? QByteArray("&amp;") : c == '<' ? QByteArray("&lt;") : c == '>' ? QByteArray("&gt;")
                                                                                                 : QByteArray(1, c);

    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("less than") << QByteArray("<") << QByteArray("&lt;");
    QTest::newRow("ampersand") << QByteArray("&") << QByteArray("&amp;");
    QTest::newRow("greater than") << QByteArray(">") << QByteArray("&gt;");
    QTest::newRow("neighbours of the markup stay") << QByteArray("=?;'%") << QByteArray("=?;'%");
    QTest::newRow("markup in a name") << QByteArray("Rossi <Mario> & C.") << QByteArray("Rossi &lt;Mario&gt; &amp; C.");
    QTest::newRow("entity-like text") << QByteArray("x&amp;y") << QByteArray("x&amp;amp;y");
    QTest::newRow("quotes") << QByteArray("\"Da Mario\" l'oste") << QByteArray("\"Da Mario\" l'oste");
    QTest::newRow("leading zeros") << QByteArray("00743110157") << QByteArray("00743110157");
    QTest::newRow("accented letters") << QByteArray("Perch\xE8 citt\xE0 \xC8") << QByteArray("Perch\xE8 citt\xE0 \xC8");
    QTest::newRow("euro sign") << QByteArray("\x80 150,00") << QByteArray("\x80 150,00");
    QTest::newRow("bytes 0x80 to 0x9F") << high << high;
    QTest::newRow("controls become blanks") << QByteArray("a\r\nb\tc\x01\x1F\x7F") << QByteArray("a  b c  \x7F");
    // Markup as the last byte of texts 15, 16 and 17 bytes long, one short of, at and one past a
    // 16-byte step.
    QTest::newRow("15 bytes") << QByteArray("abcdefghijklmn&") << QByteArray("abcdefghijklmn&amp;");
    QTest::newRow("16 bytes") << QByteArray("abcdefghijklmno<") << QByteArray("abcdefghijklmno&lt;");
    QTest::newRow("17 bytes") << QByteArray("abcdefghijklmnop>") << QByteArray("abcdefghijklmnop&gt;");
    QTest::newRow("markup only, full width") << QByteArray(255, '&') << QByteArray(255, '&').replace("&", "&amp;");
    QTest::newRow("markup around the steps, full width") << steps << stepsWritten;
    QTest::newRow("every byte") << every << everyWritten;
}

void TestSpreadsheet::encodedCellsAsTheirDecodedText()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, written);
    const QString decoded = Windows1252::decode(stored);
    // The cell followed by what the whole-row route may read past it.
    const QByteArray padding = QByteArray("<&>\x01\n", 5).repeated(4).left(SpreadsheetWriter::kReadAhead - 1);
    const QByteArray first = stored + padding;
    // This text starts one byte into its buffer rather than at its start, and is followed by the
    // same padding.
    const QByteArray second = "x" + stored + padding;
    const QByteArrayView secondText(second.constData() + 1, stored.size());
    const int rows = 400;

    const QString general = m_dir->filePath(QStringLiteral("general.xls"));
    SpreadsheetWriter byText(general);
    QVERIFY(byText.Begin(QStringLiteral("Foglio"), kHeader));
    for (int row = 0; row < rows; ++row)
        QVERIFY(byText.AddRow({decoded, QString(), decoded}));
    QVERIFY(byText.Finish());

    const QString cells = m_dir->filePath(QStringLiteral("cells.xls"));
    SpreadsheetWriter byCell(cells);
    QVERIFY(byCell.Begin(QStringLiteral("Foglio"), kHeader));
    for (int row = 0; row < rows; ++row) {
        byCell.StartRow();
        byCell.AddEncodedCell(QByteArrayView(stored));
        // A null view must give the same empty cell as QString() in the reference.
        byCell.AddEncodedCell(QByteArrayView());
        byCell.AddEncodedCell(secondText);
        QVERIFY(byCell.EndRow());
    }
    QVERIFY(byCell.Finish());

    const QString whole = m_dir->filePath(QStringLiteral("rows.xls"));
    SpreadsheetWriter byRow(whole);
    QVERIFY(byRow.Begin(QStringLiteral("Foglio"), kHeader));
    // Views into first and second with the padding just past their ends; the count 3 tells
    // AddEncodedRow how many views to take.
    const QByteArrayView row[] = {QByteArrayView(first.constData(), stored.size()), QByteArrayView(), secondText};
    for (int n = 0; n < rows; ++n)
        QVERIFY(byRow.AddEncodedRow(row, 3));
    QVERIFY(byRow.Finish());

    const QByteArray cell = "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">";
    const QByteArray expectedRow = "<tr>" + cell + written + "</td>" + cell + "</td>" + cell + written + "</td></tr>";
    const QByteArray expected = fileBytes(general);
    // The reference file must itself hold all 400 expected rows directly before the table end, so
    // the other two files are compared against a checked result.
    QVERIFY(expected.contains(expectedRow.repeated(rows) + "</table>"));
    QCOMPARE(fileBytes(cells), expected);
    QCOMPARE(fileBytes(whole), expected);
}

// Rows gathered over many writes to the file come out whole and in order.
void TestSpreadsheet::rowsStreamedAcrossManyWrites()
{
    QList<QStringList> rows;
    QByteArray expectedRows;
    // Every payer holds an &, so every row carries an escape.
    for (int n = 0; n < 20000; ++n) {
        const QString payer = QStringLiteral("Rossi %1 & figli").arg(n);
        const QString total = QStringLiteral("%1,00").arg(n);
        rows.append({payer, total});
        expectedRows += "<tr><td style=\"text-align: left;\" sdnum=\"1040;0;@\">Rossi " + QByteArray::number(n)
            + " &amp; figli</td><td style=\"text-align: left;\" sdnum=\"1040;0;@\">" + QByteArray::number(n)
            + ",00</td></tr>";
    }
    const QString path = m_dir->filePath(QStringLiteral("Ricevute.xls"));
    SpreadsheetWriter writer(path);
    QVERIFY(writer.Begin(QStringLiteral("Riepilogo Ricevute"), kHeader));
    for (const QStringList &row : std::as_const(rows))
        QVERIFY(writer.AddRow(row));
    QVERIFY2(writer.Finish(), qPrintable(writer.errorString()));
    const QByteArray expected = kHead + kHeaderRow + expectedRows + "</table></body></html>";
    // Fails if the rows are ever shortened so far that the expected output no longer passes 1 MiB.
    QVERIFY(expected.size() > 1024 * 1024);
    QCOMPARE(fileBytes(path), expected);

    // WriteSpreadsheetFile with the same rows, over the existing file, must give the same bytes as
    // the streaming writer.
    QVERIFY(WriteSpreadsheetFile(path, QStringLiteral("Riepilogo Ricevute"), kHeader, rows));
    QCOMPARE(fileBytes(path), expected);
}

// Until the sheet is finished the target is the earlier file; a sheet given
// up halfway leaves nothing behind.
void TestSpreadsheet::unfinishedSheetKeepsThePreviousFile()
{
    const QString path = m_dir->filePath(QStringLiteral("Ricevute.xls"));
    QVERIFY(WriteSpreadsheetFile(path, QStringLiteral("Riepilogo Ricevute"), kHeader, {}));
    const QByteArray before = fileBytes(path);
    {
        SpreadsheetWriter writer(path);
        QVERIFY(writer.Begin(QStringLiteral("Riepilogo Ricevute"), kHeader));
        for (int n = 0; n < 20000; ++n)
            QVERIFY(writer.AddRow({QStringLiteral("Bianchi Anna"), QStringLiteral("1,00")}));
        // Checked while the writer is still open with 20000 rows added: those rows go elsewhere,
        // and the target still holds its earlier bytes.
        QCOMPARE(fileBytes(path), before);
    }
    // The writer was destroyed without Finish, and the target is still unchanged.
    QCOMPARE(fileBytes(path), before);
    // Hidden files are listed too, so no leftover temporary goes unnoticed.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Ricevute.xls")});
}

// An export cut short by a crash leaves its temporary file; the next export
// takes it over instead of leaving it in the program folder for good.
void TestSpreadsheet::leftoverOfAnInterruptedExportGoes()
{
    const QString path = m_dir->filePath(QStringLiteral("Ricevute.xls"));
    // WholeFileTemporary gives the name the export writes its temporary file to for this path, so
    // this plants a stale one of 100000 bytes.
    QFile leftover(WholeFileTemporary(path));
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.write(QByteArray(100000, 'x'));
    leftover.close();
    QVERIFY(WriteSpreadsheetFile(path, QStringLiteral("Riepilogo Ricevute"), kHeader, {{QStringLiteral("a")}}));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Ricevute.xls")});
    // The target ends with the table end, so it holds the new sheet and not the leftover's bytes.
    QVERIFY(fileBytes(path).endsWith("</table></body></html>"));
}

void TestSpreadsheet::failureKeepsThePreviousFile()
{
    const QString path = m_dir->filePath(QStringLiteral("Ricevute.xls"));
    QVERIFY(WriteSpreadsheetFile(path, QStringLiteral("Riepilogo Ricevute"), kHeader, {}));
    const QByteArray before = fileBytes(path);

    // A file size limit makes the write fail even for root.
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // 100 bytes more than the header-only file, so the 100-row export reaches the limit before it
    // can finish.
    small.rlim_cur = rlim_t(before.size() + 100);
    // Ignoring SIGXFSZ makes an oversize write fail with an error instead of the signal ending the
    // test process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool written = WriteSpreadsheetFile(path, QStringLiteral("Riepilogo Ricevute"), kHeader,
                                              QList<QStringList>(100, {QStringLiteral("Rossi"), QStringLiteral("1,00")}),
                                              &error);
    // Limit and handler are restored before any check, because a failed QVERIFY returns from the
    // function and would leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    // The error message must name the target path.
    QVERIFY2(error.contains(path), qPrintable(error));
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Ricevute.xls")});
}

void TestSpreadsheet::folderInPlaceOfTheFile()
{
    const QString path = m_dir->filePath(QStringLiteral("Ricevute.xls"));
    QVERIFY(QDir().mkdir(path));
    QString error;
    // Writing where a folder stands must fail, with the path in the error, and the folder must
    // still be there afterwards.
    QVERIFY(!WriteSpreadsheetFile(path, QStringLiteral("Riepilogo Ricevute"), kHeader, {}, &error));
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY(QFileInfo(path).isDir());
}

void TestSpreadsheet::spreadsheetProgramReadsTheCellsBack()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Skipped, not failed, when soffice is not on the search path.
    if (soffice.isEmpty())
        QSKIP("no spreadsheet program (soffice) installed");

    const QList<QStringList> rows{
        {QStringLiteral("Rossi <Mario> & C."), QStringLiteral("00743110157")},
        {QStringLiteral("a<b"), QStringLiteral("x&amp;y")},
        {QStringLiteral("Caff\u00E8 \u20AC 5"), QStringLiteral("01/02/2021")},
    };
    const QString path = m_dir->filePath(QStringLiteral("Pagatori.xls"));
    QVERIFY(WriteSpreadsheetFile(path, QStringLiteral("Riepilogo Pagatori"),
                                 {{QStringLiteral("Cliente"), 200}, {QStringLiteral("Partita IVA"), 80}}, rows));

    const QString out = m_dir->filePath(QStringLiteral("out"));
    QProcess convert;
    // A profile inside the temporary folder keeps the conversion's settings there, removed with
    // the folder.
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + m_dir->filePath(QStringLiteral("profile")),
                            QStringLiteral("--headless"),
                            QStringLiteral("--convert-to"),
                            // Comma, double quote, UTF-8.
                            QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                            QStringLiteral("--outdir"), out, path});
    // The timeout is in milliseconds: 180000 is three minutes.
    QVERIFY(convert.waitForFinished(180000));
    const QByteArray csv = fileBytes(out + QStringLiteral("/Pagatori.csv"));
    // An empty or missing CSV fails with the program's error output as the message.
    QVERIFY2(!csv.isEmpty(), convert.readAllStandardError().constData());

    // Empty lines are dropped and a trailing CR chopped, so either line ending compares alike.
    QStringList lines = QString::fromUtf8(csv).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // No cell holds a comma or a quote, so the lines are the cells joined.
    QStringList expected{QStringLiteral("Cliente,Partita IVA")};
    // Cells must read back exactly as written: escaped markup as its characters, entity-like text
    // decoded once, leading zeros kept and the date-like text unchanged.
    for (const QStringList &row : rows)
        expected << row.join(QLatin1Char(','));
    QCOMPARE(lines, expected);
}

QTEST_GUILESS_MAIN(TestSpreadsheet)
#include "tst_spreadsheet.moc"
