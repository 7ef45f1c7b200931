/*
 * Tests Quorvane's login, password change, start menu and start-up clean-up as a user drives them.
 * Before each test, init stores a known password in the program folder's profile file, then builds
 * and starts the program and waits for the login window. Results are read from DesktopLog, which
 * collects the messages shown and the links opened; the tests also load it with the answers and
 * chosen paths to give back. The remaining forms are reached through m_program->forms().
 */
#include "core/access/Crypt.h"
#include "core/access/PasswordRules.h"
#include "core/archive/PlatformFile.h"
#include "core/base/Profile.h"
#include "core/base/WholeFile.h"
#include "gui/kit/Guida.h"
#include "gui/kit/Messages.h"
#include "gui/kit/OpenURL.h"
#include "gui/program/Avvio.h"
#include "gui/program/CambiaPassword.h"
#include "gui/program/Info.h"
#include "gui/program/Password.h"
#include "gui/program/Quorvane.h"

#include "support/DesktopLog.h"
#include "support/GuiTestMain.h"
#include "support/UserActions.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

using UserActions::onNextModal;

// Clicks the centre of the widget with the left button, as a user pressing it would.
void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

} // namespace

class TestShellWindows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Quorvane> m_program;
    std::unique_ptr<DesktopLog> m_log;

    // Aborts the whole run when the control is missing, rather than returning null.
    template <typename T>
    T *find(QWidget *window, const char *name)
    {
        auto *child = window->findChild<T *>(QLatin1String(name));
        if (!child)
            qFatal("no control %s", name);
        return child;
    }

    // The password is normalized and scrambled before it is stored under Accesso/Valore in the
    // profile file. Logins in upper case and with blanks around the password succeed below.
    void writePassword(const QString &plain)
    {
        QVERIFY(Profile(m_dir->filePath(QStringLiteral("unins000.dll")))
                    .Write(QStringLiteral("Accesso"), QStringLiteral("Valore"),
                           Crypt::ScramblePassword(PasswordRules::Normalized(plain))));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Written before the program is built, so the program finds a password in its folder from
        // the start.
        writePassword(QStringLiteral("quadrifogliato"));
        m_log = std::make_unique<DesktopLog>();
        m_program = std::make_unique<Quorvane>(ProgramFolder(m_dir->path()));
        m_program->start();
        // Tests begin only once the login window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_program->forms().frmPassword));
    }

    // The program goes before the log it reports to.
    void cleanup()
    {
        m_program.reset();
        m_log.reset();
    }

    void onlyTheLoginWindowIsShownAtStart()
    {
        const Forms &forms = m_program->forms();
        QVERIFY(forms.frmPassword->isVisible());
        QVERIFY(!forms.frmAvvio->isVisible());
        QVERIFY(!forms.frmCambiaPassword->isVisible());
        // The focus goes to the password field once the window is shown, so QTRY_COMPARE polls for
        // it.
        QTRY_COMPARE(QApplication::focusWidget(), forms.frmPassword->txtPassword());
        // effPassword is visible while the password field has the focus and hides once the focus
        // moves to Esci.
        QVERIFY(find<QWidget>(forms.frmPassword, "effPassword")->isVisible());
        find<QPushButton>(forms.frmPassword, "cmdEsci")->setFocus();
        QVERIFY(!find<QWidget>(forms.frmPassword, "effPassword")->isVisible());
        // OK stays disabled while the field is empty.
        QVERIFY(!find<QPushButton>(forms.frmPassword, "cmdOK")->isEnabled());
        // Starting and showing the login window does not write Quorvane.ini.
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("Quorvane.ini"))));
    }

    void loginComesFirstAndEachOtherWindowWhenFirstReached()
    {
        // The program's windows, named "frm" and their module.
        const auto windows = [] {
            // Adds one for each top-level widget whose name starts with "frm", counting the bool
            // as 0 or 1.
            int count = 0;
            for (const QWidget *w : QApplication::topLevelWidgets())
                count += w->objectName().startsWith(QLatin1String("frm"));
            return count;
        };
        // Returns a visible window with the given name that is not in the list taken earlier, so
        // windows of m_program do not count.
        const auto shown = [](const QWidgetList &existing, const char *name) -> QWidget * {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!existing.contains(w) && w->objectName() == QLatin1String(name) && w->isVisible())
                    return w;
            }
            return nullptr;
        };
        const int before = windows();
        {
            // Started and painted, the login window is still the only one;
            // a screen reader pressing "Cambia password" finds its window,
            // made then, and only that one.
            const QWidgetList existing = QApplication::topLevelWidgets();
            // A second program, local to this block, so its windows can be counted from creation
            // to destruction.
            Quorvane program(ProgramFolder(m_dir->path()));
            program.start();
            QWidget *login = shown(existing, "frmPassword");
            QVERIFY(login);
            QVERIFY(QTest::qWaitForWindowExposed(login));
            QCoreApplication::processEvents();
            // After start and painting, only the login window is new.
            QCOMPARE(windows(), before + 1);
            QAccessibleInterface *button = QAccessible::queryAccessibleInterface(
                login->findChild<QPushButton *>(QStringLiteral("btnCambiaPassword")));
            QVERIFY(button && button->actionInterface());
            // Pressed through the accessibility action, as a screen reader would, with no mouse or
            // key.
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QTRY_VERIFY(shown(existing, "frmCambiaPassword"));
            // Pressing the button made exactly one more window, the password change window.
            QCOMPARE(windows(), before + 2);
            // Asked for all of them, the program makes the other 23, once.
            program.forms();
            // forms() makes the remaining 23 windows, for 25 in all. A second call makes none.
            QCOMPARE(windows(), before + 25);
            program.forms();
            QCOMPARE(windows(), before + 25);
        }
        // When the local program is destroyed, all 25 of its windows go with it.
        QCOMPARE(windows(), before);
    }

    void qtOwnTextsAreItalianAndCaptionsAsDesigned()
    {
        // Installing the translation returns true on success.
        QVERIFY(Quorvane::installItalianTranslation());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
        // The '&' that marks the mnemonic is removed before comparing.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes").remove(QLatin1Char('&')), QStringLiteral("Sì"));
        // Nothing is appended to the captions by the window system.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        // The native window's title must equal the widget's title exactly.
        QCOMPARE(m_program->forms().frmPassword->windowHandle()->title(),
                 m_program->forms().frmPassword->windowTitle());
    }

    // Start-up removes the temporary files a crash left in the program folder
    // and in the attachments folder, except one a running copy is writing,
    // and nothing of the user's.
    void startUpRemovesCrashLeftovers()
    {
        QTemporaryDir dir;
        // Creates the file at the given path with some content, failing the test if the file
        // cannot be opened.
        const auto put = [](const QString &path) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("left over");
        };
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Documenti_Allegati")));
        // Temporary names, as produced by WholeFileTemporary, for files in the program folder and
        // in Documenti_Allegati. Start-up must remove all three.
        const QStringList ours = {WholeFileTemporary(dir.filePath(QStringLiteral("Pagatori.xls"))),
                                  WholeFileTemporary(dir.filePath(QStringLiteral("Quorvane.ini"))),
                                  WholeFileTemporary(dir.filePath(QStringLiteral("Documenti_Allegati/doc.txt")))};
        for (const QString &path : ours)
            put(path);
        // A file of the user's that is not one of those temporary names must be kept.
        const QString users = dir.filePath(QStringLiteral("Quorvane.ini.tmp"));
        put(users);
        const QString inUse = WholeFileTemporary(dir.filePath(QStringLiteral("Ricevute.xls")));
        put(inUse);
        QFile writing(inUse);
        QVERIFY(writing.open(QIODevice::ReadWrite));
        QString error;
        // An exclusive lock, as a running copy writing the file holds, marks this temporary file
        // as in use, so it must be kept.
        QVERIFY(PlatformFile::lockExclusive(writing, &error));

        Quorvane program(ProgramFolder(dir.path()));
        program.start();
        // The checks come straight after start(), so the clean-up is done by the time start()
        // returns.
        for (const QString &path : ours)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        QVERIFY(QFileInfo::exists(users));
        QVERIFY(QFileInfo::exists(inUse));
        // Hides this program's login window; the local program is destroyed at the end of the
        // test.
        program.forms().frmPassword->hide();
    }

    void loginInAnyCaseReachesTheStartMenu_data()
    {
        QTest::addColumn<QString>("typed");
        // Rows are the typed text and whether it is sent with Enter instead of the OK button.
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("lower, OK") << "quadrifogliato" << false;
        QTest::newRow("upper, Enter") << "QUADRIFOGLIATO" << true;
        QTest::newRow("mixed with blanks, Enter") << "  QuadriFOGLIATO " << true;
    }
    void loginInAnyCaseReachesTheStartMenu()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        TfrmPassword *login = m_program->forms().frmPassword;
        QTest::keyClicks(login->txtPassword(), typed);
        // Any non-blank text enables OK.
        QVERIFY(find<QPushButton>(login, "cmdOK")->isEnabled());
        if (byEnter)
            QTest::keyClick(login->txtPassword(), Qt::Key_Return);
        else
            click(find<QPushButton>(login, "cmdOK"));
        // A right password shows no message at all.
        QVERIFY(m_log->messages.isEmpty());
        QVERIFY(m_program->forms().frmAvvio->isVisible());
        QVERIFY(!login->isVisible());
    }

    void wrongPasswordEmptiesTheField()
    {
        TfrmPassword *login = m_program->forms().frmPassword;
        // "quadrifoglio" is not the stored password.
        QTest::keyClicks(login->txtPassword(), QStringLiteral("quadrifoglio"));
        // Keypad Enter submits too.
        QTest::keyClick(login->txtPassword(), Qt::Key_Enter);
        QCOMPARE(m_log->messages.size(), 1);
        QCOMPARE(m_log->messages.at(0).kind, Messages::Kind::Plain);
        QCOMPARE(m_log->messages.at(0).text, QStringLiteral("Attenzione: password errata."));
        // A wrong password empties the field but leaves the login window shown and the start menu
        // hidden.
        QCOMPARE(login->txtPassword()->text(), QString());
        QVERIFY(login->isVisible());
        QVERIFY(!m_program->forms().frmAvvio->isVisible());
    }

    void blanksOnlyKeepOkDisabledAndEnterDoesNothing()
    {
        TfrmPassword *login = m_program->forms().frmPassword;
        // Blanks only count as empty: OK stays disabled, and Return shows no message.
        QTest::keyClicks(login->txtPassword(), QStringLiteral("   "));
        QVERIFY(!find<QPushButton>(login, "cmdOK")->isEnabled());
        QTest::keyClick(login->txtPassword(), Qt::Key_Return);
        QVERIFY(m_log->messages.isEmpty());
    }

    void damagedPasswordFileKeepsTheTypedText()
    {
        QFile file(m_dir->filePath(QStringLiteral("unins000.dll")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The profile file is overwritten after start, so the error appears only when the password
        // is checked. The file is therefore read again at each login.
        file.write("[Accesso]\r\nValore=XYZ1\r\n");
        file.close();
        TfrmPassword *login = m_program->forms().frmPassword;
        QTest::keyClicks(login->txtPassword(), QStringLiteral("quadrifogliato"));
        QTest::keyClick(login->txtPassword(), Qt::Key_Return);
        QCOMPARE(m_log->messages.size(), 1);
        QVERIFY(m_log->messages.at(0).text.startsWith(QStringLiteral("Attenzione: si è verificato un errore durante la "
                                                                "procedura di lettura della password.")));
        // Unlike a wrong password, a reading error keeps what was typed.
        QCOMPARE(login->txtPassword()->text(), QStringLiteral("quadrifogliato"));
    }

    void changePasswordThenLogInWithTheNewOne()
    {
        const Forms &forms = m_program->forms();
        // The change window replaces the login window.
        click(find<QPushButton>(forms.frmPassword, "btnCambiaPassword"));
        TfrmCambiaPassword *change = forms.frmCambiaPassword;
        QVERIFY(change->isVisible());
        QVERIFY(!forms.frmPassword->isVisible());

        auto *oldField = find<QLineEdit>(change, "txtPasswordOld");
        auto *newField = find<QLineEdit>(change, "txtPasswordNew");
        auto *confirm = find<QLineEdit>(change, "txtConferma");
        auto *ok = find<QPushButton>(change, "cmdOK");
        // The focus starts in the old password field.
        QTRY_COMPARE(QApplication::focusWidget(), oldField);

        // Enter goes round the three fields and never submits.
        QTest::keyClicks(oldField, QStringLiteral("quadrifogliato"));
        QTest::keyClick(oldField, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), newField);
        QTest::keyClicks(newField, QStringLiteral("Segreta1"));
        QTest::keyClick(newField, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), confirm);
        // OK stays disabled until all three fields hold text.
        QVERIFY(!ok->isEnabled());
        // The confirmation differs from the new password only in case, and that counts as a
        // mismatch.
        QTest::keyClicks(confirm, QStringLiteral("segreta1"));
        QTest::keyClick(confirm, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), oldField);
        QVERIFY(m_log->messages.isEmpty());

        click(ok);
        QCOMPARE(m_log->messages.last().text, QStringLiteral("Attenzione: la nuova password non è stata confermata "
                                                        "correttamente. E' necessario reinserire entrambi i valori."));
        // After a mismatch, both new fields are emptied and the old password is kept.
        QCOMPARE(newField->text(), QString());
        QCOMPARE(confirm->text(), QString());
        QCOMPARE(oldField->text(), QStringLiteral("quadrifogliato"));

        QTest::keyClicks(newField, QStringLiteral("Segreta1"));
        QTest::keyClicks(confirm, QStringLiteral("Segreta1"));
        click(ok);
        // On success, the change window closes and the login window shows again.
        QCOMPARE(m_log->messages.last().text, QStringLiteral("Modifica della password completata con successo."));
        QVERIFY(!change->isVisible());
        QVERIFY(forms.frmPassword->isVisible());

        // The new password is accepted in upper case at login.
        QTest::keyClicks(forms.frmPassword->txtPassword(), QStringLiteral("SEGRETA1"));
        QTest::keyClick(forms.frmPassword->txtPassword(), Qt::Key_Return);
        QVERIFY(forms.frmAvvio->isVisible());
    }

    void changeWithWrongOldPassword()
    {
        const Forms &forms = m_program->forms();
        // Text typed in the login window before the change window opens.
        forms.frmPassword->txtPassword()->setText(QStringLiteral("typed before"));
        click(find<QPushButton>(forms.frmPassword, "btnCambiaPassword"));
        TfrmCambiaPassword *change = forms.frmCambiaPassword;
        QTest::keyClicks(find<QLineEdit>(change, "txtPasswordOld"), QStringLiteral("altra"));
        QTest::keyClicks(find<QLineEdit>(change, "txtPasswordNew"), QStringLiteral("x"));
        QTest::keyClicks(find<QLineEdit>(change, "txtConferma"), QStringLiteral("x"));
        click(find<QPushButton>(change, "cmdOK"));
        // A wrong old password empties only that field and keeps the change window open.
        QCOMPARE(m_log->messages.last().text, QStringLiteral("Attenzione: vecchia password errata."));
        QCOMPARE(find<QLineEdit>(change, "txtPasswordOld")->text(), QString());
        QVERIFY(change->isVisible());

        click(find<QPushButton>(change, "cmdEsci"));
        QVERIFY(forms.frmPassword->isVisible());
        // Leaving with Esci brings back the login window with its field empty, so the text typed
        // before is not kept.
        QCOMPARE(forms.frmPassword->txtPassword()->text(), QString());
    }

    // Copia di sicurezza writes the zip into the folder chosen; Ripristina
    // copia shows what the zip holds, writes the current files beside it and
    // puts the saved ones back.
    void backupAndRestoreFromTheStartMenu()
    {
        const QString ini = m_dir->filePath(QStringLiteral("Quorvane.ini"));
        // A known value is written so the restore can be seen to bring it back.
        QVERIFY(Profile(ini).Write(QStringLiteral("Ricevente"), QStringLiteral("Rigo 1"), QStringLiteral("Studio Bianchi")));
        QTemporaryDir copies;
        QVERIFY(copies.isValid());
        QWidget *menu = m_program->forms().frmAvvio;
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        menu->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(menu));

        // The folder to give back when the program asks for one, and false for its first question.
        m_log->files = {copies.path()};
        m_log->answers = {false}; // no exports, no PDFs
        // Ctrl+B makes the backup.
        QTest::keyClick(menu, Qt::Key_B, Qt::ControlModifier);
        const QStringList zips = QDir(copies.path()).entryList({QStringLiteral("Quorvane-copia-*.zip")});
        // Exactly one zip is expected. On failure, the messages and chooser titles are shown.
        QVERIFY2(zips.size() == 1, qPrintable(m_log->texts().join(QLatin1Char('|')) + m_log->chooserTitles.join(QLatin1Char('|'))));
        const QString zip = copies.filePath(zips.first());
        QVERIFY2(m_log->texts().last().startsWith(QStringLiteral("La copia di sicurezza è stata scritta in")),
                 qPrintable(m_log->texts().join(QLatin1Char('|'))));
        // The chosen folder is saved in the profile under Copia di sicurezza/Cartella.
        QCOMPARE(Profile(ini).Read(QStringLiteral("Copia di sicurezza"), QStringLiteral("Cartella")), copies.path());

        // The value is changed after the backup, so the restore has something to undo.
        QVERIFY(Profile(ini).Write(QStringLiteral("Ricevente"), QStringLiteral("Rigo 1"), QStringLiteral("Altro")));
        m_log->messages.clear();
        m_log->files = {zip};
        m_log->answers = {true};
        // Ctrl+Shift+B restores from the zip given, and true answers the confirming question.
        QTest::keyClick(menu, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        // Two messages: the question, which lists the two files in the zip, and then the report
        // that both were restored.
        QCOMPARE(m_log->messages.size(), 2);
        QCOMPARE(m_log->messages.at(0).kind, Messages::Kind::Question);
        QVERIFY(m_log->messages.at(0).text.contains(QStringLiteral("Quorvane.ini")));
        QVERIFY(m_log->messages.at(0).text.contains(QStringLiteral("unins000.dll")));
        QVERIFY(m_log->messages.at(1).text.startsWith(QStringLiteral("Sono stati ripristinati 2 file.")));
        // The value saved in the zip is back.
        QCOMPARE(Profile(ini).Read(QStringLiteral("Ricevente"), QStringLiteral("Rigo 1")), QStringLiteral("Studio Bianchi"));
        // The files as they were before: a second zip beside the first.
        QCOMPARE(QDir(copies.path()).entryList({QStringLiteral("Quorvane-copia-*.zip")}).size(), 2);
    }

    void startMenuOpensFreshHelpWindowsAndTheWebSite()
    {
        QWidget *menu = m_program->forms().frmAvvio;
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu));

        // QPointer turns null when the help window is deleted, which shows that each opening makes
        // a new window.
        QPointer<QWidget> first;
        // The callback runs on the next modal window shown, while the click that opens it is still
        // in progress.
        onNextModal([&](QWidget *modal) {
            first = modal;
            QCOMPARE(modal->findChild<QLabel *>(QStringLiteral("lblTitolo"))->text(),
                     QStringLiteral("Uno sguardo a Quorvane."));
            const QString text = modal->findChild<QPlainTextEdit *>(QStringLiteral("txtGuida"))->toPlainText();
            // The text shows 37 paragraphs separated by blank lines, the same count as the help
            // text's CR LF pairs.
            QCOMPARE(text.split(QStringLiteral("\n\n")).size(), 37);
            QVERIFY(text.contains(QStringLiteral("quadrifogliato")));
            // lnkWeb in the guide window opens the PDF guide.
            click(modal->findChild<QWidget *>(QStringLiteral("lnkWeb")));
        });
        click(find<QWidget>(menu, "imgGuida"));
        QTRY_VERIFY(first.isNull());
        // The only thing opened is Guida.pdf in the program folder.
        QCOMPARE(m_log->opened, QStringList{m_dir->filePath(QStringLiteral("Guida.pdf"))});

        onNextModal([&](QWidget *modal) {
            // The title starts with a space.
            QCOMPARE(modal->windowTitle(), QStringLiteral(" Informazioni su Quorvane"));
            click(modal->findChild<QWidget *>(QStringLiteral("imgEmail")));
        });
        click(find<QWidget>(menu, "imgInfo"));
        // imgEmail opens a mailto link whose body ends with the request text.
        QCOMPARE(m_log->opened.last(), TfrmInfo::mailLink());
        QVERIFY(m_log->opened.last().startsWith(QStringLiteral("mailto:")));
        QVERIFY(m_log->opened.last().endsWith(QStringLiteral("&body=Salve, desidererei avere le seguenti informazioni "
                                                        "sul software in oggetto:")));

        // lnkWeb in this window opens the web site, whose address is kept to compare with imgSito.
        onNextModal([&](QWidget *modal) { click(modal->findChild<QWidget *>(QStringLiteral("lnkWeb"))); });
        click(find<QWidget>(menu, "imgCopyright"));
        const QString site = m_log->opened.last();
        QVERIFY(site.startsWith(QStringLiteral("https://")));

        // The menu's own site picture opens the same address, and the menu stays shown.
        click(find<QWidget>(menu, "imgSito"));
        QCOMPARE(m_log->opened.last(), site);
        QVERIFY(menu->isVisible());
    }

    void helpTextBreaksParagraphsWithCrLfTwice()
    {
        // Paragraphs are split at a doubled CR LF. There must be 37, none of them blank and none
        // with a line break inside.
        const QStringList paragraphs = TfrmAvvio::OverviewHelpText().split(QStringLiteral("\r\n\r\n"));
        QCOMPARE(paragraphs.size(), 37);
        for (const QString &p : paragraphs)
            QVERIFY(!p.trimmed().isEmpty() && !p.contains(QLatin1Char('\n')));
    }
};

QUORVANE_GUI_TEST_MAIN(TestShellWindows)
#include "tst_shell_windows.moc"
