/*
 * Tests the receipt export: LoadReceiptGrid turns an archive of receipt records into grid rows,
 * ExportReceipts writes those rows, or a ReceiptGridModel, as a sheet of HTML table rows, and
 * TfrmExpRic shows the grid and runs the export after questions answered through DesktopLog. Each
 * test gets a fresh temporary folder and log from init. Archives are filled either record by
 * record through ReceiptArchive or in bulk through Records. Expected file bytes are built from the
 * fixture's documentStart, dataRow and kDocumentEnd around kHeaderRow, so a change in the exported
 * markup must be mirrored there. Several tests check that the streamed model export gives the same
 * bytes as the whole-file export of the same rows, and that an export never changes the archive.
 */
#include "core/archive/ArchiveFiles.h"
#include "core/receipts/ReceiptExport.h"
#include "core/receipts/ReceiptGridModel.h"
#include "gui/kit/Forms.h"
#include "gui/kit/Messages.h"
#include "gui/kit/OpenURL.h"
#include "gui/receipts/ExpRic.h"

#include "support/DesktopLog.h"
#include "support/ExportFixture.h"
#include "support/FileSizeLimit.h"
#include "support/GuiTestMain.h"
#include "support/Records.h"
#include "support/UserActions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <memory>

#include <sys/resource.h>

using namespace ExportFixture;

namespace {

// Only the number, payer, first reason line and total vary between receipts. Importo, Cents and
// the amount in words keep fixed values that do not match the total: the grid's total column is
// read from Intero, so only Intero appears in the expected rows.
TSchedaRicevuta receipt(const QString &number, const QString &payer, const QString &reason, const QString &total)
{
    TSchedaRicevuta r;
    r.NumRic = number;
    r.Data = QStringLiteral("01/03/2026");
    r.Importo = QStringLiteral("999");
    r.Cents = QStringLiteral("99");
    r.ImpLettere = QStringLiteral("novecentonovantanove");
    r.CentLettere = QStringLiteral("99");
    r.Intero = total;
    r.Ricevente01 = QStringLiteral("Ditta Emittente");
    r.Ricevente04 = QStringLiteral("P.IVA 0123");
    r.Pagatore01 = payer;
    r.Pagatore02 = QStringLiteral("Via Roma 1");
    r.Causale01 = reason;
    r.Causale02 = QStringLiteral("saldo");
    return r;
}

// The second receipt has accented letters and a thousands separator. The grid must show these
// letters as Unicode, while the sheet writes them as single bytes (\xE8, \xE9).
const QList<TSchedaRicevuta> kTwoReceipts = {
    receipt(QStringLiteral("1"), QStringLiteral("Mario Rossi"), QStringLiteral("Consulenza"), QStringLiteral("150,00")),
    receipt(QStringLiteral("2"), QStringLiteral("Caff\u00E8 Bianchi"), QStringLiteral("Perch\u00E9 no"),
            QStringLiteral("1.250,50")),
};


// The header row every exported sheet must start with: seven bold cells with fixed widths, one per
// exported column. There is no cell for the grid's leading N. column, which is never exported.
const QByteArray kHeaderRow = "<tr>"
                              "<td style=\"text-align: left; font-weight: bold;\" width=200>Ricevuta n.</td>"
                              "<td style=\"text-align: left; font-weight: bold;\" width=200>Data emissione</td>"
                              "<td style=\"text-align: left; font-weight: bold;\" width=350>Pagatore (rigo 1)</td>"
                              "<td style=\"text-align: left; font-weight: bold;\" width=350>Pagatore (rigo 2)</td>"
                              "<td style=\"text-align: left; font-weight: bold;\" width=350>Causale (rigo 1)</td>"
                              "<td style=\"text-align: left; font-weight: bold;\" width=350>Causale (rigo 2)</td>"
                              "<td style=\"text-align: left; font-weight: bold;\" width=200>Totale: \x80</td>"
                              "</tr>";

} // namespace

// Each slot starts from an empty temporary folder that holds the archive 2026.ric and the sheet
// Ricevute.xls.
class TestExpRic : public QObject
{
    Q_OBJECT

private:
    // Replaced in init, which deletes the previous test's folder, so no archive or sheet carries
    // over between tests.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Collects the messages shown and the files opened, and hands out its queued answers to
    // questions in order. Tests set answers before clicking Esporta.
    std::unique_ptr<DesktopLog> m_log;

    QString archivePath() const { return m_dir->filePath(QStringLiteral("2026.ric")); }
    QString xlsPath() const { return m_dir->filePath(QStringLiteral("Ricevute.xls")); }
    // The program folder is the test's own temporary folder, so settings and outputs stay inside
    // it.
    AppContext context() const { return {ProgramFolder(m_dir->path()), nullptr}; }

    // Appends one record at a time through ReceiptArchive. A failed QVERIFY here returns only from
    // this helper: the failure is still recorded, but the calling test goes on.
    void fillArchive(const QList<TSchedaRicevuta> &receipts)
    {
        ReceiptArchive archive(archivePath());
        QVERIFY(archive.Open());
        for (const TSchedaRicevuta &r : receipts)
            QVERIFY(archive.Append(r));
        archive.Close();
    }
    // Many records at once, without the per-record sync of Append.
    void writeArchive(const QList<TSchedaRicevuta> &receipts)
    {
        // Used for hundreds of records, where appending one by one would be slow.
        QVERIFY(Records::writeArchive(archivePath(), receipts));
    }
    // Read back after exports to prove that the archive bytes still give the same records.
    QList<TSchedaRicevuta> stored() { return Records::readArchive(archivePath()); }
    // The caller owns the window. Assigning a new one to the same pointer destroys the earlier
    // window.
    std::unique_ptr<TfrmExpRic> openWindow()
    {
        auto window = std::make_unique<TfrmExpRic>(context(), archivePath());
        window->show();
        return window;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_log = std::make_unique<DesktopLog>();
    }

    // Only the log is released here; the folder lives until the next init replaces it.
    void cleanup()
    {
        m_log.reset();
    }

    // The grid has eight columns: row number from 1, receipt number, date, two payer lines, two
    // reason lines and total.
    void gridRowsComeFromTheRecords()
    {
        fillArchive(kTwoReceipts);
        const QList<QStringList> expected{
            {"1", "1", "01/03/2026", "Mario Rossi", "Via Roma 1", "Consulenza", "saldo", "150,00"},
            {"2", "2", "01/03/2026", QStringLiteral("Caff\u00E8 Bianchi"), "Via Roma 1", QStringLiteral("Perch\u00E9 no"),
             "saldo", "1.250,50"},
        };
        QCOMPARE(LoadReceiptGrid(archivePath()), expected);
    }

    void noReceiptsGiveTenEmptyRows_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("empty archive") << true;
        QTest::newRow("missing archive, created empty") << false;
    }
    // With no records the grid still has ten blank rows of eight empty cells. Loading a missing
    // archive creates it as an empty file, as the size check shows.
    void noReceiptsGiveTenEmptyRows()
    {
        QFETCH(bool, fileExists);
        if (fileExists)
            fillArchive({});
        QCOMPARE(LoadReceiptGrid(archivePath()), QList<QStringList>(10, QStringList(8)));
        QVERIFY(QFile::exists(archivePath()));
        QCOMPARE(QFileInfo(archivePath()).size(), 0);
    }

    // A folder where the archive should be cannot be read. Loading gives the blank grid and leaves
    // the folder as it is.
    void unreadableArchiveGivesTheEmptyGrid()
    {
        QVERIFY(QDir().mkdir(archivePath()));
        QCOMPARE(LoadReceiptGrid(archivePath()), QList<QStringList>(10, QStringList(8)));
        QVERIFY(QFileInfo(archivePath()).isDir());
    }

    // Column 0 (the row number) is not exported. Cells are trimmed and escaped: "  Consulenza
    // <fiscale> & altro \t" becomes "Consulenza &lt;fiscale&gt; &amp; altro". The edited total "
    // 1.300,00 " is written as "1.300,00".
    void exportWritesColumnsOneToSevenTrimmed()
    {
        fillArchive(kTwoReceipts);
        QList<QStringList> rows = LoadReceiptGrid(archivePath());
        rows[0][5] = QStringLiteral("  Consulenza <fiscale> & altro \t");
        rows[1][7] = QStringLiteral(" 1.300,00 ");
        QString error;
        QVERIFY2(ExportReceipts(xlsPath(), rows, &error), qPrintable(error));

        const QByteArray expected = documentStart("Riepilogo Ricevute") + kHeaderRow
            + dataRow({"1", "01/03/2026", "Mario Rossi", "Via Roma 1", "Consulenza &lt;fiscale&gt; &amp; altro",
                       "saldo", "150,00"})
            + dataRow({"2", "01/03/2026", "Caff\xE8 Bianchi", "Via Roma 1", "Perch\xE9 no", "saldo", "1.300,00"})
            + kDocumentEnd;
        QCOMPARE(fileBytes(xlsPath()), expected);
    }

    // An archive that was never created gives ten rows of seven empty cells after the header.
    void emptyArchiveExportsTenEmptyRows()
    {
        QVERIFY(ExportReceipts(xlsPath(), LoadReceiptGrid(archivePath())));
        QByteArray expected = documentStart("Riepilogo Ricevute") + kHeaderRow;
        for (int row = 0; row < 10; ++row)
            expected += dataRow(QList<QByteArray>(7));
        expected += kDocumentEnd;
        QCOMPARE(fileBytes(xlsPath()), expected);
    }

    // A restore after minimising keeps the cells edited in the grid.
    void restoringKeepsEditedCells()
    {
        fillArchive(kTwoReceipts);
        auto window = openWindow();
        QTableView *g = grid(*window);
        const int causale = column(g, "colCausale01");
        typeInto(g, 1, causale, QStringLiteral("Acconto lavori"));
        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        window->showNormal();
        QTRY_VERIFY(!window->isMinimized());
        // Lets any event posted by the restore run before the cell is read, so a reload of the
        // grid would be caught.
        QCoreApplication::processEvents();
        QCOMPARE(text(g, 1, causale), QStringLiteral("Acconto lavori"));
    }

    // When the archive has records the grid holds exactly those rows, without blank padding. The
    // controls are found by object name, so renaming one in the form breaks this check.
    void windowShowsTheGrid()
    {
        fillArchive(kTwoReceipts);
        auto window = openWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral(" Esporta archivio ricevute in Microsoft Excel"));
        QCOMPARE(window->size(), QSize(862, 560));
        for (const char *name : {"imgLogo", "icoHand", "cmdEsporta", "cmdGuida", "cmdEsci", "panInfo", "shpInfo",
                                 "shpSfondo", "panContainer"})
            QVERIFY2(window->findChild<QWidget *>(QLatin1String(name)), name);
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("panInfo"))->text(),
                 QStringLiteral("Esportazione archivio in Microsoft Excel."));

        QTableView *g = grid(*window);
        QVERIFY(g);
        QVERIFY(g->alternatingRowColors());
        QCOMPARE(g->model()->rowCount(), 2);
        QCOMPARE(g->verticalHeader()->sectionSize(0), 21);
        QStringList headers;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            headers << g->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"N.", "Ricevuta n.", "Data emissione", "Pagatore (rigo 1)",
                                       "Pagatore (rigo 2)", "Causale (rigo 1)", "Causale (rigo 2)",
                                       QStringLiteral("Totale: \u20AC")}));
        QCOMPARE(text(g, 1, column(g, "colPagatore01")), QStringLiteral("Caff\u00E8 Bianchi"));
    }

    // The expected width of each column and whether it takes edits; only the first reason line and
    // the total can be edited.
    void onlyReasonAndTotalAreEditable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("editable");
        QTest::newRow("colNum") << "colNum" << 60 << false;
        QTest::newRow("colNumRic") << "colNumRic" << 150 << false;
        QTest::newRow("colData") << "colData" << 120 << false;
        QTest::newRow("colPagatore01") << "colPagatore01" << 300 << false;
        QTest::newRow("colPagatore02") << "colPagatore02" << 300 << false;
        QTest::newRow("colCausale01") << "colCausale01" << 350 << true;
        QTest::newRow("colCausale02") << "colCausale02" << 350 << false;
        QTest::newRow("colIntero") << "colIntero" << 180 << true;
    }
    // F2 opens an editor only on an editable cell. The editor is looked for as a QLineEdit under
    // the viewport. On a read-only column the cell must keep its earlier text.
    void onlyReasonAndTotalAreEditable()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(bool, editable);
        fillArchive(kTwoReceipts);
        auto window = openWindow();
        QTableView *g = grid(*window);
        const int c = column(g, name.toLatin1().constData());
        QVERIFY(c >= 0);
        QCOMPARE(g->columnWidth(c), width);
        const QString before = text(g, 0, c);
        g->setCurrentIndex(g->model()->index(0, c));
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F2);
        QLineEdit *editor = g->viewport()->findChild<QLineEdit *>();
        QCOMPARE(editor != nullptr, editable);
        if (editor) {
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("nuovo"));
            QTest::keyClick(editor, Qt::Key_Return);
        }
        // The view commits an edit through a queued call.
        QTRY_COMPARE(text(g, 0, c), editable ? QStringLiteral("nuovo") : before);
    }

    // The answers are yes to exporting and no to opening the sheet. The sheet carries the typed
    // cells, trimmed and escaped, while the archive keeps the original records. A window opened
    // afterwards reloads the archive and shows the original texts again.
    void editedCellsAreExportedButNotStored()
    {
        fillArchive(kTwoReceipts);
        auto window = openWindow();
        QTableView *g = grid(*window);
        const int reason = column(g, "colCausale01");
        const int total = column(g, "colIntero");
        typeInto(g, 0, reason, QStringLiteral("  Consulenza <fiscale> & altro "));
        typeInto(g, 1, total, QStringLiteral("99,50"));

        m_log->answers = {true, false};
        click(*window, "cmdEsporta");
        QCOMPARE(m_log->messages.size(), 2);
        QCOMPARE(m_log->messages.at(0).kind, Messages::Kind::Question);
        QCOMPARE(m_log->messages.at(0).text, kAskExport);
        QCOMPARE(m_log->messages.at(1).kind, Messages::Kind::Question);
        QCOMPARE(m_log->messages.at(1).text, kAskOpen);
        QVERIFY(m_log->opened.isEmpty());
        const QByteArray expected = documentStart("Riepilogo Ricevute") + kHeaderRow
            + dataRow({"1", "01/03/2026", "Mario Rossi", "Via Roma 1", "Consulenza &lt;fiscale&gt; &amp; altro",
                       "saldo", "150,00"})
            + dataRow({"2", "01/03/2026", "Caff\xE8 Bianchi", "Via Roma 1", "Perch\xE9 no", "saldo", "99,50"})
            + kDocumentEnd;
        QCOMPARE(fileBytes(xlsPath()), expected);
        QCOMPARE(stored(), kTwoReceipts);

        window = openWindow();
        QCOMPARE(text(grid(*window), 0, reason), QStringLiteral("Consulenza"));
        QCOMPARE(text(grid(*window), 1, total), QStringLiteral("1.250,50"));
    }

    // The streamed export of the grid gives the bytes of the whole-file
    // export of the same rows, typed texts included, across many blocks.
    void gridExportEqualsWholeFileExport_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<QList<int>>("editedRows");
        QTest::newRow("empty archive, typed texts") << 0 << QList<int>{0, 9};
        QTest::newRow("two receipts, untouched") << 2 << QList<int>{};
        QTest::newRow("many blocks, typed texts") << 300 << QList<int>{0, 63, 64, 200, 299};
    }
    // The expected rows are built by hand in the grid's layout. The model is then edited through
    // setData on column 5 (first reason line) and column 7 (total), and the same texts go into the
    // expected rows. For example, row 0 gets " Rettifica & <0> ", which must appear as "Rettifica
    // &amp; &lt;0" in the streamed file.
    void gridExportEqualsWholeFileExport()
    {
        QFETCH(int, records);
        QFETCH(QList<int>, editedRows);
        QList<TSchedaRicevuta> receipts;
        for (int n = 1; n <= records; ++n)
            receipts.append(receipt(QString::number(n), QStringLiteral("Pagatore %1").arg(n),
                                    QStringLiteral("Causale %1").arg(n), QStringLiteral("%1,00").arg(n)));
        writeArchive(receipts);

        // Without records the grid has 10 empty rows.
        QList<QStringList> rows(records > 0 ? records : 10, QStringList(8));
        for (int n = 1; n <= records; ++n) {
            const TSchedaRicevuta &r = receipts.at(n - 1);
            rows[n - 1] = {QString::number(n), r.NumRic,    r.Data,      r.Pagatore01,
                           r.Pagatore02,       r.Causale01, r.Causale02, r.Intero};
        }
        // The model reads the archive itself, so the comparison covers its record reading as well
        // as its edits.
        ReceiptGridModel model;
        model.Load(archivePath());
        for (int row : editedRows) {
            const QString reason = QStringLiteral(" Rettifica & <%1> ").arg(row);
            const QString total = QStringLiteral("%1,50").arg(row);
            QVERIFY(model.setData(model.index(row, 5), reason));
            QVERIFY(model.setData(model.index(row, 7), total));
            rows[row][5] = reason;
            rows[row][7] = total;
        }
        QCOMPARE(model.rowCount(), int(rows.size()));

        const QString wholePath = m_dir->filePath(QStringLiteral("whole.xls"));
        QVERIFY(ExportReceipts(wholePath, rows));
        QString error;
        QVERIFY2(ExportReceipts(xlsPath(), model, &error), qPrintable(error));
        QCOMPARE(fileBytes(xlsPath()), fileBytes(wholePath));
        for (int row : editedRows)
            QVERIFY(fileBytes(xlsPath()).contains(QByteArray("Rettifica &amp; &lt;") + QByteArray::number(row)));
        QCOMPARE(stored(), receipts);
    }

    // The export writes the stored bytes of a record as the grid shows its
    // decoded texts: cut to the field's width, trimmed, escaped.
    void storedTextsExportAsShown_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QList<QByteArray>>("written");
        QTest::newRow("length byte over the width")
            << QStringLiteral(QUORVANE_TEST_DATA "/length-over-width.ric") << QByteArray()
            << QList<QByteArray>{">ABCDEFGHIJKLMNOPQRSTUVWXYZ0123</td>", ">" + QByteArray(250, 'c') + "</td>",
                                 ">Bianchi Anna</td>"};
        QTest::newRow("blanks, controls, markup and high bytes")
            << QString()
            << QByteArray(" \t\x01" "a&b<c>\x80\x81\x9F\xE8\x1F\x7F" "d\x00" "e \x00\x20\x1F", 22)
            << QList<QByteArray>{">a&amp;b&lt;c&gt;\x80\x81\x9F\xE8 \x7F" "d e</td>"};
    }
    // Both exports go from the same archive: one through LoadReceiptGrid and the whole-file
    // writer, the other through the model. Their bytes must match, and each expected cell must
    // appear in the output.
    void storedTextsExportAsShown()
    {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, raw);
        QFETCH(QList<QByteArray>, written);
        if (!fixture.isEmpty()) {
            QVERIFY(QFile::copy(fixture, archivePath()));
            // QFile::copy keeps the source file's permissions, which may lack write access, so the
            // copy is given owner read and write.
            QVERIFY(QFile::setPermissions(archivePath(), QFile::ReadOwner | QFile::WriteOwner));
        } else {
            // The bytes go straight into the stored reason, as another program might leave them.
            TSchedaRicevuta r = kTwoReceipts.first();
            // The reason is first filled with as many 'M' characters as the raw bytes. After
            // encoding, that run is found and overwritten in place, so the record keeps its size
            // and its length byte.
            r.Causale01 = QString(raw.size(), u'M');
            QByteArray bytes = r.encode();
            const qsizetype at = bytes.indexOf(QByteArray(raw.size(), 'M'));
            // The run must be found past offset 0, since the record starts with other fields.
            QVERIFY(at > 0);
            bytes.replace(at, raw.size(), raw);
            QFile file(archivePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file holds exactly one record of TSchedaRicevuta::Size bytes.
            QCOMPARE(file.write(bytes), TSchedaRicevuta::Size);
        }
        const QString shownPath = m_dir->filePath(QStringLiteral("shown.xls"));
        QVERIFY(ExportReceipts(shownPath, LoadReceiptGrid(archivePath())));
        ReceiptGridModel model;
        model.Load(archivePath());
        QString error;
        QVERIFY2(ExportReceipts(xlsPath(), model, &error), qPrintable(error));
        QCOMPARE(fileBytes(xlsPath()), fileBytes(shownPath));
        // In the raw case, leading blanks and control bytes are dropped, markup is escaped, and
        // high bytes and 0x7F stay. Inner 0x1F and 0x00 each come out as one space, and the
        // trailing blanks and controls are cut.
        for (const QByteArray &cell : written)
            QVERIFY2(fileBytes(xlsPath()).contains(cell), cell.constData());
    }

    // The view reads only the blocks it shows; cells stay right however the
    // user moves through the rows, and typed texts outlive the blocks.
    void gridReadsTheArchiveInBlocks()
    {
        // Receipt numbers run from 1001, so the number shown in row r must be 1001 + r. A row
        // mapped to the wrong record would show a different number from its row count.
        QList<TSchedaRicevuta> receipts;
        for (int n = 1; n <= 500; ++n)
            receipts.append(receipt(QString::number(1000 + n), QStringLiteral("Pagatore %1").arg(n),
                                    QStringLiteral("Causale %1").arg(n), QStringLiteral("%1,00").arg(n)));
        writeArchive(receipts);
        auto window = openWindow();
        QTableView *g = grid(*window);
        const int payer = column(g, "colPagatore01");
        const int total = column(g, "colIntero");
        QCOMPARE(g->model()->rowCount(), 500);
        typeInto(g, 1, total, QStringLiteral("7,77"));

        g->setFocus();
        // Ctrl+End jumps to the last row. The rows are then read out of order, going back and
        // forth across the archive, before returning to the typed cell in row 1.
        QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(g->currentIndex().row(), 499);
        QCOMPARE(text(g, 499, 0), QStringLiteral("500"));
        QCOMPARE(text(g, 499, payer), QStringLiteral("Pagatore 500"));
        for (int row : {63, 64, 127, 128, 300, 0, 255, 256, 1, 498})
            QCOMPARE(text(g, row, column(g, "colNumRic")), QString::number(1001 + row));
        QCOMPARE(text(g, 1, total), QStringLiteral("7,77"));
        QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(g->currentIndex().row(), 0);
        QCOMPARE(text(g, 0, payer), QStringLiteral("Pagatore 1"));
    }

#ifdef Q_OS_LINUX
    // Between user actions the archive is closed.
    void archiveIsClosedBetweenActions()
    {
        fillArchive(kTwoReceipts);
        // Lists this process's open descriptors under /proc/self/fd and compares each link target
        // with the archive's canonical path. The path is made canonical first so that a symbolic
        // link in the temporary path still matches.
        const auto archiveOpen = [this] {
            const QString archive = QFileInfo(archivePath()).canonicalFilePath();
            const QDir fds(QStringLiteral("/proc/self/fd"));
            for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System)) {
                if (fd.symLinkTarget() == archive)
                    return true;
            }
            return false;
        };
        auto window = openWindow();
        // Reading a cell first makes sure the window has loaded records before the descriptors are
        // checked.
        QCOMPARE(text(grid(*window), 1, 0), QStringLiteral("2"));
        QVERIFY(!archiveOpen());
        m_log->answers = {true, false};
        click(*window, "cmdEsporta");
        QVERIFY(QFile::exists(xlsPath()));
        QVERIFY(!archiveOpen());
    }
#endif

    void rowsFollowTheWholeRecords_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("missing archive") << QString() << QStringList(10);
        QTest::newRow("empty archive") << QStringLiteral("empty") << QStringList(10);
        QTest::newRow("folder in the way") << QStringLiteral("folder") << QStringList(10);
        QTest::newRow("trailing partial record")
            << QStringLiteral(QUORVANE_TEST_DATA "/partial-trailing.ric") << QStringList{"1", "2"};
    }
    // Only whole records become rows. A missing or empty archive, or a folder in its place, gives
    // ten blank rows; the partial-record fixture gives the rows for "1" and "2" only. The sheet
    // has one <tr> for the header plus one per row.
    void rowsFollowTheWholeRecords()
    {
        QFETCH(QString, archive);
        QFETCH(QStringList, numbers);
        if (archive == QLatin1String("empty"))
            fillArchive({});
        else if (archive == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(archivePath()));
        else if (!archive.isEmpty())
            QVERIFY(QFile::copy(archive, archivePath()));
        ReceiptGridModel model;
        model.Load(archivePath());
        QCOMPARE(model.rowCount(), int(numbers.size()));
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown << model.cell(row, 1);
        QCOMPARE(shown, numbers);

        QVERIFY(ExportReceipts(xlsPath(), model));
        const QByteArray file = fileBytes(xlsPath());
        QCOMPARE(file.count("<tr>"), 1 + numbers.size());
        QVERIFY(!file.contains("Verdi"));
    }

    // A sheet that cannot be finished leaves the earlier one as it was.
    void failedExportKeepsTheOldFile()
    {
        // Two hundred records make the sheet larger than the 4096-byte limit set below, so writing
        // it must fail partway.
        QList<TSchedaRicevuta> receipts;
        for (int n = 1; n <= 200; ++n)
            receipts.append(receipt(QString::number(n), QStringLiteral("Rossi"), QStringLiteral("Quota"),
                                    QStringLiteral("10,00")));
        writeArchive(receipts);
        {
            QFile old(xlsPath());
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("esportazione precedente");
        }
        auto window = openWindow();
        // Only the export question is answered. The second message must then be the plain failure
        // text, not the question about opening the sheet.
        m_log->answers = {true};
        {
            // A file size limit makes the write fail even for root.
            FileSizeLimit limit(4096);
            // The limit is scoped, so it is lifted before the checks below write or read anything.
            click(*window, "cmdEsporta");
        }
        QCOMPARE(m_log->messages.size(), 2);
        QCOMPARE(m_log->messages.at(1).kind, Messages::Kind::Plain);
        QCOMPARE(m_log->messages.at(1).text, kExportFailure);
        QCOMPARE(fileBytes(xlsPath()), QByteArray("esportazione precedente"));
        // Listing hidden files too proves that no partly written or temporary sheet is left beside
        // the old one.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("2026.ric"), QStringLiteral("Ricevute.xls")}));
        QCOMPARE(stored(), receipts);
        QVERIFY(m_log->opened.isEmpty());
    }

    void answersDecideWhatHappens_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("opened");
        QTest::newRow("No to exporting") << QList<bool>{false} << QStringList{kAskExport} << false << false;
        QTest::newRow("No to opening") << QList<bool>{true, false} << QStringList{kAskExport, kAskOpen} << true
                                       << false;
        QTest::newRow("Yes to opening") << QList<bool>{true, true} << QStringList{kAskExport, kAskOpen} << true
                                        << true;
    }
    // Each row gives the answers in order. No to exporting asks nothing more and writes nothing.
    // Yes to opening records the sheet's path once in the opened list.
    void answersDecideWhatHappens()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, asked);
        QFETCH(bool, written);
        QFETCH(bool, opened);
        fillArchive(kTwoReceipts);
        auto window = openWindow();
        m_log->answers = answers;
        click(*window, "cmdEsporta");
        QStringList texts;
        for (const ShownMessage &m : std::as_const(m_log->messages))
            texts << m.text;
        QCOMPARE(texts, asked);
        QCOMPARE(QFile::exists(xlsPath()), written);
        QCOMPARE(m_log->opened, opened ? QStringList{xlsPath()} : QStringList{});
    }

    // A folder where the sheet should go makes the write fail after the export question. The
    // failure message follows, the folder stays, nothing is opened and the archive is unchanged.
    void folderInTheWayGivesTheFailureMessage()
    {
        fillArchive(kTwoReceipts);
        QVERIFY(QDir().mkdir(xlsPath()));
        auto window = openWindow();
        click(*window, "cmdEsporta");
        QCOMPARE(m_log->messages.size(), 2);
        QCOMPARE(m_log->messages.at(1).kind, Messages::Kind::Plain);
        QCOMPARE(m_log->messages.at(1).text, kExportFailure);
        QVERIFY(QFileInfo(xlsPath()).isDir());
        QVERIFY(m_log->opened.isEmpty());
        QCOMPARE(stored(), kTwoReceipts);
    }

    void hoverTextsFollowThePointer()
    {
        auto window = openWindow();
        // Pointer events only reach a window that is exposed, so the hover checks wait for it.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        checkHoverTexts(*window);
    }

    void helpShowsTheExportHelp()
    {
        auto window = openWindow();
        checkHelp(*window, QStringLiteral("Esportazione archivio ricevute in Microsoft Excel."),
                  QStringLiteral("Il pulsante Esporta archivio consente di esportare l'archivio annuale delle ricevute "
                                 "in un foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi "
                                 "software in grado di gestire i file in formato XLS (ad esempio, con Open Office, "
                                 "Libre Office o Microsoft Office)."));
    }

    void exitClosesTheWindow()
    {
        auto window = openWindow();
        checkExit(*window);
    }

    // Round trip through an installed spreadsheet program: the sheet is converted to CSV, and
    // every cell must read back as the exact stored text. This includes markup characters, a
    // literal "&amp;", the leading zeros of "007" and "0012", and the euro sign. The test is
    // skipped when soffice is not on the path.
    void spreadsheetProgramReadsTheStoredTexts()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("no spreadsheet program (soffice) installed");
        const QList<TSchedaRicevuta> receipts{
            receipt(QStringLiteral("007"), QStringLiteral("Rossi <Mario> & C."), QStringLiteral("a<b & c>d"),
                    QStringLiteral("10,00")),
            receipt(QStringLiteral("0012"), QStringLiteral("Caff\u00E8 \u20AC"), QStringLiteral("x&amp;y"),
                    QStringLiteral("1.000,05")),
        };
        fillArchive(receipts);
        QVERIFY(ExportReceipts(xlsPath(), LoadReceiptGrid(archivePath())));

        const QString out = m_dir->filePath(QStringLiteral("out"));
        QProcess convert;
        // The user profile lives in the temporary folder, so the conversion neither reads nor
        // changes the profile of the account running the tests.
        convert.start(soffice, {QStringLiteral("--headless"),
                                QStringLiteral("-env:UserInstallation=file://") + m_dir->filePath(QStringLiteral("profile")),
                                QStringLiteral("--convert-to"),
                                // Comma, double quote, UTF-8.
                                QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                                QStringLiteral("--outdir"), out, xlsPath()});
        // Conversion can be slow on a first start, hence the three-minute limit.
        QVERIFY(convert.waitForFinished(180000));
        const QByteArray csv = fileBytes(out + QStringLiteral("/Ricevute.csv"));
        QVERIFY2(!csv.isEmpty(), convert.readAllStandardError().constData());

        QList<QStringList> cells;
        // Empty lines are skipped and a trailing carriage return is cut, so line endings of either
        // kind give the same cells.
        for (QString line : QString::fromUtf8(csv).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            cells.append(csvCells(line));
        }
        QList<QStringList> expected{{"Ricevuta n.", "Data emissione", "Pagatore (rigo 1)", "Pagatore (rigo 2)",
                                     "Causale (rigo 1)", "Causale (rigo 2)", QStringLiteral("Totale: \u20AC")}};
        for (const TSchedaRicevuta &r : receipts)
            expected.append({r.NumRic, r.Data, r.Pagatore01, r.Pagatore02, r.Causale01, r.Causale02, r.Intero});
        QCOMPARE(cells, expected);
    }
};

QUORVANE_GUI_TEST_MAIN(TestExpRic)
#include "tst_expric.moc"
