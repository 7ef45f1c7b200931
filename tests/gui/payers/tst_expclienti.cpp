/*
 * Tests the payer export window and the functions behind it. Each test writes encoded cards into a
 * payer file in a fresh temporary folder, opens the window over it and compares the grid, the
 * message boxes and the written sheet with expected bytes. A DesktopLog made in init records each
 * box shown, gives back the yes/no answers the test queues and lists the files opened. Exports
 * from the window are checked against ExportPayers over LoadPayerGrid rows, and against the
 * streamed export of a PayerGridModel. Folders, dangling links, cut or shrinking files and failed
 * writes must be reported, and must leave the payer file and any earlier sheet as they were.
 */
#include "core/archive/ArchiveFiles.h"
#include "core/payers/PayerExport.h"
#include "core/payers/PayerGridModel.h"
#include "gui/kit/Forms.h"
#include "gui/kit/Messages.h"
#include "gui/payers/ExpClienti.h"

#include "support/DesktopLog.h"
#include "support/ExportFixture.h"
#include "support/FileSizeLimit.h"
#include "support/GuiTestMain.h"
#include "support/UserActions.h"

#include <QApplication>
#include <QCursor>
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
#include <QtTest>

#include <memory>

// Registers ShownMessage with the meta-type system so it can be a QTest data column and be read
// back with QFETCH in incompleteFileIsToldAndNotExported.
Q_DECLARE_METATYPE(ShownMessage)

using namespace ExportFixture;

namespace {
// Expected text of the warning shown when an export is refused because the grid lacks cards. It is
// shared by the folder, dangling-link and lost-cards tests.
const QString kExportRefused = QStringLiteral(
    "Attenzione: l'archivio dei Pagatori non è stato letto per intero, quindi la griglia non contiene tutte le "
    "schede.\n\r\n\rL'esportazione non è stata eseguita.");

// A card with nearly every field set, holding markup characters, accented letters, a euro sign and
// values with leading zeros, so that escaping, byte encoding and zero keeping can all be checked
// on one row.
TSchedaPagatore rossi()
{
    TSchedaPagatore p;
    p.Cliente = QStringLiteral("Rossi Mario");
    p.DataNasc = QStringLiteral("01/02/1970");
    p.ComuneNasc = QStringLiteral("Forl\u00EC");
    p.ProvNasc = QStringLiteral("FC");
    p.Sesso = QStringLiteral("M");
    p.Recapito = QStringLiteral("Cellulare");
    p.IndirizzoRes = QStringLiteral("Via Roma 1");
    p.ProvRes = QStringLiteral("RM");
    p.ComuneRes = QStringLiteral("Roma");
    p.CapRes = QStringLiteral("00100");
    p.Estremi = QStringLiteral("Dott. Mario Rossi <consulente> & socio");
    p.TelCasa = QStringLiteral("06 1234567");
    p.TelCel = QStringLiteral("0039 333 1234567");
    p.Email = QStringLiteral("mario.rossi@libero.it");
    p.CodFisc = QStringLiteral("RSSMRA70B01D704X");
    p.Carta = QStringLiteral("4111111111111111");
    p.ScadeCarta = QStringLiteral("12/2028");
    p.PartitaIva = QStringLiteral("00743110157");
    p.Iban = QStringLiteral("IT60X0542811101000000123456");
    p.Documento = QStringLiteral("Carta d'identit\u00E0 n. CA12345AB");
    p.CausaleRigo1 = QStringLiteral("Consulenza fiscale");
    p.CausaleRigo2 = QStringLiteral("saldo \u20AC 150,00");
    p.Titoli = QStringLiteral("Dott.");
    p.Prodotti = QStringLiteral("730 & Unico");
    p.Zona = QStringLiteral("Centro");
    p.Note = QStringLiteral("Cliente storico");
    p.Ricontatta = QStringLiteral("No");
    p.File01 = QStringLiteral("contratto.pdf");
    p.Desc01 = QStringLiteral("Contratto firmato");
    return p;
}

// Born abroad (no province of birth), a residence known only by its province.
TSchedaPagatore citta()
{
    // Every field not set here stays empty. gridRowsComeFromTheCards expects this to give "Parigi
    // " and " MI" in the grid, with the blank kept beside the missing province.
    TSchedaPagatore p;
    p.Cliente = QStringLiteral("Citt\u00E0 Anna");
    p.ComuneNasc = QStringLiteral("Parigi");
    p.ProvRes = QStringLiteral("MI");
    p.Questioni = QStringLiteral("Sollecitare il saldo");
    p.Note = QStringLiteral("\u00C8 socia dal 2010");
    p.Ricontatta = QStringLiteral("S\u00EC");
    return p;
}

// The two cards in file order, which become grid rows 1 and 2.
const QList<TSchedaPagatore> kTwoCards = {rossi(), citta()};

// A card whose texts name its number.
TSchedaPagatore numbered(int n)
{
    // Starts from the full card so that each numbered card fills every column, and only the name,
    // note and province of birth differ.
    TSchedaPagatore p = rossi();
    p.Cliente = QStringLiteral("Pagatore %1").arg(n);
    p.Note = QStringLiteral("Nota %1").arg(n);
    // Every third card has no province of birth. Cards 3, 6 and 9 therefore join their birth town
    // with an empty province, while 1 and 2 keep "FC".
    p.ProvNasc = n % 3 == 0 ? QString() : QStringLiteral("FC");
    return p;
}

// Cards numbered 1 to count in order. A count of 0 or less gives an empty list.
QList<TSchedaPagatore> numberedCards(int count)
{
    QList<TSchedaPagatore> cards;
    for (int n = 1; n <= count; ++n)
        cards.append(numbered(n));
    return cards;
}

// Lays the cards' encoded bytes end to end, the way the payer file holds them. An empty list gives
// an empty array, which is how the empty-file case is written.
QByteArray encoded(const QList<TSchedaPagatore> &cards)
{
    QByteArray bytes;
    for (const TSchedaPagatore &p : cards)
        bytes += p.encode();
    return bytes;
}

// A card's bytes with field holding stored as it is, length byte included,
// however odd: the place is that of the field's length byte, found as the
// only non-zero byte of a card holding nothing else.
QByteArray withStored(QByteArray card, QString TSchedaPagatore::*field, const QByteArray &stored)
{
    TSchedaPagatore probe;
    // A 256-character value is more than any field holds. Its length byte is then the first
    // non-zero byte, because the text comes after it.
    probe.*field = QString(256, u'x');
    const QByteArray bytes = probe.encode();
    qsizetype place = 0;
    while (bytes.at(place) == 0)
        ++place;
    // The probe's length byte is taken as the field's width, since the over-long value was stored
    // cut to what the field holds.
    const int width = static_cast<unsigned char>(bytes.at(place));
    // The length byte gets the stored size capped at 255 so it fits one byte. A 300-byte value
    // records 255 even when the field is only 250 wide.
    card[place] = char(qMin<qsizetype>(stored.size(), 255));
    // The text is cut to the width and padded with zero bytes, so the card keeps its size and
    // later fields stay in place. For example, the 9 bytes "a<b & c>d" are followed by zeros up to
    // the width.
    card.replace(place + 1, width, stored.left(width).leftJustified(width, '\0'));
    return card;
}

// Expected start of every sheet, titled "Riepilogo Pagatori".
const QByteArray kDocumentStart = documentStart("Riepilogo Pagatori");

// Builds the expected header row: 25 bold, left-aligned cells with fixed widths. There is no
// numbering column, unlike the grid's 26 columns.
QByteArray headerRow()
{
    // These widths belong to the sheet and do not match the grid's column widths. Date of birth,
    // for example, is 200 here and 120 in the grid.
    const QList<QPair<QByteArray, int>> titles = {
        {"Cognome e nome Pagatore", 250}, {"Dati identificativi", 300},
        {"Data di nascita", 200},         {"Comune di nascita", 250},
        {"Recapito preferenziale", 250},  {"Indirizzo di residenza", 300},
        {"Comune di residenza", 250},     {"Tel. casa", 250},
        {"Tel. ufficio", 250},            {"Tel. cellulare", 250},
        {"Fax", 250},                     {"E-mail", 250},
        {"Codice fiscale", 250},          {"Partita IVA", 250},
        {"Carta di credito n.", 300},     {"Scadenza", 150},
        {"IBAN", 300},                    {"Estremi documento", 280},
        {"Causale pagamento (rigo 1)", 250}, {"Causale pagamento (rigo 2)", 250},
        {"Titoli e qualifiche", 280},     {"Prodotti e servizi di interesse", 300},
        {"Zona di appartenenza", 250},    {"Questioni in sospeso", 300},
        {"Note", 300},
    };
    QByteArray row = "<tr>";
    for (const auto &[title, width] : titles)
        row += "<td style=\"text-align: left; font-weight: bold;\" width=" + QByteArray::number(width) + ">" + title
               + "</td>";
    return row + "</tr>";
}

} // namespace

// Runs each slot as one test over a temporary folder that holds both the payer file and the sheet.
// Window, grid and message checks go through the ExportFixture helpers.
class TestExpClienti : public QObject
{
    Q_OBJECT

private:
    // Replaced in each init, so every test starts with an empty folder. The folder it replaces is
    // removed when its QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Tests set answers on it for the yes/no boxes, then read back the boxes shown (messages,
    // texts()) and the files opened (opened).
    std::unique_ptr<DesktopLog> m_log;

    // The payer file's path for a program folder given with a trailing slash.
    QString payerPath() const { return PayerFilePath(m_dir->path() + QLatin1Char('/')); }
    // The sheet that the window's export is expected to write, in the same folder as the payer
    // file.
    QString xlsPath() const { return m_dir->filePath(QStringLiteral("Pagatori.xls")); }
    // A context rooted at the temporary folder, with no second member.
    AppContext context() const { return {ProgramFolder(m_dir->path() + QLatin1Char('/')), nullptr}; }

    // A failing QVERIFY inside this helper marks the test failed but returns only from the helper.
    // The calling test goes on running.
    void writeCards(const QList<TSchedaPagatore> &cards) { QVERIFY(writeBytes(payerPath(), encoded(cards))); }
    std::unique_ptr<TfrmExpClienti> openWindow()
    {
        // The pointer, left over a button by an earlier test, would change the status line.
        QCursor::setPos(-1000, -1000);
        // The window reads the payer file when it is built.
        auto window = std::make_unique<TfrmExpClienti>(context());
        window->show();
        // One pass of the event loop lets the window lay out and show any load message before the
        // test looks. Tests that expect a message still wait for it with QTRY.
        QCoreApplication::processEvents();
        return window;
    }

private slots:
    // Runs before each test function. Each test gets a new folder and a log that has no messages
    // and no queued answers.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_log = std::make_unique<DesktopLog>();
    }

    // Ends the log after each test. The folder lives on until the next init replaces it.
    void cleanup() { m_log.reset(); }

    // Each grid row is its number from 1 followed by 25 texts. The birth town is joined to its
    // province and the residence town to its province, each with one blank.
    void gridRowsComeFromTheCards()
    {
        writeCards(kTwoCards);
        // Starts from NotOpened so the comparison below shows that LoadPayerGrid set the value
        // itself.
        PayerExport::Loaded loaded = PayerExport::Loaded::NotOpened;
        const QList<QStringList> rows = LoadPayerGrid(payerPath(), &loaded);
        QCOMPARE(loaded, PayerExport::Loaded::Complete);
        const QList<QStringList> expected{
            {"1", "Rossi Mario", "Dott. Mario Rossi <consulente> & socio", "01/02/1970", QStringLiteral("Forl\u00EC FC"),
             "Cellulare", "Via Roma 1", "Roma RM", "06 1234567", "", "0039 333 1234567", "", "mario.rossi@libero.it",
             "RSSMRA70B01D704X", "00743110157", "4111111111111111", "12/2028", "IT60X0542811101000000123456",
             QStringLiteral("Carta d'identit\u00E0 n. CA12345AB"), "Consulenza fiscale",
             QStringLiteral("saldo \u20AC 150,00"), "Dott.", "730 & Unico", "Centro", "", "Cliente storico"},
            // The blank before a missing province stays in the grid; the export trims it.
            {"2", QStringLiteral("Citt\u00E0 Anna"), "", "", "Parigi ", "", "", " MI", "", "", "", "", "", "", "", "",
             "", "", "", "", "", "", "", "", "Sollecitare il saldo", QStringLiteral("\u00C8 socia dal 2010")},
        };
        QCOMPARE(rows, expected);
    }

    void exportOfTwoCardsIsExact()
    {
        writeCards(kTwoCards);
        auto window = openWindow();
        // Yes to exporting, then no to opening the sheet, so nothing is launched.
        m_log->answers = {true, false};
        click(*window, "cmdEsporta");
        QCOMPARE(m_log->texts(), (QStringList{kAskExport, kAskOpen}));

        // The sheet escapes <, > and & as entities and writes accented letters and the euro sign
        // as single bytes. The second row's "Parigi" and "MI" lose the blanks the grid keeps.
        const QByteArray expected = kDocumentStart + headerRow()
            + dataRow({"Rossi Mario", "Dott. Mario Rossi &lt;consulente&gt; &amp; socio", "01/02/1970", "Forl\xEC FC",
                       "Cellulare", "Via Roma 1", "Roma RM", "06 1234567", "", "0039 333 1234567", "",
                       "mario.rossi@libero.it", "RSSMRA70B01D704X", "00743110157", "4111111111111111", "12/2028",
                       "IT60X0542811101000000123456", "Carta d'identit\xE0 n. CA12345AB", "Consulenza fiscale",
                       "saldo \x80 150,00", "Dott.", "730 &amp; Unico", "Centro", "", "Cliente storico"})
            + dataRow({"Citt\xE0 Anna", "", "", "Parigi", "", "", "MI", "", "", "", "", "", "", "", "", "", "", "", "",
                       "", "", "", "", "Sollecitare il saldo", "\xC8 socia dal 2010"})
            + kDocumentEnd;
        QCOMPARE(fileBytes(xlsPath()), expected);
        // The whole-list export writes the same bytes.
        const QString listPath = m_dir->filePath(QStringLiteral("list.xls"));
        // The same rows exported through the list form must give identical bytes.
        QVERIFY(ExportPayers(listPath, LoadPayerGrid(payerPath())));
        QCOMPARE(fileBytes(listPath), expected);
    }

    // Both rows reach a zero-length payer file: one writes it empty, the other leaves the window
    // to create it.
    void noCardsGiveTenEmptyRows_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("empty file") << true;
        QTest::newRow("missing file, created empty") << false;
    }
    // With no cards the grid still shows 10 empty rows. The export then writes 10 data rows of 25
    // empty cells after the header.
    void noCardsGiveTenEmptyRows()
    {
        QFETCH(bool, fileExists);
        if (fileExists)
            writeCards({});
        auto window = openWindow();
        QCOMPARE(grid(*window)->model()->rowCount(), 10);
        QCOMPARE(text(grid(*window), 0, 0), QString());
        // In the missing-file row the window must have created the file, and left it empty.
        QVERIFY(QFile::exists(payerPath()));
        QCOMPARE(QFileInfo(payerPath()).size(), 0);

        m_log->answers = {true, false};
        click(*window, "cmdEsporta");
        QCOMPARE(m_log->texts(), (QStringList{kAskExport, kAskOpen}));
        QByteArray expected = kDocumentStart + headerRow();
        for (int row = 0; row < 10; ++row)
            expected += dataRow(QList<QByteArray>(25));
        expected += kDocumentEnd;
        QCOMPARE(fileBytes(xlsPath()), expected);
    }

    // A payer file that cannot be read whole is said so, and its grid is
    // never exported as if it were the file.
    void incompleteFileIsToldAndNotExported_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("firstCell");
        QTest::addColumn<ShownMessage>("told");
        QTest::newRow("folder in the way")
            << "folder" << 10 << "" << ShownMessage{Messages::Kind::Error, Messages::kArchiveFailure};
        QTest::newRow("link to a folder that is gone")
            << "dangling" << 10 << "" << ShownMessage{Messages::Kind::Error, Messages::kArchiveFailure};
    }
    void incompleteFileIsToldAndNotExported()
    {
        QFETCH(QString, damage);
        QFETCH(int, rows);
        QFETCH(QString, firstCell);
        QFETCH(ShownMessage, told);
        // The link points into a folder that is never made, so it dangles from the start.
        const QString gone = m_dir->filePath(QStringLiteral("gone/Pagatori.pro"));
        if (damage == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(payerPath()));
        else
            QVERIFY(QFile::link(gone, payerPath()));
        // Read before the window opens, so the end of the test can show that nothing was written
        // through the folder or the link.
        const QByteArray before = fileBytes(payerPath());
        // An earlier sheet whose bytes must survive the refused export.
        QVERIFY(writeBytes(xlsPath(), "esportazione precedente"));

        auto window = openWindow();
        // Waits, because the error box may come only after further events are handled.
        QTRY_COMPARE(m_log->messages.size(), 1);
        QCOMPARE(m_log->messages.at(0).kind, told.kind);
        QCOMPARE(m_log->messages.at(0).text, told.text);
        QTableView *g = grid(*window);
        QCOMPARE(g->model()->rowCount(), rows);
        QCOMPARE(text(g, 0, column(g, QStringLiteral("colCliente"))), firstCell);

        click(*window, "cmdEsporta");
        // Exactly two boxes: the load error, then the refusal. The export question is never asked.
        QCOMPARE(m_log->messages.size(), 2);
        QCOMPARE(m_log->messages.at(1).kind, Messages::Kind::Warning);
        QCOMPARE(m_log->messages.at(1).text, kExportRefused);
        QVERIFY(!m_log->texts().contains(kAskOpen));
        QCOMPARE(fileBytes(xlsPath()), QByteArray("esportazione precedente"));
        // Nothing replaced what was there.
        QCOMPARE(fileBytes(payerPath()), before);
        // The folder is still a folder, the link was not replaced by a file, and its missing
        // target was not created.
        QCOMPARE(QFileInfo(payerPath()).isDir(), damage == QLatin1String("folder"));
        QVERIFY(!QFile::exists(gone));
        QVERIFY(m_log->opened.isEmpty());
    }

    // A payer file ending in part of a card: the whole cards are exported,
    // and the box that says so tells what was left out and how to mend it.
    void partialLastCardIsLeftOutOfTheExport()
    {
        // Two whole cards followed by the first 700 bytes of a third.
        QVERIFY(writeBytes(payerPath(), encoded(kTwoCards) + numbered(3).encode().left(700)));
        const QByteArray before = fileBytes(payerPath());
        auto window = openWindow();
        // The load warning gives the 700 leftover bytes and counts the 2 complete cards shown.
        QTRY_COMPARE(m_log->messages.size(), 1);
        QCOMPARE(m_log->messages.at(0).kind, Messages::Kind::Warning);
        QCOMPARE(m_log->messages.at(0).text,
                 QStringLiteral("Attenzione: l'archivio dei Pagatori termina con una scheda incompleta (700 byte), "
                                "che non è mostrata nella griglia e non sarà esportata.\n\r\n\rSchede complete "
                                "mostrate: 2. Salvando una nuova scheda il file viene riparato."));
        QCOMPARE(grid(*window)->model()->rowCount(), 2);

        m_log->answers = {true, false};
        click(*window, "cmdEsporta");
        // Three boxes: the load warning, the export question, and a closing question that names
        // the 2 exported cards in place of the usual open question.
        QCOMPARE(m_log->messages.size(), 3);
        QCOMPARE(m_log->messages.at(1).text, kAskExport);
        QCOMPARE(m_log->messages.at(2).kind, Messages::Kind::Question);
        QCOMPARE(m_log->messages.at(2).text,
                 QStringLiteral("Le 2 schede complete dell'archivio sono state esportate con successo.\r\n\r\n"
                                "L'ultima scheda dell'archivio è incompleta e non è stata esportata: salvando una "
                                "nuova scheda il file viene riparato.\r\n\r\nSi vuole aprire il file di Excel?"));
        const QString twoCards = m_dir->filePath(QStringLiteral("two.xls"));
        // The window's sheet must equal the list export of the loaded rows, so the partial card
        // adds nothing.
        QVERIFY(ExportPayers(twoCards, LoadPayerGrid(payerPath())));
        QCOMPARE(fileBytes(xlsPath()), fileBytes(twoCards));
        QCOMPARE(fileBytes(payerPath()), before);
        QVERIFY(m_log->opened.isEmpty());
    }

    // A restore after minimising keeps the cells edited in the grid.
    void restoringKeepsEditedCells()
    {
        writeCards(kTwoCards);
        auto window = openWindow();
        QTableView *g = grid(*window);
        const int town = column(g, QStringLiteral("colComuneRes"));
        // Residence town is one of the editable columns.
        typeInto(g, 0, town, QStringLiteral("Cesena FC"));
        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        window->showNormal();
        QTRY_VERIFY(!window->isMinimized());
        QCoreApplication::processEvents();
        QCOMPARE(text(g, 0, town), QStringLiteral("Cesena FC"));
    }

    // Cards that vanish after the window counted them: the rows scrolled to
    // cannot be read, the user is told once, and the grid is not exported.
    void cardsLostWhileScrollingAreTold()
    {
        writeCards(numberedCards(500));
        auto window = openWindow();
        QTableView *g = grid(*window);
        QCOMPARE(g->model()->rowCount(), 500);
        QCOMPARE(text(g, 0, column(g, QStringLiteral("colCliente"))), QStringLiteral("Pagatore 1"));
        QVERIFY(m_log->messages.isEmpty());
        // After the window has counted 500 cards, the file is cut down to 100 whole cards.
        QVERIFY(QFile::resize(payerPath(), 100 * TSchedaPagatore::Size));

        g->setFocus();
        // Ctrl+End moves to row 499, past the cut. Its cell reads empty and one error box follows.
        QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(text(g, 499, column(g, QStringLiteral("colCliente"))), QString());
        QTRY_COMPARE(m_log->messages.size(), 1);
        QCOMPARE(m_log->messages.at(0).kind, Messages::Kind::Error);
        QCOMPARE(m_log->messages.at(0).text, Messages::kArchiveFailure);
        // Paging up reaches more rows that cannot be read, but the error must not be shown a
        // second time.
        QTest::keyClick(g, Qt::Key_PageUp);
        QCoreApplication::processEvents();
        QCOMPARE(m_log->messages.size(), 1);

        click(*window, "cmdEsporta");
        QCOMPARE(m_log->texts().last(), kExportRefused);
        // The refused export leaves no sheet at all, because none existed before.
        QVERIFY(!QFile::exists(xlsPath()));
    }

    // Cards lost between showing and exporting: the rows on screen were read,
    // but the sheet would miss cards, so it is not written.
    void cardsLostBeforeExportingAreTold()
    {
        writeCards(numberedCards(3));
        auto window = openWindow();
        QCOMPARE(text(grid(*window), 2, 1), QStringLiteral("Pagatore 3"));
        QVERIFY(writeBytes(xlsPath(), "esportazione precedente"));
        // Cut to two cards plus 10 bytes after all three rows were read and shown.
        QVERIFY(QFile::resize(payerPath(), 2 * TSchedaPagatore::Size + 10));
        // Only the export question is answered. The archive failure error then comes instead of
        // the open question.
        m_log->answers = {true};
        click(*window, "cmdEsporta");
        QCOMPARE(m_log->texts(), (QStringList{kAskExport, Messages::kArchiveFailure}));
        QCOMPARE(m_log->messages.at(1).kind, Messages::Kind::Error);
        QCOMPARE(fileBytes(xlsPath()), QByteArray("esportazione precedente"));
    }

    void windowShowsTheGrid()
    {
        writeCards(kTwoCards);
        auto window = openWindow();
        // Title, sizes and named child widgets are fixed values that the window is checked
        // against.
        QCOMPARE(window->windowTitle(), QStringLiteral(" Esporta archivio Pagatori in Microsoft Excel"));
        QCOMPARE(window->size(), QSize(862, 560));
        for (const char *name : {"imgLogo", "icoHand", "cmdEsporta", "cmdGuida", "cmdEsci", "panInfo", "shpInfo",
                                 "shpSfondo", "panContainer"})
            QVERIFY2(window->findChild<QWidget *>(QLatin1String(name)), name);
        QCOMPARE(window->findChild<QWidget *>(QStringLiteral("panContainer"))->size(), QSize(837, 533));
        QCOMPARE(window->findChild<QWidget *>(QStringLiteral("cmdEsporta"))->size(), QSize(49, 50));
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("panInfo"))->text(),
                 QStringLiteral("Esportazione archivio in Microsoft Excel."));
        QTableView *g = grid(*window);
        QCOMPARE(g->size(), QSize(821, 409));
        QVERIFY(g->alternatingRowColors());
        QCOMPARE(g->model()->rowCount(), 2);
        // Grid rows are 21 pixels high.
        QCOMPARE(g->verticalHeader()->sectionSize(0), 21);
        QVERIFY(m_log->messages.isEmpty());
    }

    void columnsAndWhichAreEditable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("editable");
        // Name, header, width and editability of each of the 26 grid columns. Exactly eight are
        // marked editable.
        const QList<std::tuple<const char *, const char *, int, bool>> columns = {
            {"colNum", "N.", 60, false},
            {"colCliente", "Cognome e nome Pagatore", 250, false},
            {"colEstremi", "Dati identificativi", 300, false},
            {"colDataNasc", "Data di nascita", 120, false},
            {"colComuneNasc", "Comune / Stato estero di nascita", 250, false},
            {"colRecapito", "Recapito preferenziale", 200, false},
            {"colIndirizzoRes", "Indirizzo di residenza", 250, false},
            {"colComuneRes", "Comune di residenza", 250, true},
            {"colTelCasa", "Tel. casa", 200, false},
            {"colTelUff", "Tel. ufficio", 200, false},
            {"colTelCel", "Tel. cellulare", 200, false},
            {"colFax", "Fax", 200, false},
            {"colEmail", "E-mail", 250, false},
            {"colCodFisc", "Codice fiscale", 150, false},
            {"colPartitaIva", "Partita IVA", 150, true},
            {"colCarta", "Carta di credito n.", 250, false},
            {"colScadeCarta", "Scadenza", 160, true},
            {"colIban", "IBAN", 250, true},
            {"colDocumento", "Estremi documento", 280, true},
            {"colOccupazione", "Causale pagamento (rigo 1)", 250, true},
            {"colCivile", "Causale pagamento (rigo 2)", 250, false},
            {"colTitoli", "Titoli e qualifiche", 280, true},
            {"colProdotti", "Prodotti e servizi di interesse", 300, false},
            {"colZona", "Zona di appartenenza", 250, false},
            {"colQuestioni", "Questioni in sospeso", 300, true},
            {"colNote", "Note", 350, false},
        };
        for (const auto &[name, header, width, editable] : columns)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(header) << width << editable;
    }
    void columnsAndWhichAreEditable()
    {
        QFETCH(QString, name);
        QFETCH(QString, header);
        QFETCH(int, width);
        QFETCH(bool, editable);
        writeCards(kTwoCards);
        auto window = openWindow();
        QTableView *g = grid(*window);
        // The numbering column is included, so the grid has one column more than the sheet's 25.
        QCOMPARE(g->model()->columnCount(), 26);
        const int c = column(g, name);
        QVERIFY(c >= 0);
        QCOMPARE(g->model()->headerData(c, Qt::Horizontal).toString(), header);
        QCOMPARE(g->columnWidth(c), width);
        const QString before = text(g, 0, c);
        // The cell is scrolled into view and made current so that F2 opens an editor on it, if the
        // column allows editing.
        g->scrollTo(g->model()->index(0, c));
        g->setCurrentIndex(g->model()->index(0, c));
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F2);
        // An editor line edit in the viewport is taken as the sign that the column is editable. No
        // editor means the cell stays read-only.
        QLineEdit *editor = g->viewport()->findChild<QLineEdit *>();
        QCOMPARE(editor != nullptr, editable);
        if (editor) {
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("nuovo"));
            QTest::keyClick(editor, Qt::Key_Return);
        }
        // Retried because the edited value may be committed only after later events.
        QTRY_COMPARE(text(g, 0, c), editable ? QStringLiteral("nuovo") : before);
    }

    void editedCellsAreExportedButNotStored()
    {
        writeCards(kTwoCards);
        const QByteArray stored = fileBytes(payerPath());
        auto window = openWindow();
        QTableView *g = grid(*window);
        // Leading and trailing blanks and markup are typed. The sheet is expected to hold them
        // trimmed and escaped.
        typeInto(g, 0, column(g, QStringLiteral("colComuneRes")), QStringLiteral("  Milano & <MI> "));
        typeInto(g, 1, column(g, QStringLiteral("colQuestioni")), QStringLiteral("Perch\u00E9 no"));
        m_log->answers = {true, false};
        click(*window, "cmdEsporta");
        const QByteArray file = fileBytes(xlsPath());
        QVERIFY(file.contains(">Milano &amp; &lt;MI&gt;</td>"));
        QVERIFY(!file.contains(">Roma RM</td>"));
        QVERIFY(file.contains(">Perch\xE9 no</td>"));
        QVERIFY(!file.contains("Sollecitare"));
        // Edits reach the sheet only and leave the payer file's bytes unchanged.
        QCOMPARE(fileBytes(payerPath()), stored);

        click(*window, "cmdEsci");
        auto again = openWindow();
        // A new window reads the stored text again, so the typed town is gone.
        QCOMPARE(text(grid(*again), 0, column(grid(*again), QStringLiteral("colComuneRes"))), QStringLiteral("Roma RM"));
    }

    // The window's export streams the stored bytes; it must write what the
    // grid shows, edited cells included, byte for byte as the whole list.
    void streamedExportMatchesTheGrid_data()
    {
        QTest::addColumn<QByteArray>("file");
        // A copy of the full card whose note and province length bytes are overwritten below.
        QByteArray damaged = rossi().encode();
        // Blanks, controls, markup and high bytes straight in the stored note,
        // and a length byte above the province's width.
        const QByteArray raw(" \t\x01" "a&b<c>\x80\x81\x9F\xE8\x1F\x7F" "d\x00" "e \x00\x20\x1F", 22);
        // The note's length byte sits just before its stored text.
        const qsizetype note = damaged.indexOf("Cliente storico") - 1;
        // The note's length byte is set to the raw text's 22 bytes, and the raw text is written in
        // place of the old note.
        damaged[note] = char(raw.size());
        damaged.replace(note + 1, raw.size(), raw);
        // The province of birth's length byte is set to 200, more than that field holds.
        damaged[damaged.indexOf("FC") - 1] = char(200);
        QTest::newRow("300 cards") << encoded(numberedCards(300));
        QTest::newRow("damaged fields") << damaged + citta().encode();
    }
    void streamedExportMatchesTheGrid()
    {
        QFETCH(QByteArray, file);
        QVERIFY(writeBytes(payerPath(), file));
        PayerGridModel model;
        // The model must load either file as complete, damage included.
        QCOMPARE(model.Load(payerPath()), PayerExport::Loaded::Complete);
        QList<QStringList> rows = LoadPayerGrid(payerPath());
        // Rows at or past rowCount are skipped, so the two-card file is edited only on rows 0 and
        // 1.
        for (int row : {0, 1, 63, 64, 200, 299}) {
            if (row >= model.rowCount())
                continue;
            const QString typed = QStringLiteral(" Rettifica & <%1> ").arg(row);
            // Column 17 is colIban, which is editable. The same text goes into the list rows, so
            // both exports see the edit.
            QVERIFY(model.setData(model.index(row, 17), typed));
            rows[row][17] = typed;
        }
        // Column 1, the payer's name, refuses edits.
        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("non modificabile")));
        const QString wholePath = m_dir->filePath(QStringLiteral("whole.xls"));
        QVERIFY(ExportPayers(wholePath, rows));
        QString error;
        // The streamed export of the model must give exactly the list export's bytes.
        QCOMPARE(ExportPayers(xlsPath(), model, &error), PayerExport::Outcome::Written);
        QCOMPARE(fileBytes(xlsPath()), fileBytes(wholePath));
        QVERIFY(fileBytes(xlsPath()).contains(">Rettifica &amp; &lt;1&gt;</td>"));
        // Neither export may change the payer file.
        QCOMPARE(fileBytes(payerPath()), file);
    }

    // Stored texts go from the card to the sheet without being decoded; they
    // must come out as the grid's texts do, in a plain field, in the first
    // field of the card, at full width and joined with a province, on rows
    // streamed whole and on a row with a typed cell.
    void storedTextsAsTheGridShowsThem_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");

        // Every byte value from 0x80 to 0x9F, each expected to pass through unchanged.
        QByteArray high;
        for (int b = 0x80; b <= 0x9F; ++b)
            high += char(b);
        // 250 x's with markup at positions 0, 15, 16, 31 and 249. The index mod 3 picks the
        // character: 0, 15 and 249 give &, and 16 and 31 give <.
        QByteArray wide(250, 'x');
        for (int i : {0, 15, 16, 31, 249})
            wide[i] = "&<>"[i % 3];
        QTest::newRow("markup") << QByteArray("a<b & c>d") << QByteArray("a&lt;b &amp; c&gt;d");
        QTest::newRow("quotes") << QByteArray("\"Da Mario\" l'oste") << QByteArray("\"Da Mario\" l'oste");
        QTest::newRow("leading zeros") << QByteArray("00743110157") << QByteArray("00743110157");
        QTest::newRow("accented letters") << QByteArray("Perch\xE8 citt\xE0") << QByteArray("Perch\xE8 citt\xE0");
        QTest::newRow("euro sign") << QByteArray("\x80 150,00") << QByteArray("\x80 150,00");
        QTest::newRow("bytes 0x80 to 0x9F") << high << high;
        QTest::newRow("empty") << QByteArray() << QByteArray();
        // As expected here, the blanks at both ends are trimmed, inner control bytes below 0x20
        // become blanks, and 0x7F is kept.
        QTest::newRow("blanks and controls") << QByteArray(" \t x\x01&\x1F\x7Fy \x1F ") << QByteArray("x &amp; \x7Fy");
        QTest::newRow("full width with markup") << wide
                                                << QByteArray(wide).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
        // 300 stored bytes come out as 250, the width of the note field, each of them escaped.
        QTest::newRow("longer than the field") << QByteArray(300, '<') << QByteArray(250, '<').replace("<", "&lt;");
    }
    void storedTextsAsTheGridShowsThem()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        using P = TSchedaPagatore;
        QByteArray file;
        // 150 cards, each with the same stored bytes in five fields. These include the card's
        // first field, the note and the residence province that is joined to a town.
        for (int n = 1; n <= 150; ++n) {
            QByteArray card = numbered(n).encode();
            for (QString P::*field : {&P::Cliente, &P::Note, &P::PartitaIva, &P::ComuneNasc, &P::ProvRes})
                card = withStored(card, field, stored);
            file += card;
        }
        QVERIFY(writeBytes(payerPath(), file));
        PayerGridModel model;
        QCOMPARE(model.Load(payerPath()), PayerExport::Loaded::Complete);
        // Index of colQuestioni, checked against the model's column name before it is used.
        const int questioni = 24;
        QCOMPARE(model.headerData(questioni, Qt::Horizontal, PayerGridModel::ColumnNameRole).toString(),
                 QStringLiteral("colQuestioni"));
        const QString typed = QStringLiteral("Perch\u00E9 <no> & \u20AC");
        // Row 70 gets a typed cell, so one row takes the edited path while the other 149 are
        // streamed whole.
        QVERIFY(model.setData(model.index(70, questioni), typed));
        QList<QStringList> rows = LoadPayerGrid(payerPath());
        rows[70][questioni] = typed;

        const QString wholePath = m_dir->filePath(QStringLiteral("whole.xls"));
        QVERIFY(ExportPayers(wholePath, rows));
        QString error;
        QCOMPARE(ExportPayers(xlsPath(), model, &error), PayerExport::Outcome::Written);
        const QByteArray sheet = fileBytes(xlsPath());
        QCOMPARE(sheet, fileBytes(wholePath));
        // The data cell markup used for every value, as the comparisons below expect it.
        const QByteArray cell = "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">";
        // Questioni, empty but on the typed row, then the note.
        QCOMPARE(sheet.count(cell + "</td>" + cell + written + "</td></tr>"), 149);
        QCOMPARE(sheet.count(cell + "Perch\xE9 &lt;no&gt; &amp; \x80</td>" + cell + written + "</td></tr>"), 1);
    }

    void answersDecideWhatHappens_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("opened");
        // No to exporting stops after one question. No or yes to opening decides only whether the
        // sheet is opened.
        QTest::newRow("No to exporting") << QList<bool>{false} << QStringList{kAskExport} << false << false;
        QTest::newRow("No to opening") << QList<bool>{true, false} << QStringList{kAskExport, kAskOpen} << true
                                       << false;
        QTest::newRow("Yes to opening") << QList<bool>{true, true} << QStringList{kAskExport, kAskOpen} << true
                                        << true;
    }
    void answersDecideWhatHappens()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, asked);
        QFETCH(bool, written);
        QFETCH(bool, opened);
        writeCards(kTwoCards);
        QVERIFY(writeBytes(xlsPath(), "esportazione precedente"));
        auto window = openWindow();
        m_log->answers = answers;
        click(*window, "cmdEsporta");
        QCOMPARE(m_log->texts(), asked);
        // The sheet counts as written only when its earlier content has been replaced.
        QCOMPARE(fileBytes(xlsPath()) != "esportazione precedente", written);
        QCOMPARE(m_log->opened.size(), opened ? 1 : 0);
        if (opened)
            QVERIFY2(m_log->opened.first().contains(xlsPath()), qPrintable(m_log->opened.first()));
    }

    void unwritableSheetGivesTheFailureMessage_data()
    {
        QTest::addColumn<bool>("folderInTheWay");
        QTest::newRow("folder in the way") << true;
        QTest::newRow("disk full") << false;
    }
    void unwritableSheetGivesTheFailureMessage()
    {
        QFETCH(bool, folderInTheWay);
        // 200 cards, which is enough for the written sheet to go over the 4096-byte limit.
        writeCards(numberedCards(200));
        if (folderInTheWay)
            QVERIFY(QDir().mkdir(xlsPath()));
        else
            QVERIFY(writeBytes(xlsPath(), "esportazione precedente"));
        auto window = openWindow();
        {
            // A file size limit makes the write fail even for root.
            FileSizeLimit limit(folderInTheWay ? RLIM_INFINITY : 4096);
            click(*window, "cmdEsporta");
        }
        // The export question, then the plain failure box.
        QCOMPARE(m_log->messages.size(), 2);
        QCOMPARE(m_log->messages.at(1).kind, Messages::Kind::Plain);
        QCOMPARE(m_log->messages.at(1).text, kExportFailure);
        if (folderInTheWay)
            QVERIFY(QFileInfo(xlsPath()).isDir());
        else
            QCOMPARE(fileBytes(xlsPath()), QByteArray("esportazione precedente"));
        // After the failure the folder holds only the payer file and the sheet path, with no other
        // files or folders left behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("Pagatori.pro"), QStringLiteral("Pagatori.xls")}));
        QVERIFY(m_log->opened.isEmpty());
    }

    void hoverTextsFollowThePointer()
    {
        auto window = openWindow();
        // Checks that the window's status texts follow the pointer over its controls.
        checkHoverTexts(*window);
    }

    void helpShowsTheExportHelp()
    {
        // Checks the help title and text the window shows.
        auto window = openWindow();
        checkHelp(*window, QStringLiteral("Esportazione archivio Pagatori in Microsoft Excel."),
                  QStringLiteral("Il pulsante Esporta archivio consente di esportare i dati anagrafici di tutti i "
                                 "Pagatori in un foglio di lavoro di Microsoft Excel, che potrà essere aperto con "
                                 "qualsiasi software in grado di gestire i file in formato XLS (ad esempio, con Open "
                                 "Office, Libre Office o Microsoft Office)."));
    }

    void exitClosesTheWindow()
    {
        auto window = openWindow();
        // Checks that exiting closes the window.
        checkExit(*window);
    }

    // The postcode is not a column of its own, so "00100" stands in the area
    // the card belongs to; a spreadsheet program must keep every leading zero.
    void spreadsheetProgramReadsTheCellsBack()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        // Skipped where no soffice executable is on the path.
        if (soffice.isEmpty())
            QSKIP("no spreadsheet program (soffice) installed");
        // Values with leading zeros, and a note with markup, quotes, a comma and an already
        // escaped entity, test what the spreadsheet program reads back.
        TSchedaPagatore zeros = rossi();
        zeros.Zona = QStringLiteral("00100");
        zeros.TelCel = QStringLiteral("00393331234567");
        zeros.TelCasa = QStringLiteral("0612345678");
        zeros.Note = QStringLiteral("a<b & c>d \"citato\", x&amp;y");
        writeCards({zeros, citta()});
        auto window = openWindow();
        m_log->answers = {true, false};
        click(*window, "cmdEsporta");
        QVERIFY(QFile::exists(xlsPath()));

        const QString out = m_dir->filePath(QStringLiteral("out"));
        QProcess convert;
        // A separate user profile under the temporary folder, so the conversion does not rely on
        // any existing profile.
        convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + m_dir->filePath(QStringLiteral("profile")),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                // Comma, double quote, UTF-8.
                                QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                                QStringLiteral("--outdir"), out, xlsPath()});
        // Waits up to 180 seconds for the conversion to end.
        QVERIFY(convert.waitForFinished(180000));
        const QByteArray csv = fileBytes(out + QStringLiteral("/Pagatori.csv"));
        QVERIFY2(!csv.isEmpty(), convert.readAllStandardError().constData());
        QList<QStringList> cells;
        // Splits the CSV into lines and drops a trailing carriage return before parsing each
        // line's cells.
        for (QString line : QString::fromUtf8(csv).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            cells.append(csvCells(line));
        }
        // One header row and one row per card, with 25 cells in each.
        QCOMPARE(cells.size(), 3);
        QCOMPARE(cells.at(0).first(), QStringLiteral("Cognome e nome Pagatore"));
        QCOMPARE(cells.at(0).size(), 25);
        QList<QStringList> expected;
        // The expected rows are the grid's rows without the numbering column and with each cell
        // trimmed, as the sheet writes them.
        for (const QStringList &row : LoadPayerGrid(payerPath())) {
            QStringList trimmed;
            for (const QString &cell : row.mid(1))
                trimmed << cell.trimmed();
            expected << trimmed;
        }
        QCOMPARE(cells.mid(1), expected);
        // Sheet columns 22, 9, 13 and 3 are the area, mobile phone, VAT number and birthplace. The
        // first three must keep their leading zeros.
        QCOMPARE(cells.at(1).at(22), QStringLiteral("00100"));
        QCOMPARE(cells.at(1).at(9), QStringLiteral("00393331234567"));
        QCOMPARE(cells.at(1).at(13), QStringLiteral("00743110157"));
        QCOMPARE(cells.at(1).at(3), QStringLiteral("Forl\u00EC FC"));
        QCOMPARE(cells.at(2).at(0), QStringLiteral("Citt\u00E0 Anna"));
    }
};

QUORVANE_GUI_TEST_MAIN(TestExpClienti)
#include "tst_expclienti.moc"
