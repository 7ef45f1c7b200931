/*
 * GUI tests for the period-summary query window and the summary it opens, driven only through
 * simulated mouse, keyboard and wheel input. Each test gets a fresh temporary folder, program
 * instance and message log. It reaches the query through the start menu, writes any receipt
 * archive it needs, and fills the year and period with ask(). show() then presses the display
 * button and checks the modal summary from inside a callback while that window is open. Messages
 * the program raises are read back from the DesktopLog, and the clock is fixed so the default year
 * and the printed footer date are known.
 */
#include "core/archive/ArchiveFiles.h"
#include "core/base/Clock.h"
#include "core/receipts/ReceiptSearch.h"
#include "gui/program/Quorvane.h"
#include "gui/summary/MenuRiepCosti.h"

#include "support/DesktopLog.h"
#include "support/GuiTestMain.h"
#include "support/PdfWords.h"
#include "support/PrintDialogAnswer.h"
#include "support/Records.h"
#include "support/ScreenText.h"
#include "support/UserActions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QtTest>
#include <QWheelEvent>
#include <QWindow>

#include <memory>

using R = TSchedaRicevuta;
using UserActions::find;

namespace {

using Records::receipt;

// Picks a value as the user does: opens the drop-down list with the mouse
// and moves to the value with the keys (the list ignores a click that comes
// as soon as it opens).
void choose(QComboBox *list, const QString &text)
{
    // The click only opens the popup; the value is then reached from the top by key presses, so a
    // row at index 2 needs Home and two Downs.
    UserActions::clickAt(list);
    QAbstractItemView *view = list->view();
    QTRY_VERIFY(view->isVisible());
    QTest::keyClick(view, Qt::Key_Home);
    // If the text is missing, findText gives -1 and no Down is pressed, so the first row is picked
    // and the final QCOMPARE fails.
    for (int row = list->findText(text); row > 0; --row)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    // Return must both accept the row and close the popup before the focus and value checks can
    // mean anything.
    QTRY_VERIFY(!view->isVisible());
    // The closed list hands the keyboard back to its window.
    QTRY_VERIFY(list->window()->isActiveWindow());
    QCOMPARE(list->currentText(), text);
}

// One query as the user would fill it; an empty day or month field means that list is left
// untouched.
struct Query
{
    QString year;
    QString startDay;
    QString startMonth;
    QString endDay;
    QString endMonth;
};

} // namespace

// Registered so the data-driven test can keep a whole Query in one column.
Q_DECLARE_METATYPE(Query)

class TestRiepCosti : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Collects every message box the program raises, so tests compare message texts and kinds
    // instead of clicking dialogs away.
    std::unique_ptr<DesktopLog> m_log;
    std::unique_ptr<Quorvane> m_program;
    // Not owned here: it points into m_program's forms, and init() sets it again after each new
    // program is made.
    TfrmMenuRiepCosti *m_query = nullptr;

    // Where the program keeps the receipt archive of the given year inside the test's temporary
    // folder; tests write it beforehand or check whether the program created it.
    QString archive(const QString &year = QStringLiteral("2026")) const
    {
        return ReceiptArchivePath(m_dir->path() + QLatin1Char('/'), year);
    }
    QComboBox *list(const char *name) const { return find<QComboBox>(m_query, name); }
    void ask(const Query &query)
    {
        // The year is always typed. Typing into an empty year is how the short-year case gets its
        // three digits.
        UserActions::type(m_query, "txtAnno", query.year);
        const std::pair<const char *, QString> picks[] = {{"txtGiornoInizio", query.startDay},
                                                          {"txtMeseInizio", query.startMonth},
                                                          {"txtGiornoFine", query.endDay},
                                                          {"txtMeseFine", query.endMonth}};
        for (const auto &[name, value] : picks) {
            // Skipping empty values leaves that list at its current value, which is how the data
            // rows leave a required day or month unset.
            if (!value.isEmpty())
                choose(list(name), value);
        }
    }
    // Runs the query and hands the summary window to check before closing it.
    void show(const std::function<void(QWidget *)> &check)
    {
        // Set only after the name and maximized checks pass; a failure there returns from the
        // callback early, and the QVERIFY below then fails too instead of passing silently.
        bool shown = false;
        // Registered before the click so it is in place when the modal summary opens. The check
        // runs while the summary is still shown.
        UserActions::onNextModal([&](QWidget *summary) {
            QCOMPARE(summary->objectName(), QStringLiteral("frmRiepCosti"));
            QVERIFY(summary->isMaximized());
            shown = true;
            check(summary);
        });
        UserActions::click(m_query, "btnVisualizza");
        QVERIFY(shown);
        // The wait label must be hidden again once the summary has closed.
        QVERIFY(!find<QLabel>(m_query, "lblAttendere")->isVisible());
    }
    static QStringList lines(QWidget *summary)
    {
        QStringList all;
        const QAbstractItemModel *model = find<QListView>(summary, "lstRecords")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            all.append(model->index(row, 0).data().toString());
        return all;
    }

private slots:
    void initTestCase()
    {
        // A fixed moment, so the default year and the date printed in the footer are the same on
        // every run.
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 30)); });
    }

    void init()
    {
        // A new folder per test keeps archives written or created by one test out of the next. The
        // old folder is deleted when this pointer is replaced.
        m_dir = std::make_unique<QTemporaryDir>();
        m_log = std::make_unique<DesktopLog>();
        m_program = std::make_unique<Quorvane>(ProgramFolder(m_dir->path()));
        m_query = m_program->forms().frmMenuRiepCosti;
        // As the user gets there: through the start menu's entry.
        QWidget *menu = m_program->forms().frmAvvio;
        menu->show();
        UserActions::click(menu, "btnRiepilogo");
        QVERIFY(m_query->isVisible());
        QVERIFY(!menu->isVisible());
        m_query->activateWindow();
        // Key presses sent through UserActions need the query to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(m_query));
    }

    void cleanup()
    {
        // The program is destroyed while the log still exists; the log goes second.
        m_program.reset();
        m_log.reset();
    }

    void showingPreparesTheQueryAndEsciGoesBack()
    {
        QCOMPARE(m_query->windowTitle(), QStringLiteral(" Quorvane - Riepilogo Incassi"));
        QCOMPARE(find<QLineEdit>(m_query, "txtAnno")->text(), QStringLiteral("2026"));
        QCOMPARE(find<QLabel>(m_query, "lblAnnoInizio")->text(), QStringLiteral("2026"));
        // On opening, focus starts on txtEsecutore, not on the year.
        QCOMPARE(QApplication::focusWidget(), find<QWidget>(m_query, "txtEsecutore"));
        // The year is digits only and mirrored beside both months as it is typed.
        UserActions::type(m_query, "txtAnno", QStringLiteral("20a2x5"));
        // Only the digits of "20a2x5" are kept, so the field reads 2025 and the labels beside both
        // months follow it.
        QCOMPARE(find<QLineEdit>(m_query, "txtAnno")->text(), QStringLiteral("2025"));
        QCOMPARE(find<QLabel>(m_query, "lblAnnoFine")->text(), QStringLiteral("2025"));
        // Days and months are chosen from their lists, never typed.
        list("txtGiornoInizio")->setFocus();
        UserActions::keys(list("txtGiornoInizio"), QStringLiteral("05"));
        UserActions::press(Qt::Key_Down);
        // Typing digits and pressing Down on the closed list leave it with no current value.
        QCOMPARE(list("txtGiornoInizio")->currentText(), QString());
        // Enter walks the fields to the button without pressing it.
        find<QWidget>(m_query, "txtAnno")->setFocus();
        // From the year, each Return moves one step along this order; the last press only reaches
        // the button and does not trigger it, which the empty log then confirms.
        const char *ring[] = {"txtEsecutore", "txtCCP", "txtGiornoInizio", "txtMeseInizio",
                              "txtGiornoFine", "txtMeseFine", "btnVisualizza"};
        for (const char *next : ring) {
            UserActions::press(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(next));
        }
        QVERIFY(m_log->messages.isEmpty());

        // Esci hides the query and shows the start menu again.
        UserActions::click(m_query, "btnEsci");
        QVERIFY(!m_query->isVisible());
        QVERIFY(m_program->forms().frmAvvio->isVisible());
    }

    void periodFaultsAreSaidWithTheirFocus_data()
    {
        QTest::addColumn<Query>("query");
        QTest::addColumn<QString>("text");
        // The message kind is kept as an int and compared through int(...) in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("focus");
        // Warning is expected for missing or badly formed fields. Plain is expected for a date
        // that does not exist and for an end before the start.
        const auto warning = int(Messages::Kind::Warning);
        const auto plain = int(Messages::Kind::Plain);
        // A three-digit year is rejected before any day or month is looked at.
        QTest::newRow("short year") << Query{"226", "01", "Marzo", "02", "Marzo"}
                                    << "Attenzione: indicare l'anno solare utilizzando quattro cifre." << warning
                                    << "txtAnno";
        // The empty start day makes ask() skip that list, so it keeps its empty starting value.
        QTest::newRow("no start day")
            << Query{"2026", "", "Marzo", "02", "Marzo"}
            << "Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata." << warning
            << "txtGiornoInizio";
        QTest::newRow("no end month")
            << Query{"2026", "01", "Marzo", "02", ""}
            << "Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a cascata." << warning
            << "txtMeseFine";
        // April has 30 days, so day 31 names a date that does not exist and focus goes back to the
        // end day.
        QTest::newRow("31 April") << Query{"2026", "01", "Aprile", "31", "Aprile"}
                                  << "Attenzione: la data 31/04/2026 di fine intervallo non esiste.\n\r\n\rPer poter "
                                     "visualizzare il riepilogo è necessario indicare una data valida."
                                  << plain << "txtGiornoFine";
        QTest::newRow("29 February of a common year")
            << Query{"2026", "29", "Febbraio", "31", "Marzo"}
            << "Attenzione: la data 29/02/2026 di inizio intervallo non esiste.\n\r\n\rPer poter visualizzare il "
               "riepilogo è necessario indicare una data valida."
            << plain << "txtGiornoInizio";
        // Here focus stays on the button instead of going to one field.
        QTest::newRow("end before start")
            << Query{"2026", "10", "Marzo", "09", "Marzo"}
            << "Attenzione: la data di fine intervallo (09/03/2026) non può essere anteriore a quella di inizio "
               "intervallo (10/03/2026).\n\r\n\rPer poter visualizzare il riepilogo è necessario indicare un "
               "intervallo di tempo valido."
            << plain << "btnVisualizza";
    }

    void periodFaultsAreSaidWithTheirFocus()
    {
        QFETCH(Query, query);
        QFETCH(QString, text);
        ask(query);
        UserActions::click(m_query, "btnVisualizza");
        // Exactly one message is expected: the first fault found is the only one reported.
        QCOMPARE(m_log->texts(), QStringList{text});
        QTEST(int(m_log->messages.last().kind), "kind");
        QTEST(m_query->focusWidget()->objectName(), "focus");
        QVERIFY(!find<QLabel>(m_query, "lblAttendere")->isVisible());
        // A rejected query must not create the year's archive file.
        QVERIFY(!QFile::exists(archive(query.year)));
    }

    void summaryListsTotalsFindsAndPrints()
    {
        // Expected result: receipt 2 (Rossi Mario) and receipt 5 (de rossi luca) are listed, which
        // shows the "ROSSI" filter ignores case. Receipts 1 and 6 fall outside March, and 3 does
        // not match the name. Receipt 4 is not expected either.
        QVERIFY(Records::writeArchive(archive(), {
                                                     receipt("1", "28/02/2026", "Rossi Mario", "Affitto", "100,00"),
                                                     receipt("2", "01/03/2026", "Rossi Mario", "Affitto", "0,10"),
                                                     receipt("3", "15/03/2026", "Bianchi Anna", "Piano", "40,00"),
                                                     receipt("4", "16/03/2026", "De Rossi Luca", "Saldo", ""),
                                                     receipt("5", "31/03/2026", "de rossi luca", "Acconto", "0,20"),
                                                     receipt("6", "01/04/2026", "Rossi Mario", "Affitto", "9,00"),
                                                 }));
        ask({"2026", "01", "Marzo", "31", "Marzo"});
        UserActions::type(m_query, "txtEsecutore", QStringLiteral("ROSSI"));
        const QString printed = m_dir->filePath(QStringLiteral("riepilogo.pdf"));
        QString job;
        // Stands in for the print dialog: it records the job name and sends output to a PDF file
        // in the temporary folder, so no printer is used.
        const PrintDialogAnswer toFile([printed, &job](QPrinter &printer) {
            job = printer.docName();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        });
        show([&](QWidget *summary) {
            QCOMPARE(lines(summary),
                     (QStringList{ReceiptListLine(receipt("2", "01/03/2026", "Rossi Mario", "Affitto", "0,10")),
                                  ReceiptListLine(receipt("5", "31/03/2026", "de rossi luca", "Acconto", "0,20"))}));
            // The total of the two listed lines: 0,10 + 0,20 = 0,30, written with a decimal comma.
            QCOMPARE(find<QLabel>(summary, "lblTotCosti")->text(), QStringLiteral("0,30"));
            QCOMPARE(find<QLabel>(summary, "lblIntervallo")->text(),
                     QStringLiteral("Dal   01/03/2026   al   31/03/2026"));
            // The name filter as typed appears as the summary's heading.
            QCOMPARE(find<QLabel>(summary, "titTipologia")->text(), QStringLiteral("ROSSI"));
            QCOMPARE(summary->focusWidget(), find<QWidget>(summary, "txtTrova"));

            auto *view = find<QListView>(summary, "lstRecords");
            UserActions::type(summary, "txtTrova", QStringLiteral("acconto"));
            UserActions::click(summary, "btnTrova");
            // Searching "acconto" selects row 1, the second listed receipt, so the search also
            // ignores case.
            QCOMPARE(view->currentIndex().row(), 1);

            UserActions::click(summary, "btnStampa");
        });
        // Printing first asks for confirmation, and that question is the only message in the whole
        // run.
        QCOMPARE(m_log->texts(), QStringList{QStringLiteral("Si vuole stampare il presente riepilogo?")});
        QVERIFY(QFile::exists(archive()));
        // The job is named after the list, not after the layout every list shares.
        QCOMPARE(job, QStringLiteral("Riepilogo incassi"));

        // The layout checks below need poppler's pdftotext; without it the test is skipped rather
        // than failed.
        if (!PdfWords::haveTool("pdftotext"))
            QSKIP("pdftotext (poppler-utils) is not installed");
        const std::vector<PdfWords::Word> words = PdfWords::words(printed);
        // The title above the lines, then the two receipts, the dashes, the
        // period and the total, then the footer.
        const auto top = [&](const QString &text) {
            const PdfWords::Word *word = PdfWords::find(words, text);
            return word ? word->yMin : -1.0;
        };
        const QStringList order = {QStringLiteral("incassi"), QStringLiteral("Affitto"), QStringLiteral("Acconto"),
                                   QStringLiteral("INTERVALLO"), QStringLiteral("TOTALE"),
                                   QStringLiteral("eseguita")};
        // Each word must exist and sit strictly higher on the page than the next one in the list.
        for (qsizetype i = 0; i + 1 < order.size(); ++i)
            QVERIFY2(top(order[i]) >= 0 && top(order[i]) < top(order[i + 1]), qPrintable(order[i]));
        const double totalLine = top(QStringLiteral("TOTALE"));
        QStringList total;
        for (const PdfWords::Word &word : words) {
            // Words whose top is within one point of TOTALE's top count as the same printed line,
            // joined in the order pdftotext gives them.
            if (qAbs(word.yMin - totalLine) < 1)
                total.append(word.text);
        }
        QCOMPARE(total.join(QLatin1Char(' ')), QStringLiteral("TOTALE IMPORTI INCASSATI: € 0,30"));
        // The footer carries the fixed clock's day.
        QVERIFY(PdfWords::find(words, QStringLiteral("12/12/2026")));
        // Landscape A4.
        // A4 across, to the point as Qt rounds it or exact as the engine writes it.
        QVERIFY(QRegularExpression(QStringLiteral(R"(Page size:\s+84[12](\.\d+)? x 595(\.\d+)? pts \(A4\))"))
                    .match(PdfWords::run(QStringLiteral("pdfinfo"), {printed}))
                    .hasMatch());
    }

    // A line longer than the first is shown whole: scrolled fully right,
    // the end of its total is on the screen, not cut with "…".
    void longTotalIsReadableWhole()
    {
        // The middle receipt's total is far wider than the first line, so only scrolling can bring
        // its end into view.
        QVERIFY(Records::writeArchive(archive(), {
                                                     receipt("1", "02/03/2026", "Rossi Mario", "Affitto", "15,00"),
                                                     receipt("2", "03/03/2026", "Rossi Mario", "Affitto",
                                                             "150000000000,00"),
                                                     receipt("3", "04/03/2026", "Rossi Mario", "Affitto", "150"),
                                                 }));
        ask({"2026", "01", "Marzo", "31", "Marzo"});
        show([&](QWidget *summary) {
            auto *view = find<QListView>(summary, "lstRecords");
            QCOMPARE(view->model()->rowCount(), 3);
            ScreenText::scrollFullyRight(view);
            // Row 1 is the long one; after scrolling right, its last characters must be drawn on
            // screen.
            ScreenText::verifyRowEndShown(view, view->model()->index(1, 0));
        });
    }

    // Days and months change only through their opened lists: Alt+Up opens
    // the list like Alt+Down, and the wheel over a closed list does nothing.
    void closedListsKeepTheirValue()
    {
        ask({"2026", "05", "Marzo", "31", "Marzo"});
        QComboBox *day = list("txtGiornoInizio");
        UserActions::clickAt(find<QWidget>(m_query, "txtAnno"));
        // From the year, three Returns pass txtEsecutore and txtCCP and land on the start-day
        // list.
        for (int i = 0; i < 3; ++i)
            UserActions::key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), day);
        // Alt+Up opens the popup just as Alt+Down does, and opening it must not change the value.
        UserActions::key(Qt::Key_Up, Qt::AltModifier);
        QTRY_VERIFY(day->view()->isVisible());
        QCOMPARE(day->currentText(), QStringLiteral("05"));
        // Escape closes the popup and keeps the value it had.
        UserActions::key(Qt::Key_Escape);
        QTRY_VERIFY(!day->view()->isVisible());
        QCOMPARE(day->currentText(), QStringLiteral("05"));

        // The wheel turned over the closed list, through the window under the pointer.
        QWindow *window = m_query->windowHandle();
        const QPoint at = day->mapTo(m_query, day->rect().center());
        QTest::mouseMove(window, at);
        // With an angle delta of 120 per notch, this is one notch up and two down, so either
        // direction would have changed the value.
        for (int notch : {120, -120, -120}) {
            QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window, &wheel);
        }
        QCOMPARE(day->currentText(), QStringLiteral("05"));
        // The wheel must not have reached the month list beside it either.
        QCOMPARE(list("txtMeseInizio")->currentText(), QStringLiteral("Marzo"));
    }

    // Enter on the summary's list presses no button: Trova does not move the selection.
    void enterOnTheListPressesNothing()
    {
        QVERIFY(Records::writeArchive(archive(), {
                                                     receipt("1", "02/03/2026", "Rossi Mario", "Affitto", "15,00"),
                                                     receipt("2", "03/03/2026", "Bianchi Anna", "Piano", "40,00"),
                                                 }));
        // Typing "Bianchi" makes a search, if one ran, select row 1 and move the selection away
        // from row 0.
        ask({"2026", "01", "Marzo", "31", "Marzo"});
        show([&](QWidget *summary) {
            auto *view = find<QListView>(summary, "lstRecords");
            UserActions::type(summary, "txtTrova", QStringLiteral("Bianchi"));
            // Clicking row 0 makes it current and gives the list the focus.
            UserActions::clickAt(view->viewport(), view->visualRect(view->model()->index(0, 0)).center());
            QCOMPARE(view->currentIndex().row(), 0);
            UserActions::key(Qt::Key_Return);
            // Both the main Return key and the keypad Enter are tried, since either could trigger
            // a default button.
            UserActions::key(Qt::Key_Enter, Qt::KeypadModifier);
            QCOMPARE(view->currentIndex().row(), 0);
            QCOMPARE(QApplication::focusWidget(), view);
            QVERIFY(summary->isVisible());
        });
        // Even if a search ran, it would find a match and raise no message, so this empty log
        // proves nothing on its own; the unchanged row above is the real check.
        QVERIFY(m_log->messages.isEmpty());
    }

    // What the summary is asked for stands in the query's hidden labels,
    // and each text field has its yellow frame.
    void queryKeepsItsPeriodAndFrames()
    {
        for (const char *frame : {"effAnno", "effEsecutore", "effCCP"}) {
            // Cuts the "eff" prefix from the frame name, so "effAnno" gives the field "txtAnno".
            const QString field = QStringLiteral("txt") + QLatin1String(frame + 3);
            UserActions::clickAt(find<QWidget>(m_query, field.toLatin1().constData()));
            // The frame must be visible once its field has been clicked.
            QVERIFY2(find<QWidget>(m_query, frame)->isVisible(), frame);
        }
        ask({"2026", "01", "Marzo", "31", "Marzo"});
        // The summary only has to open and close here; the query's own labels are checked
        // afterwards.
        show([](QWidget *) {});
        QCOMPARE(find<QLabel>(m_query, "lblDataInizio")->text(), QStringLiteral("01/03/2026"));
        QCOMPARE(find<QLabel>(m_query, "lblDataFine")->text(), QStringLiteral("31/03/2026"));
        // The archive path is kept in a hidden label of the query.
        QCOMPARE(find<QLabel>(m_query, "lblFile")->text(), archive());
        QVERIFY(!find<QLabel>(m_query, "lblFile")->isVisible());
    }

    void emptyPeriodAndAYearWithoutArchive()
    {
        // No archive was written for this year, so the summary has nothing to list.
        ask({"2031", "01", "Gennaio", "31", "Dicembre"});
        show([&](QWidget *summary) {
            QVERIFY(lines(summary).isEmpty());
            QCOMPARE(find<QLabel>(summary, "lblTotCosti")->text(), QStringLiteral("0,00"));
            // With no name filter typed, the heading shows dashes.
            QCOMPARE(find<QLabel>(summary, "titTipologia")->text(), QStringLiteral("- - -"));
            // On an empty summary, both printing and searching refuse with a message instead of
            // acting.
            UserActions::click(summary, "btnStampa");
            UserActions::click(summary, "btnTrova");
        });
        QCOMPARE(m_log->texts(),
                 (QStringList{QStringLiteral("Operazione di stampa non applicabile: il riepilogo non contiene "
                                             "nessuna voce."),
                              QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")}));
        // A year without receipts leaves its empty archive behind.
        QVERIFY(QFile::exists(archive(QStringLiteral("2031"))));
        // The query is as the user left it.
        QCOMPARE(list("txtMeseFine")->currentText(), QStringLiteral("Dicembre"));
    }

    // The total is that of the lines shown, and what is left out is said.
    void unreadableReceiptsAreToldAndNotSummed()
    {
        // Receipt 2 has a date that does not exist and receipt 3 has a total in words. Both are
        // left out and reported, and 10,00 + 5,50 gives the 15,50 expected below.
        QVERIFY(Records::writeArchive(archive(), {
                                                     receipt("1", "01/03/2026", "Rossi", "A", "10,00"),
                                                     receipt("2", "31/02/2026", "Rossi", "B", "20,00"),
                                                     receipt("3", "02/03/2026", "Rossi", "C", "dieci"),
                                                     receipt("4", "03/03/2026", "Rossi", "D", "5,50"),
                                                 }));
        ask({"2026", "01", "Marzo", "31", "Marzo"});
        show([&](QWidget *summary) {
            QCOMPARE(lines(summary).size(), 2);
            QCOMPARE(find<QLabel>(summary, "lblTotCosti")->text(), QStringLiteral("15,50"));
        });
        // One message reports both unreadable receipts by their count.
        QCOMPARE(m_log->texts(),
                 QStringList{QStringLiteral("Attenzione: 2 ricevute dell'archivio hanno la data o il totale "
                                            "illeggibile e non compaiono nel riepilogo.\n\r\n\rIl totale "
                                            "comprende soltanto le ricevute elencate.")});
    }

    void helpOpensItsOwnText()
    {
        ask({"2031", "01", "Gennaio", "31", "Gennaio"});
        QString title;
        show([&](QWidget *summary) {
            QWidget *imgGuida = find(summary, "imgGuida");
            UserActions::pointAt(imgGuida);
            // Registered inside the summary's callback because help opens as a second modal window
            // above the summary.
            UserActions::onNextModal(
                [&](QWidget *help) { title = find<QLabel>(help, "lblTitolo")->text(); });
            QTest::mouseClick(imgGuida, Qt::LeftButton, Qt::NoModifier, imgGuida->rect().center());
        });
        // Help shows its own title, not that of another window.
        QCOMPARE(title, QStringLiteral("Applicazione Riepilogo Incassi."));
    }
};

QUORVANE_GUI_TEST_MAIN(TestRiepCosti)
#include "tst_riepcosti.moc"
