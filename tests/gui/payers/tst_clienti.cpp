/*
 * GUI tests for the payer card window, driven by simulated clicks, keys and pastes as a user would
 * make them. Before each test, init() builds a fresh temporary folder, message log and program,
 * then opens the card through the start menu; cleanup() tears the program and log down again. The
 * helpers write cards straight into the payer file with PayerFile and read them back with Scan, so
 * a test can compare what the window saved against what it was given. DesktopLog records the
 * messages shown, the choices offered and the targets handed to the shell, and it supplies
 * scripted picks, answers and chosen files. Modal windows are driven inside
 * UserActions::onNextModal callbacks, which must be registered before the click that opens the
 * window.
 */
#include "core/archive/ArchiveFiles.h"
#include "core/payers/PayerCardRules.h"
#include "gui/kit/ArchiveTrouble.h"
#include "gui/payers/Clienti.h"
#include "gui/payers/PayerTexts.h"
#include "gui/program/Quorvane.h"

#include "core/archive/PlatformFile.h"

#include "support/DesktopLog.h"
#include "support/FileSizeLimit.h"
#include "support/GuiTestMain.h"
#include "support/ScreenText.h"
#include "support/UserActions.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

using P = TSchedaPagatore;

// The exact text a refused save must show, compared whole, including its "\n\r\n\r" breaks.
const QString kArchiveFailure = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i "
    "privilegi di scrittura nella cartella di installazione del programma.");

// Builds a card whose checked fields all derive from name, with no follow-up and one attachment in
// slot 01, so loads and duplicates can be checked against File01 and Desc01.
P payer(const QString &name)
{
    P p;
    p.Cliente = name;
    p.Estremi = QStringLiteral("Estremi di ") + name;
    p.ProvRes = QStringLiteral("MI");
    p.Email = QStringLiteral("posta@example.it");
    p.Ricontatta = PayerCardRules::kNoFollowUp;
    p.File01 = QStringLiteral("contratto.pdf");
    p.Desc01 = QStringLiteral("Contratto");
    return p;
}

} // namespace

// Qt Test fixture whose private slots run one by one, each between init() and cleanup(), so no
// card, file or message carries over from one test to the next.
class TestClienti : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Collects what the program would show or hand to the shell. The tests also load it with the
    // picks, answers and file choices that modal questions consume.
    std::unique_ptr<DesktopLog> m_log;
    // The whole program, built on the temporary folder. m_card below is taken from its forms in
    // init() and is never deleted here.
    std::unique_ptr<Quorvane> m_program;
    TfrmClienti *m_card = nullptr;

    // Path of the payer file in the temporary folder, which write() and stored() use to reach the
    // archive without going through the window.
    QString payerFile() const { return PayerFilePath(m_dir->path() + QLatin1Char('/')); }
    // Returns the line edit behind a named child. The province fields are editable combo boxes, so
    // their inner line edit is returned, which lets the text helpers treat both kinds of field
    // alike. Gives null when the child is neither kind.
    QLineEdit *field(const char *name) const
    {
        QWidget *w = UserActions::find(m_card, name);
        if (auto *combo = qobject_cast<QComboBox *>(w))
            return combo->lineEdit();
        return qobject_cast<QLineEdit *>(w);
    }
    // Reads a status or position label. find<QLabel> is dereferenced directly, so the label must
    // exist.
    QString label(const char *name) const { return UserActions::find<QLabel>(m_card, name)->text(); }
    void click(const char *name) { UserActions::click(m_card, name); }
    // Replaces a field's content the way a user would: it focuses the field, selects everything,
    // clears it with Backspace, then types key by key, so the window's input rules run on each
    // key. Typing an empty string leaves the field empty.
    void type(const char *name, const QString &text)
    {
        QLineEdit *f = field(name);
        f->setFocus(Qt::MouseFocusReason);
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Backspace);
        UserActions::keys(f, text);
    }
    // Appends the cards in order, so the k-th card in the list becomes position k, counting from 1
    // as LoadCard does. A failed QVERIFY returns only from this helper, but it still marks the
    // test failed.
    void write(const QList<P> &cards)
    {
        PayerFile file(payerFile());
        QVERIFY(file.Open());
        for (const P &p : cards)
            QVERIFY(file.Append(p));
    }
    // Collects every card that Scan hands over, in file order, so value(0) is position 1. When the
    // file cannot be opened it returns an empty list, which the first save test reads as "nothing
    // stored". The offset argument is ignored.
    QList<P> stored() const
    {
        QList<P> all;
        PayerFile file(payerFile());
        if (file.Open())
            file.Scan([&all](qint64, const P &p) {
                all.append(p);
                return true;
            });
        return all;
    }
    // Texts of the logged messages, in the order they were shown.
    QStringList texts() const { return m_log->texts(); }
    // Kind of the newest message; call it only after a message is expected.
    Messages::Kind lastKind() const { return m_log->messages.last().kind; }

private slots:
    // Waits for the window to be active before checking focus, since focusWidget() is null until
    // then. The check proves the card opens with the cursor in txtCliente.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_log = std::make_unique<DesktopLog>();
        m_program = std::make_unique<Quorvane>(ProgramFolder(m_dir->path()));
        m_card = m_program->forms().frmClienti;
        // As the user gets there: through the start menu's entry.
        QWidget *menu = m_program->forms().frmAvvio;
        menu->show();
        UserActions::click(menu, "btnPagatori");
        QVERIFY(m_card->isVisible());
        QVERIFY(!menu->isVisible());
        QCOMPARE(m_card->windowTitle(), QStringLiteral(" Quorvane - Archivio Pagatori"));
        m_card->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_card));
        QCOMPARE(QApplication::focusWidget(), field("txtCliente"));
    }
    // Resets the program before the log, so anything the program reports while closing still
    // reaches a live log. m_dir lives on until the next init() replaces it.
    void cleanup()
    {
        m_program.reset();
        m_log.reset();
    }

    // A save with no name only warns and stores nothing. The first named save appends card 1, and
    // a second save on the same card overwrites it rather than appending again.
    void saveAppendsOnceThenOverwritesAndKeepsWhatWasTyped()
    {
        click("cmdSalva");
        QCOMPARE(texts(), QStringList{QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome del Pagatore.")});
        QCOMPARE(lastKind(), Messages::Kind::Warning);
        QCOMPARE(QApplication::focusWidget(), field("txtCliente"));
        QVERIFY(stored().isEmpty());

        // The blanks around the name test that the stored copy is trimmed while the field is left
        // alone.
        type("txtCliente", QStringLiteral("  Rossi Mario  "));
        // Ticking the box is what makes Ricontatta store "Sì" below.
        UserActions::find<QCheckBox>(m_card, "chkRicontatta")->click();
        click("cmdSalva");
        QCOMPARE(texts().last(), QStringLiteral("La scheda corrente è stata inserita in archivio."));
        QCOMPARE(label("lblPosizione"), QStringLiteral("1"));
        // The fields keep what was typed; the file holds it trimmed.
        QCOMPARE(field("txtCliente")->text(), QStringLiteral("  Rossi Mario  "));
        // The card now has position 1, so this save must rewrite that record.
        type("txtNote", QStringLiteral("Cliente storico"));
        click("cmdSalva");
        QCOMPARE(texts().last(), QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
        QCOMPARE(lastKind(), Messages::Kind::Information);
        const QList<P> cards = stored();
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.at(0).Cliente, QStringLiteral("Rossi Mario"));
        QCOMPARE(cards.at(0).Note, QStringLiteral("Cliente storico"));
        QCOMPARE(cards.at(0).Ricontatta, QStringLiteral("Sì"));

        // "Sì" is stored as Windows-1252: a length byte 2, then 'S' and 0xEC.
        QFile raw(payerFile());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // The file is exactly one record long, which proves the second save did not append.
        QCOMPARE(bytes.size(), P::Size);
        QVERIFY(bytes.contains(QByteArray("\x02S\xEC", 3)));
    }

    // Before any card exists, First only reports an empty archive. The log is cleared after
    // writing three cards so that the isEmpty() check below covers navigation alone.
    void browsingAndLoadingACard()
    {
        click("cmdPrimo");
        QCOMPARE(texts(), QStringList{QStringLiteral("L'archivio non contiene nessuna scheda.")});
        QCOMPARE(lastKind(), Messages::Kind::Information);
        write({payer(QStringLiteral("Primo")), payer(QStringLiteral("Secondo")), payer(QStringLiteral("Terzo"))});
        m_log->messages.clear();

        // From a new card both Next and Previous show card 1.
        click("cmdAvanti");
        QCOMPARE(field("txtCliente")->text(), QStringLiteral("Primo"));
        click("cmdNuovo");
        click("cmdIndietro");
        QCOMPARE(label("lblPosizione"), QStringLiteral("1"));
        click("cmdIndietro");
        QCOMPARE(label("lblPosizione"), QStringLiteral("1"));
        click("cmdUltimo");
        QCOMPARE(field("txtCliente")->text(), QStringLiteral("Terzo"));
        click("cmdAvanti");
        QCOMPARE(label("lblPosizione"), QStringLiteral("3"));
        QVERIFY(texts().isEmpty()); // the ends say nothing

        // What the searches call; the province stays unpicked in its list.
        QVERIFY(m_card->LoadCard(2));
        QCOMPARE(field("txtCliente")->text(), QStringLiteral("Secondo"));
        QCOMPARE(field("txtProvRes")->text(), QStringLiteral("MI"));
        QCOMPARE(UserActions::find<QComboBox>(m_card, "txtProvRes")->currentIndex(), -1);
        QCOMPARE(label("lblFile01"), QStringLiteral("contratto.pdf"));
        QCOMPARE(label("lblPosizione"), QStringLiteral("2"));
    }

    // Loading order matters here. Card 1 (kFollowUp) ticks the box, then card 2's "forse" matches
    // neither value, so the box keeps the tick left by card 1 instead of being cleared.
    void followUpFlagThatIsNeitherYesNorNoLeavesTheBox()
    {
        P odd = payer(QStringLiteral("Strano"));
        odd.Ricontatta = QStringLiteral("forse");
        P yes = payer(QStringLiteral("Da sentire"));
        yes.Ricontatta = PayerCardRules::kFollowUp;
        write({yes, odd});
        QVERIFY(m_card->LoadCard(1));
        QVERIFY(UserActions::find<QCheckBox>(m_card, "chkRicontatta")->isChecked());
        QVERIFY(m_card->LoadCard(2));
        QVERIFY(UserActions::find<QCheckBox>(m_card, "chkRicontatta")->isChecked());
    }

    // Duplicating needs a saved card. After a load, the copy keeps the fields but loses its
    // position and its attachment, so the next Save appends it as card 2 without File01, while
    // card 1 keeps contratto.pdf.
    void duplicateDropsTheAttachmentsAndSavesANewCard()
    {
        click("cmdDuplica");
        QCOMPARE(texts(), QStringList{QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto "
                                                     "dopo che questa è stata inserita in archivio.")});
        write({payer(QStringLiteral("Bianchi Anna"))});
        QVERIFY(m_card->LoadCard(1));
        click("cmdDuplica");
        QCOMPARE(texts().last(), QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda "
                                                "corrente.\n\r\n\rAl termine premere Salva per inserire la scheda in archivio."));
        QCOMPARE(label("lblPosizione"), QString());
        QCOMPARE(label("lblFile01"), QString());
        QCOMPARE(field("txtCliente")->text(), QStringLiteral("Bianchi Anna"));
        click("cmdSalva");
        const QList<P> cards = stored();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(1).Cliente, QStringLiteral("Bianchi Anna"));
        QCOMPARE(cards.at(1).File01, QString());
        QCOMPARE(cards.at(0).File01, QStringLiteral("contratto.pdf"));
    }

    // A disk that refuses the write: the access error, the card and the
    // file as they were.
    void refusedWriteLosesNothing()
    {
        // A byte-for-byte copy of the file taken before the save, to prove afterwards that the
        // failed write left it unchanged.
        write({payer(QStringLiteral("Già salvato"))});
        QFile raw(payerFile());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray before = raw.readAll();
        raw.close();
        type("txtCliente", QStringLiteral("Nuovo Pagatore"));
        {
            // The limit allows the current file plus 100 bytes, so the test relies on the appended
            // record needing more than that. It is kept in its own block so that only the click
            // runs under the limit.
            FileSizeLimit full(before.size() + 100);
            // Fails here if the limit cannot be applied, rather than letting the save succeed and
            // the test fail later on a misleading compare.
            QVERIFY(full.isSet());
            click("cmdSalva");
        }
        QCOMPARE(texts(), QStringList{kArchiveFailure});
        QCOMPARE(lastKind(), Messages::Kind::Error);
        // No position means the card is still unsaved, so the next Save would still append it.
        QCOMPARE(label("lblPosizione"), QString());
        QCOMPARE(field("txtCliente")->text(), QStringLiteral("Nuovo Pagatore"));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QCOMPARE(raw.readAll(), before);
    }

    // Another copy saved the card shown here meanwhile: the save asks, and
    // Annulla, Ricarica and Sovrascrivi each do what they say.
    void aCardChangedByAnotherCopyIsNotOverwrittenUnasked()
    {
        write({payer(QStringLiteral("Primo")), payer(QStringLiteral("Secondo"))});
        // Ctrl+Home loads card 1, which becomes the card the window later compares against the
        // file.
        QTest::keyClick(m_card, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(field("txtCliente")->text(), QStringLiteral("Primo"));
        {
            // A second PayerFile stands in for the other copy. Its block closes it before the
            // window saves.
            PayerFile other(payerFile());
            QVERIFY(other.Open());
            QVERIFY(other.Overwrite(1, payer(QStringLiteral("Cambiato altrove"))));
        }
        type("txtEstremi", QStringLiteral("Estremi nuovi"));
        m_log->messages.clear();
        // Ctrl+S saves. With no pick queued, the question ends without any write: the file still
        // holds the other copy's card, and the field still holds the edit.
        QTest::keyClick(m_card, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(texts(), QStringList{PayerTexts::kChangedElsewhere});
        QCOMPARE(m_log->choices.value(0), (QStringList{QStringLiteral("Sovrascrivi"), QStringLiteral("Ricarica"),
                                                       QStringLiteral("Annulla")}));
        QCOMPARE(stored().value(0).Cliente, QStringLiteral("Cambiato altrove"));
        QCOMPARE(field("txtEstremi")->text(), QStringLiteral("Estremi nuovi"));

        // Pick 1 is the second choice offered, Ricarica. It replaces the fields with the stored
        // card and leaves the file as it is.
        m_log->picks = {1};
        QTest::keyClick(m_card, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(field("txtCliente")->text(), QStringLiteral("Cambiato altrove"));
        QCOMPARE(stored().value(0).Cliente, QStringLiteral("Cambiato altrove"));
        // Reloaded, it is the card shown: saved without asking.
        type("txtEstremi", QStringLiteral("Dopo averla ricaricata"));
        m_log->messages.clear();
        QTest::keyClick(m_card, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(texts(), QStringList{PayerTexts::kSavedChanges});
        QCOMPARE(stored().value(0).Estremi, QStringLiteral("Dopo averla ricaricata"));

        {
            PayerFile other(payerFile());
            QVERIFY(other.Open());
            QVERIFY(other.Overwrite(1, payer(QStringLiteral("Di nuovo altrove"))));
        }
        m_log->messages.clear();
        // Pick 0 is Sovrascrivi. The fields as shown, with Cliente from the reload and Estremi
        // from the edit, replace the newer stored card, while card 2 is untouched.
        m_log->picks = {0};
        QTest::keyClick(m_card, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(texts(), (QStringList{PayerTexts::kChangedElsewhere, PayerTexts::kSavedChanges}));
        QCOMPARE(stored().value(0).Cliente, QStringLiteral("Cambiato altrove"));
        QCOMPARE(stored().value(0).Estremi, QStringLiteral("Dopo averla ricaricata"));
        QCOMPARE(stored().value(1).Cliente, QStringLiteral("Secondo"));
    }

    // Another copy holding the payer file: the save waits for it up to the
    // deadline, showing the wait cursor and painting meanwhile, then says
    // another copy is using the file and offers to try again. Cancelled, the
    // file stays as it was; tried again once the other copy let go, it saves.
    void saveWhileAnotherCopyHoldsTheFile()
    {
        // The file is opened and locked exclusively through a separate QFile, so the window's save
        // meets a held file.
        write({payer(QStringLiteral("Già salvato"))});
        QFile other(payerFile());
        QVERIFY(other.open(QIODevice::ReadWrite));
        const QByteArray before = other.readAll();
        QString error;
        QVERIFY(PlatformFile::lockExclusive(other, &error));
        type("txtCliente", QStringLiteral("Nuovo Pagatore"));
        Qt::CursorShape shownMeanwhile = Qt::ArrowCursor;
        // This timer only fires if the save keeps processing events while it waits. It samples the
        // override cursor at 1000 ms to prove the wait cursor was up.
        QTimer::singleShot(1000, this, [&] {
            if (QGuiApplication::overrideCursor())
                shownMeanwhile = QGuiApplication::overrideCursor()->shape();
        });
        QElapsedTimer waited;
        waited.start();
        click("cmdSalva");
        // The wait is bounded by the lock deadline, with 2000 ms to spare for the message and
        // question.
        QVERIFY(waited.elapsed() < PlatformFile::lockDeadlineMs + 2000);
        QCOMPARE(shownMeanwhile, Qt::WaitCursor);
        // The wait cursor is gone once the save gives up.
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(texts(), QStringList{ArchiveTrouble::kBusy.arg(5)});
        // With no pick queued, nothing is retried and the locked file is left byte for byte as
        // before.
        QCOMPARE(m_log->choices.value(0), (QStringList{QStringLiteral("Riprova"), QStringLiteral("Annulla")}));
        QVERIFY(other.seek(0));
        QCOMPARE(other.readAll(), before);

        // Riprova, once the other copy has let go.
        m_log->messages.clear();
        m_log->picks = {0};
        // The unlock fires 500 ms after the deadline, counted from just before the click. By then
        // the first attempt has already timed out and Riprova (pick 0) has started a second
        // attempt, which gets the file and appends. That is why the busy text comes first and
        // kAppended last.
        QTimer::singleShot(PlatformFile::lockDeadlineMs + 500, this, [&] { PlatformFile::unlock(other); });
        click("cmdSalva");
        QCOMPARE(texts().value(0), ArchiveTrouble::kBusy.arg(5));
        QCOMPARE(texts().last(), PayerTexts::kAppended);
        // The card becomes position 2, after the card written above.
        QCOMPARE(label("lblPosizione"), QStringLiteral("2"));
    }

    // Each row types a text into a field and expects the field to show the shaped result. For
    // example, VAT "IT 0123456789012" has 13 digits and keeps the first 11, "01234567890". IBAN
    // "it60 x054" loses its blank and becomes capitals, "IT60X054". "àb" shows that à is left as
    // it is while b becomes B.
    void inputRulesShapeWhatIsTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("sex in capitals") << "txtSesso" << "m" << "M";
        QTest::newRow("fiscal code trimmed, capitals") << "txtCodFisc" << " rssmra80a01f205x " << "RSSMRA80A01F205X";
        QTest::newRow("accented letters keep their case") << "txtCodFisc" << "àb" << "àB";
        QTest::newRow("IBAN, a blank at the end goes at once") << "txtIban" << "it60 x054" << "IT60X054";
        QTest::newRow("e-mail trimmed") << "txtEmail" << " anna@example.it " << "anna@example.it";
        QTest::newRow("province") << "txtProvRes" << " mi" << "MI";
        QTest::newRow("province not in the list") << "txtProvNasc" << "zz" << "ZZ";
        QTest::newRow("postcode in capitals") << "txtCapRes" << "ab1" << "AB1";
        QTest::newRow("card digits only") << "txtCarta" << "4111-1111 x" << "41111111";
        QTest::newRow("VAT digits only") << "txtPartitaIva" << "IT 0123456789012" << "01234567890";
        QTest::newRow("plain field as typed") << "txtNote" << " a b " << " a b ";
    }
    void inputRulesShapeWhatIsTyped()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // Object names are ASCII, and the helpers take const char*, hence toLatin1().
        type(name.toLatin1().constData(), typed);
        QCOMPARE(field(name.toLatin1().constData())->text(), shown);
    }

    // Picking from the list and coming back later leaves nothing picked.
    void provinceListPicksNothingOnEntering()
    {
        // A province picked from the list and then left: coming back by Tab clears the picked
        // index but keeps the text "TO". The list size is pinned at 112 entries.
        auto *province = UserActions::find<QComboBox>(m_card, "txtProvRes");
        province->setFocus(Qt::MouseFocusReason);
        province->setCurrentIndex(province->findText(QStringLiteral("TO")));
        QCOMPARE(province->currentText(), QStringLiteral("TO"));
        field("txtComuneRes")->setFocus(Qt::TabFocusReason);
        province->setFocus(Qt::TabFocusReason);
        QCOMPARE(province->currentIndex(), -1);
        QCOMPARE(province->currentText(), QStringLiteral("TO"));
        QCOMPARE(province->count(), 112);
    }

    // A correction in the middle of an IBAN stays where it is typed.
    void cursorStaysWhereTheUserTypes()
    {
        // After "IT60" the cursor is at 4. Backspace removes '0', the typed 'y' becomes 'Y' at
        // index 3, and the cursor returns to 4 instead of jumping to the end when the text is
        // rewritten in capitals.
        type("txtIban", QStringLiteral("IT60X0542811101000000123456"));
        QLineEdit *iban = field("txtIban");
        iban->setCursorPosition(4);
        QTest::keyClick(iban, Qt::Key_Backspace);
        UserActions::keys(iban, QStringLiteral("y"));
        QCOMPARE(iban->text(), QStringLiteral("IT6YX0542811101000000123456"));
        QCOMPARE(iban->cursorPosition(), 4);
        iban->setCursorPosition(0);
        // A blank typed at the start is dropped at once, and the cursor stays at 0.
        UserActions::keys(iban, QStringLiteral(" "));
        QCOMPARE(iban->text(), QStringLiteral("IT6YX0542811101000000123456"));
        QCOMPARE(iban->cursorPosition(), 0);
    }

    void enterGoesRoundTheFieldsSkippingTheCheckBox()
    {
        field("txtCliente")->setFocus(Qt::MouseFocusReason);
        QStringList visited;
        // 29 presses of Enter go once round the whole cycle. The 1st lands on txtEstremi, the 28th
        // (index 27) on txtNote, and the 29th back on txtCliente.
        for (int i = 0; i < 29; ++i) {
            UserActions::press(Qt::Key_Return);
            QWidget *focus = QApplication::focusWidget();
            // A province combo's inner line edit takes focus, so its parent combo's name is
            // recorded instead.
            visited.append(qobject_cast<QComboBox *>(focus->parentWidget()) ? focus->parentWidget()->objectName()
                                                                             : focus->objectName());
        }
        QCOMPARE(visited.first(), QStringLiteral("txtEstremi"));
        QCOMPARE(visited.at(27), QStringLiteral("txtNote")); // after txtQuestioni, not the check box
        QCOMPARE(visited.last(), QStringLiteral("txtCliente"));
        QCOMPARE(visited.size(), 29);
        QVERIFY(!visited.contains(QStringLiteral("chkRicontatta")));
    }

    // The status line greets the user when the card first shows.
    void firstShowSaysReady()
    {
        QCOMPARE(label("panInfo"), QStringLiteral("Pronto per archiviare una nuova scheda..."));
    }

    // Enter into a field that holds a text selects it, so the next key replaces it.
    void enterSelectsTheFieldItComesTo()
    {
        // Enter from txtEstremi leads to txtSesso. Because Enter selects the whole field, the
        // typed "f" replaces "M" and is shown as "F".
        type("txtSesso", QStringLiteral("M"));
        UserActions::clickAt(field("txtEstremi"));
        UserActions::key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), field("txtSesso"));
        UserActions::typeText(QStringLiteral("f"));
        QCOMPARE(field("txtSesso")->text(), QStringLiteral("F"));
    }

    // A province typed is kept as typed, in the list or not: nothing
    // completes it into a code of the list.
    void typedProvinceIsStoredAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("first letter of many codes") << "m" << "M";
        QTest::newRow("another") << "R" << "R";
        QTest::newRow("a code of the list") << "mi" << "MI";
        QTest::newRow("not in the list") << "zz" << "ZZ";
    }
    void typedProvinceIsStoredAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        type("txtCliente", QStringLiteral("Rossi Mario"));
        UserActions::clickAt(UserActions::find(m_card, "txtProvRes"));
        UserActions::typeText(typed);
        UserActions::key(Qt::Key_Tab);
        QCOMPARE(field("txtProvRes")->text(), stored);
        click("cmdSalva");
        // this-> is needed because the fetched QString named stored hides the helper.
        QCOMPARE(this->stored().value(0).ProvRes, stored);
    }

    // A paste into a digits-only field keeps the digits of a number written
    // with blanks, dashes or dots, and says so; any other paste is refused,
    // and said too.
    void pasteIntoDigitFields_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("told");
        QTest::newRow("digits") << "4111111111111111" << "4111111111111111" << "";
        QTest::newRow("written in groups") << "4111 1111-1111.1111" << "4111111111111111"
                                           << "Dal testo incollato sono state tenute solo le cifre: spazi, trattini "
                                              "e punti sono stati tolti.";
        QTest::newRow("letters") << "4111x1111" << "99"
                                 << "Il testo incollato non è stato inserito: il campo accetta solo cifre.";
        // 28 ones plus " 2222 3333" clean to 36 digits, which is over the 30 allowed, so the paste
        // is refused as a whole.
        QTest::newRow("longer than the field") << QString(28, u'1') + QStringLiteral(" 2222 3333") << "99"
                                               << "Il testo incollato non è stato inserito: il campo accetta al "
                                                  "massimo 30 cifre.";
    }
    void pasteIntoDigitFields()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(QString, told);
        type("txtCarta", QStringLiteral("99"));
        UserActions::clickAt(field("txtCarta"));
        UserActions::key(Qt::Key_A, Qt::ControlModifier);
        const QString before = label("panInfo");
        QGuiApplication::clipboard()->setText(pasted);
        UserActions::key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field("txtCarta")->text(), kept);
        QCOMPARE(label("panInfo"), told.isEmpty() ? before : told);
    }

    // A loaded text longer than its box shows its start.
    void loadedFieldsShowTheirStart()
    {
        // The text is confirmed wider than the box, and after the load the cursor is at 0, with
        // its on-screen rectangle within 10 pixels of the left edge.
        P card = payer(QStringLiteral("Rossi Mario"));
        card.Estremi = QStringLiteral("Lezioni di pianoforte, è incluso l'uso dello strumento in sala per tutte le "
                                      "prove del saggio di fine anno e della rassegna estiva");
        write({card});
        click("cmdUltimo");
        QLineEdit *estremi = field("txtEstremi");
        QCOMPARE(estremi->text(), card.Estremi);
        QVERIFY(estremi->fontMetrics().horizontalAdvance(card.Estremi) > estremi->width());
        QCOMPARE(estremi->cursorPosition(), 0);
        // The start of the text is at the box's left edge, not scrolled out of it.
        const QRect cursor = estremi->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY2(cursor.left() < 10, qPrintable(QString::number(cursor.left())));
    }

    // The check windows see the card's whole text: a numeric code of 14
    // digits is not checked as its first 11.
    void checkGetsTheWholeText()
    {
        // A fiscal code made only of digits opens the VAT window, and all 14 digits must be preset
        // there. Controlla then gives exactly one warning about 11 digits.
        type("txtCodFisc", QStringLiteral("00743110157999"));
        QString preset;
        UserActions::onNextModal([&](QWidget *modal) {
            preset = modal->findChild<QLineEdit *>(QStringLiteral("txtPartitaIva"))->text();
            UserActions::click(modal, "btnControlla");
        });
        click("btnCodFisc");
        QCOMPARE(preset, QStringLiteral("00743110157999"));
        QCOMPARE(m_log->messages.size(), 1);
        QCOMPARE(m_log->messages.at(0).kind, Messages::Kind::Warning);
        QCOMPARE(m_log->messages.at(0).text,
                 QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."));
    }

    void emailButtonHandsTheAddressToTheShell()
    {
        // With the field empty, the shell is still handed a bare "mailto:".
        click("btnEmail");
        type("txtEmail", QStringLiteral("anna@example.it"));
        click("btnEmail");
        // The shell gets the target without the quotes around it.
        QCOMPARE(m_log->opened, (QStringList{QStringLiteral("mailto:"), QStringLiteral("mailto:anna@example.it")}));
    }

    // Each row names the button, the card field typed into, the window expected to open and that
    // window's field, which must be preset with the typed text. A fiscal code made only of digits
    // goes to the VAT window, while an empty one goes to the fiscal code window.
    void checkButtonsOpenTheirWindowsWithTheField_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("target");
        QTest::newRow("fiscal code") << "btnCodFisc" << "txtCodFisc" << "RSSMRA80A01F205X" << "frmCodFisc" << "txtCodFisc";
        // A company's fiscal code is its VAT number.
        QTest::newRow("fiscal code of digits") << "btnCodFisc" << "txtCodFisc" << "00743110157" << "frmPartitaIva"
                                               << "txtPartitaIva";
        QTest::newRow("empty fiscal code") << "btnCodFisc" << "txtCodFisc" << "" << "frmCodFisc" << "txtCodFisc";
        QTest::newRow("VAT number") << "btnPartitaIva" << "txtPartitaIva" << "00743110157" << "frmPartitaIva"
                                    << "txtPartitaIva";
        QTest::newRow("card") << "btnCarta" << "txtCarta" << "4111111111111111" << "frmCarta" << "txtNumero";
        QTest::newRow("IBAN") << "btnIban" << "txtIban" << "IT60X0542811101000000123456" << "frmIban" << "txtIban";
    }
    void checkButtonsOpenTheirWindowsWithTheField()
    {
        QFETCH(QString, button);
        QFETCH(QString, source);
        QFETCH(QString, typed);
        QFETCH(QString, window);
        QFETCH(QString, target);
        // The typed text is read back from the modal's own field, and afterwards the card field is
        // compared again and no QDialog children may be left behind.
        type(source.toLatin1().constData(), typed);
        QString seen;
        QString preset;
        UserActions::onNextModal([&](QWidget *modal) {
            seen = modal->objectName();
            preset = modal->findChild<QLineEdit *>(target)->text();
        });
        click(button.toLatin1().constData());
        QCOMPARE(seen, window);
        QCOMPARE(preset, typed);
        // The card is as it was.
        QCOMPARE(field(source.toLatin1().constData())->text(), typed);
        QVERIFY(m_card->findChildren<QDialog *>().isEmpty());
    }

    // The attachments window's slots become the card's at the next Save.
    void attachmentsComeBackToTheCard()
    {
        // A real file in the temporary folder, which m_log->files hands back when the attachments
        // window's Sfoglia asks for a file.
        QFile document(m_dir->filePath(QStringLiteral("preventivo.txt")));
        QVERIFY(document.open(QIODevice::WriteOnly));
        document.write("preventivo");
        document.close();
        m_log->files = {document.fileName()};
        type("txtCliente", QStringLiteral("Gialli"));
        UserActions::onNextModal([](QWidget *modal) {
            // The attachments window is expected to show "clienti" in lblMemory.
            QCOMPARE(modal->findChild<QLabel *>(QStringLiteral("lblMemory"))->text(), QStringLiteral("clienti"));
            UserActions::click(modal, "btnSfoglia01");
            UserActions::type(modal, "txtDesc01", QStringLiteral("Preventivo"));
            UserActions::click(modal, "btnApplica");
        });
        click("cmdFile");
        QCOMPARE(label("lblFile01"), QStringLiteral("preventivo.txt"));
        QCOMPARE(label("lblDesc01"), QStringLiteral("Preventivo"));
        // Applying copies the chosen file into Documenti_Allegati under the temporary folder. The
        // card's labels change at once, but the file only records them at the Save below.
        QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("Documenti_Allegati/preventivo.txt"))));
        click("cmdSalva");
        QCOMPARE(stored().value(0).File01, QStringLiteral("preventivo.txt"));
        QCOMPARE(stored().value(0).Desc01, QStringLiteral("Preventivo"));
    }

    void pdfOfTheCardAsTyped()
    {
        type("txtCliente", QStringLiteral("Neri Paolo €"));
        // The answer false declines opening the new PDF, so nothing is handed to the shell.
        m_log->answers = {false}; // not opened
        click("cmdPDF");
        QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("Pagatore.pdf"))));
        QVERIFY(m_log->opened.isEmpty());
    }

    // Two cards give the same line; each double-click, or Enter, keypad
    // Enter, Space or F2 on the line reached by keys, hands over its own card.
    void searchHandsOverTheCardTheLineCameFrom_data()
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
    void searchHandsOverTheCardTheLineCameFrom()
    {
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // The two Rossi cards differ only in CodFisc, which is how the handed-over card is told
        // apart.
        P first = payer(QStringLiteral("Rossi Mario"));
        first.CodFisc = QStringLiteral("RSSMRA80A01F205X");
        P second = first;
        second.CodFisc = QStringLiteral("RSSMRA85T10A562S");
        // Verdi is card 1, so the two Rossi cards are positions 2 and 3, which is why row + 2 is
        // the expected position.
        write({payer(QStringLiteral("Verdi Anna")), first, second});
        bool listed = false;
        UserActions::onNextModal([&](QWidget *search) {
            QCOMPARE(search->objectName(), QStringLiteral("frmTrovaClienti"));
            // The lower-case "rossi" still finds both Rossi cards.
            UserActions::type(search, "txtCliente", QStringLiteral("rossi"));
            UserActions::click(search, "btnCerca");
            auto *list = UserActions::find<QListView>(search, "lstRecords");
            QCOMPARE(list->model()->rowCount(), 2);
            QCOMPARE(UserActions::find<QLabel>(search, "lblTrovate")->text(),
                     QStringLiteral("Il presente riepilogo contiene 2 schede."));
            listed = true;
            // By keys, the list is reached by Tab, moved down row times, and opened with the key.
            // By mouse, a click selects the line, then a double-click opens it.
            if (key != 0) {
                QTRY_VERIFY(search->isActiveWindow());
                QVERIFY(UserActions::tabTo("lstRecords"));
                for (int i = 0; i < row; ++i)
                    UserActions::key(Qt::Key_Down);
                UserActions::key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
                QTRY_VERIFY(!search->isVisible());
                return;
            }
            const QRect place = list->visualRect(list->model()->index(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        });
        click("cmdTrova");
        QVERIFY(listed);
        QCOMPARE(field("txtCodFisc")->text(), row == 0 ? first.CodFisc : second.CodFisc);
        QCOMPARE(label("lblPosizione"), QString::number(row + 2));
        // Loading from the search writes nothing back to the archive.
        QVERIFY(stored().size() == 3); // nothing saved
    }

    // The file changed between the search and the double-click: nothing is
    // handed over as if it were the card listed.
    void cardChangedMeanwhileIsNotHandedOver()
    {
        write({payer(QStringLiteral("Rossi Mario"))});
        UserActions::onNextModal([&](QWidget *search) {
            UserActions::click(search, "btnCerca");
            {
                PayerFile file(payerFile());
                QVERIFY(file.Open());
                // The record is rewritten after the search listed it and before it is opened, so
                // the listed line no longer matches the file.
                QVERIFY(file.Overwrite(1, payer(QStringLiteral("Gialli Carla"))));
            }
            auto *list = UserActions::find<QListView>(search, "lstRecords");
            const QRect place = list->visualRect(list->model()->index(0, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
            // The search stays open, since nothing was handed over.
            QVERIFY(search->isVisible());
        });
        click("cmdTrova");
        QCOMPARE(texts().value(0), QStringLiteral("Attenzione: la scheda scelta è stata modificata nel frattempo."
                                                  "\n\r\n\rRipetere la ricerca per visualizzarla."));
        // The card keeps its empty, unsaved state.
        QCOMPARE(field("txtCliente")->text(), QString());
        QCOMPARE(label("lblPosizione"), QString());
    }

    // A double click or Enter on the line loads its card.
    void followUpListLoadsTheChosenCard_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("double click") << false;
        QTest::newRow("Enter") << true;
    }
    void followUpListLoadsTheChosenCard()
    {
        QFETCH(bool, byKeys);
        P ticked = payer(QStringLiteral("Neri Luca"));
        ticked.Ricontatta = PayerCardRules::kFollowUp;
        ticked.Questioni = QStringLiteral("preventivo da mandare");
        write({payer(QStringLiteral("Bianchi")), ticked});
        // Only the card with kFollowUp is listed, and its line ends with its Questioni text.
        // Opening it loads position 2 with the box ticked.
        UserActions::onNextModal([byKeys](QWidget *list) {
            QCOMPARE(list->objectName(), QStringLiteral("frmRicontatta"));
            auto *view = UserActions::find<QListView>(list, "lstRecords");
            QCOMPARE(view->model()->rowCount(), 1);
            QVERIFY(view->model()->index(0, 0).data().toString().endsWith(QStringLiteral("preventivo da mandare")));
            if (byKeys) {
                QTRY_VERIFY(list->isActiveWindow());
                QVERIFY(UserActions::tabTo("lstRecords"));
                UserActions::key(Qt::Key_Return);
                QTRY_VERIFY(!list->isVisible());
                return;
            }
            const QRect place = view->visualRect(view->model()->index(0, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        });
        click("cmdRicontatta");
        QCOMPARE(field("txtCliente")->text(), QStringLiteral("Neri Luca"));
        QCOMPARE(label("lblPosizione"), QStringLiteral("2"));
        QVERIFY(UserActions::find<QCheckBox>(m_card, "chkRicontatta")->isChecked());
    }

    // The follow-up list: Tab goes key, list, Stampa, Trova, Chiudi; a
    // card's long questions are readable whole by scrolling sideways.
    void followUpListTabOrderAndLongLines()
    {
        P ticked = payer(QStringLiteral("Neri Luca"));
        ticked.Ricontatta = PayerCardRules::kFollowUp;
        ticked.Questioni = QStringLiteral("preventivo da mandare entro fine mese, con lo sconto concordato al "
                                          "telefono e le condizioni di pagamento in tre rate trimestrali");
        P shortOne = payer(QStringLiteral("Bianchi"));
        shortOne.Ricontatta = PayerCardRules::kFollowUp;
        shortOne.Questioni = QStringLiteral("saldo");
        P last = payer(QStringLiteral("Verdi"));
        last.Ricontatta = PayerCardRules::kFollowUp;
        // Only three cards are written and each has kFollowUp, so the list has 3 rows in file
        // order, with Neri on row 1.
        write({shortOne, ticked, last});
        QStringList visited;
        UserActions::onNextModal([&](QWidget *list) {
            QTRY_VERIFY(list->isActiveWindow());
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtTrova"));
            // Five presses of Tab go once round the cycle and back to txtTrova.
            for (int i = 0; i < 5; ++i) {
                UserActions::key(Qt::Key_Tab);
                visited.append(QApplication::focusWidget()->objectName());
            }
            auto *view = UserActions::find<QListView>(list, "lstRecords");
            QCOMPARE(view->model()->rowCount(), 3);
            QCOMPARE(view->model()->index(1, 0).data().toString().contains(QStringLiteral("Neri")), true);
            ScreenText::scrollFullyRight(view);
            ScreenText::verifyRowEndShown(view, view->model()->index(1, 0));
            // By keys too: Shift+Home back to the start, Right to the end.
            QVERIFY(UserActions::tabTo("lstRecords"));
            QScrollBar *sideways = view->horizontalScrollBar();
            // Shift+Home and Shift+End scroll sideways to either end, and Right and Left step in
            // between. The current row stays at 0 throughout.
            UserActions::key(Qt::Key_Home, Qt::ShiftModifier);
            QCOMPARE(sideways->value(), 0);
            // At most 100 steps are allowed, so a scroll bar that never reaches its maximum cannot
            // loop forever.
            for (int i = 0; i < 100 && sideways->value() < sideways->maximum(); ++i)
                UserActions::key(Qt::Key_Right);
            ScreenText::verifyRowEndShown(view, view->model()->index(1, 0));
            UserActions::key(Qt::Key_Left);
            QVERIFY(sideways->value() < sideways->maximum());
            UserActions::key(Qt::Key_End, Qt::ShiftModifier);
            QCOMPARE(sideways->value(), sideways->maximum());
            QCOMPARE(view->currentIndex().row(), 0);
        });
        click("cmdRicontatta");
        QCOMPARE(visited, (QStringList{"lstRecords", "btnStampa", "btnTrova", "btnChiudi", "txtTrova"}));
    }

    // The search names its captions, and its results say what they are.
    void searchNamesItsCaptions()
    {
        QStringList captions;
        UserActions::onNextModal([&](QWidget *search) {
            for (int i = 1; i <= 10; ++i) {
                // arg(i, 2, 10, '0') pads to two digits, so 1 gives lblCampo01. A missing label is
                // recorded by name, so the failure message shows which one is absent.
                const QString name = QStringLiteral("lblCampo%1").arg(i, 2, 10, QLatin1Char('0'));
                auto *caption = search->findChild<QLabel *>(name);
                captions.append(caption ? caption->text() : name + QStringLiteral(" missing"));
            }
        });
        click("cmdTrova");
        QCOMPARE(captions.first(), QStringLiteral("Cognome e nome Pagatore (rigo 1):"));
        QCOMPARE(captions.last(), QStringLiteral("Note:"));
        QVERIFY2(!captions.join(QLatin1Char('|')).contains(QStringLiteral("missing")), qPrintable(captions.join('|')));
    }

    void closingShowsTheStartMenuAndShowingClearsTheCard()
    {
        type("txtCliente", QStringLiteral("Verdi"));
        // Esci hides the card and shows the start menu. Reopening from the menu starts an empty
        // card.
        click("cmdEsci");
        QVERIFY(!m_card->isVisible());
        QVERIFY(m_program->forms().frmAvvio->isVisible());
        UserActions::click(m_program->forms().frmAvvio, "btnPagatori");
        QCOMPARE(field("txtCliente")->text(), QString());
        // A restore after minimising keeps the card.
        type("txtCliente", QStringLiteral("Verdi"));
        // Minimising and then showing maximised does not count as a fresh show, so the typed name
        // survives.
        m_card->showMinimized();
        QTRY_VERIFY(m_card->isMinimized());
        m_card->showMaximized();
        QTRY_VERIFY(!m_card->isMinimized());
        QCOMPARE(field("txtCliente")->text(), QStringLiteral("Verdi"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this .cpp file.
QUORVANE_GUI_TEST_MAIN(TestClienti)
#include "tst_clienti.moc"
