/*
 * Tests the receipt search window opened from the receipt editor of a full Quorvane program. Each
 * test gets a fresh temporary folder, a DesktopLog and a program whose 2026 archive holds four
 * receipts, and init walks the start menu to the editor. search() clicks cmdTrova and runs the
 * test's checks inside the modal search window through UserActions::onNextModal. After it returns,
 * the editor's fields, the archive and the logged messages show what the search did. The clock is
 * fixed to 12/12/2026 10:30 for every test.
 */
#include "core/archive/ArchiveFiles.h"
#include "core/base/Clock.h"
#include "core/receipts/ReceiptSearch.h"
#include "gui/program/Quorvane.h"
#include "gui/receipts/MenuRicevute.h"
#include "gui/receipts/Ricevuta.h"

#include "support/DesktopLog.h"
#include "support/GuiTestMain.h"
#include "support/PdfWords.h"
#include "support/PrintDialogAnswer.h"
#include "support/Records.h"
#include "support/UserActions.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using R = TSchedaRicevuta;
using UserActions::find;

namespace {

// Gives each receipt a receiver of "Ditta " plus its number, so the editor's fields show which
// receipt was loaded.
R receipt(const QString &number, const QString &payer, const QString &total)
{
    R r = Records::receipt(number);
    r.Pagatore01 = payer;
    r.Pagatore02 = QStringLiteral("Via Roma 1");
    r.Causale01 = QStringLiteral("Affitto");
    r.Intero = total;
    r.Ricevente01 = QStringLiteral("Ditta ") + number;
    return r;
}

// The line is clicked once before the double click, both at the centre of its row.
void doubleClick(QListView *list, int row)
{
    const QRect place = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

} // namespace

class TestTrovaRic : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DesktopLog> m_log;
    std::unique_ptr<Quorvane> m_program;
    // This window belongs to m_program and is not owned here.
    TfrmRicevuta *m_editor = nullptr;

    // Returns the archive file for year "2026" inside the test folder.
    QString archivePath() const { return ReceiptArchivePath(m_dir->path() + QLatin1Char('/'), "2026"); }
    QString text(const char *name) const { return find<QLineEdit>(m_editor, name)->text(); }
    QString label(const char *name) const { return find<QLabel>(m_editor, name)->text(); }

    // Opens the search from the editor, lets check work in it, and closes it.
    void search(const std::function<void(QWidget *)> &check)
    {
        bool opened = false;
        UserActions::onNextModal([&](QWidget *search) {
            QCOMPARE(search->objectName(), QStringLiteral("frmTrovaRic"));
            QCOMPARE(find<QLabel>(search, "lblMemory")->text(), QStringLiteral("ricevuta"));
            opened = true;
            check(search);
        });
        UserActions::click(m_editor, "cmdTrova");
        QVERIFY(opened);
    }

private slots:
    void initTestCase()
    {
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 30)); });
    }

    void init()
    {
        // Each test starts from a new folder and program, so archive writes and window state never
        // carry over between tests.
        m_dir = std::make_unique<QTemporaryDir>();
        m_log = std::make_unique<DesktopLog>();
        m_program = std::make_unique<Quorvane>(ProgramFolder(m_dir->path()));
        m_editor = m_program->forms().frmRicevuta;
        // The equal lines of receipts 2 and 3 differ only in what the line does not show.
        QVERIFY(Records::writeArchive(archivePath(), {receipt("1", "Bianchi Anna", "10,00"),
                                                      receipt("7", "Rossi Mario", "20,00"),
                                                      receipt("7", "Rossi Mario", "20,00"),
                                                      receipt("12", "Verdi Rossella", "")}));
        QWidget *menu = m_program->forms().frmAvvio;
        menu->show();
        UserActions::click(menu, "btnRicevute");
        UserActions::click(m_program->forms().frmMenuRicevute, "btnApriPreventivi");
        QVERIFY(m_editor->isVisible());
        // The editor is made active so that keys and the next modal window start from it.
        m_editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_editor));
    }

    void cleanup()
    {
        m_program.reset();
        m_log.reset();
    }

    // A double click on a line, or a key on the line reached with Tab and
    // Down, loads its receipt.
    void doubleClickLoadsTheReceiptOfItsLine_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("first of two equal lines") << 0 << 0 << 0;
        QTest::newRow("second of two equal lines") << 1 << 0 << 0;
        int row = 0;
        for (const auto &[name, key] : UserActions::openLineKeys()) {
            QTest::newRow(name) << row << int(key.key()) << int(key.keyboardModifiers());
            row = 1 - row;
        }
    }

    void doubleClickLoadsTheReceiptOfItsLine()
    {
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        search([&](QWidget *search) {
            QVERIFY(find(search, "panAvvio")->isVisible());
            QVERIFY(!find(search, "panContainer")->isVisible());
            QCOMPARE(search->focusWidget(), find(search, "txtNumRic"));
            // Two criteria, both needed; the leading blank is part of the text.
            // With a key to open the line, the whole search goes by keys.
            if (key == 0) {
                // Only the two "7 Rossi Mario" receipts match both criteria: "rossi" finds "Rossi
                // Mario" in whatever case, and "7" excludes all the others.
                UserActions::type(search, "txtPagatore01", QStringLiteral("rossi"));
                UserActions::type(search, "txtNumRic", QStringLiteral("7"));
                UserActions::click(search, "btnCerca");
            } else {
                QTRY_VERIFY(search->isActiveWindow());
                UserActions::typeText(QStringLiteral("7"));
                QVERIFY(UserActions::tabTo("txtPagatore01"));
                UserActions::typeText(QStringLiteral("rossi"));
                QVERIFY(UserActions::tabTo("btnCerca"));
                UserActions::key(Qt::Key_Return);
            }
            QVERIFY(!find(search, "panAvvio")->isVisible());
            QCOMPARE(find<QLabel>(search, "lblTrovate")->text(),
                     QStringLiteral("Il presente riepilogo contiene 2 schede."));
            QCOMPARE(search->focusWidget(), find(search, "txtTrova"));
            auto *list = find<QListView>(search, "lstRecords");
            if (key == 0) {
                doubleClick(list, row);
                return;
            }
            // Two Tabs move the focus from txtTrova to the list.
            UserActions::key(Qt::Key_Tab);
            UserActions::key(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), list);
            QCOMPARE(list->currentIndex().row(), 0);
            // The line Enter would open shows as chosen.
            QTRY_VERIFY(list->selectionModel()->isSelected(list->currentIndex()));
            for (int i = 0; i < row; ++i)
                UserActions::key(Qt::Key_Down);
            UserActions::key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QTRY_VERIFY(!search->isVisible());
        });
        QCOMPARE(label("lblPosizione"), QString::number(row + 2));
        QCOMPARE(text("txtRicevente01"), QStringLiteral("Ditta 7"));
        QCOMPARE(text("txtPagatore01"), QStringLiteral("Rossi Mario"));
        QCOMPARE(text("txtPagatore02"), QStringLiteral("Via Roma 1"));
        QVERIFY(m_log->messages.isEmpty());

        // The editor then saves over that receipt and no other.
        UserActions::type(m_editor, "txtCausale02", QStringLiteral("saldo"));
        UserActions::click(m_editor, "cmdSalva");
        const QList<R> stored = Records::readArchive(archivePath());
        QCOMPARE(stored.size(), 4);
        // Archive index row + 1 is position row + 2, the receipt that was loaded; the equal
        // receipt at index 2 - row must keep its empty Causale02.
        QCOMPARE(stored.at(row + 1).Causale02, QStringLiteral("saldo"));
        QCOMPARE(stored.at(2 - row).Causale02, QString());
    }

    void blankCriteriaListEveryReceiptAndPrint()
    {
        const QString printed = m_dir->filePath(QStringLiteral("ricevute.pdf"));
        QString job;
        const PrintDialogAnswer toFile([printed, &job](QPrinter &printer) {
            job = printer.docName();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        });
        search([&](QWidget *search) {
            UserActions::click(search, "btnCerca");
            auto *list = find<QListView>(search, "lstRecords");
            QCOMPARE(list->model()->rowCount(), 4);
            // The last line is Verdi Rossella, whose empty total must not break the line's text.
            QCOMPARE(list->model()->index(3, 0).data().toString(),
                     ReceiptListLine(receipt("12", "Verdi Rossella", "")));
            // Quick find wraps round to the first line holding the key.
            UserActions::type(search, "txtTrova", QStringLiteral("ROSS"));
            UserActions::click(search, "btnTrova");
            QCOMPARE(list->currentIndex().row(), 1);
            UserActions::click(search, "btnTrova");
            QCOMPARE(list->currentIndex().row(), 2);
            UserActions::click(search, "btnStampa");
        });
        QVERIFY(m_log->messages.isEmpty());
        // Printing the list loads no receipt into the editor.
        QCOMPARE(label("lblPosizione"), QString());
        QCOMPARE(job, QStringLiteral("Riepilogo ricevute di pagamento"));
        if (!PdfWords::haveTool("pdftotext"))
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString words = PdfWords::run(QStringLiteral("pdftotext"), {printed, QStringLiteral("-")});
        QVERIFY(words.contains(QStringLiteral("Riepilogo ricevute di pagamento")));
        QVERIFY(words.contains(QStringLiteral("Verdi Rossella")));
        // The fixed clock gives the date, and the footer must not add the time.
        QVERIFY(words.contains(QStringLiteral("Stampa eseguita in data 12/12/2026")));
        QVERIFY(!words.contains(QStringLiteral("alle ore")));
    }

    // The archive changed between the search and the double-click: nothing
    // is loaded as if it were the receipt listed.
    void receiptChangedMeanwhileIsNotLoaded()
    {
        search([&](QWidget *search) {
            UserActions::click(search, "btnCerca");
            {
                // The archive is closed at the end of this block, before the double click reads it
                // again.
                ReceiptArchive archive(archivePath());
                QVERIFY(archive.Open());
                QVERIFY(archive.Overwrite(1, receipt("1", "Gialli Carla", "10,00")));
            }
            doubleClick(find<QListView>(search, "lstRecords"), 0);
            // The search window stays open, so the user can search again.
            QVERIFY(search->isVisible());
        });
        QCOMPARE(m_log->texts(),
                 QStringList{QStringLiteral("Attenzione: la ricevuta scelta è stata modificata nel frattempo.\n\r\n\r"
                                            "Ripetere la ricerca per visualizzarla.")});
        QCOMPARE(label("lblPosizione"), QString());
        QCOMPARE(text("txtPagatore01"), QString());
    }

    void unreadableArchiveKeepsTheCriteria()
    {
        // Replacing the archive file with a folder makes it impossible to open.
        QFile::remove(archivePath());
        QVERIFY(QDir().mkpath(archivePath()));
        search([&](QWidget *search) {
            UserActions::click(search, "btnCerca");
            // The criteria panel stays in view, and the waiting label is hidden again after the
            // failure.
            QVERIFY(find(search, "panAvvio")->isVisible());
            QVERIFY(!find(search, "lblAttendere")->isVisible());
        });
        QCOMPARE(m_log->texts(),
                 QStringList{QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                                            "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                                            "installazione del programma.")});
        // The failed search leaves the folder in place.
        QVERIFY(QFileInfo(archivePath()).isDir());
    }
};

QUORVANE_GUI_TEST_MAIN(TestTrovaRic)
#include "tst_trovaric.moc"
