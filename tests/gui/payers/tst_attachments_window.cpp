/*
 * Tests the attachments window of the payer card. Each test gets a fresh program folder and a
 * second folder for files to pick, opens the window with three file names and three descriptions,
 * then drives it with clicks and keys. It checks the window's fields, the files under
 * Documenti_Allegati, and what DesktopLog recorded. The test sets the files the chooser returns
 * and the answers to questions in DesktopLog; it records chooser titles, messages and opened
 * paths. init must run before open(), and cleanup deletes the window before the next init replaces
 * both folders.
 */
#include "gui/payers/AllegaCartella.h"

#include "support/DesktopLog.h"
#include "support/GuiTestMain.h"
#include "support/UserActions.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

using UserActions::click;
using UserActions::find;

namespace {

// The exact question the window must ask before overwriting an attachment of the same name; the
// lines are split with CRLF pairs, and sameNameAsksFirst compares the whole text.
const QString kReplaceQuestion =
    QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso nome.\r\n\r\n"
                   "Si vuole sovrascrivere il file esistente?");

// Returns the file's bytes, or the marker "<missing>" when it cannot be opened, so an absent file
// fails a comparison with a readable value instead of matching empty content.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Aborts the whole run with qFatal when the file cannot be opened or is written short, because
// every later check on that file would be meaningless.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

// Each test slot opens one window. The window lives in m_window until cleanup, and the
// QTemporaryDir members keep the folders alive for it.
class TestAttachmentsWindow : public QObject
{
    Q_OBJECT

private slots:
    // Creates the two temporary folders; a failed QVERIFY here makes the test it precedes fail
    // without running.
    void init();
    // Deletes only the window. The folders are removed when the next init assigns new
    // QTemporaryDir objects, or when the test object is destroyed.
    void cleanup();
    void startsAsTheCardHandsIt();
    void browseCopiesAndNamesTheSlot();
    void cancelledChooserKeepsTheSlot();
    void sameNameAsksFirst_data();
    void sameNameAsksFirst();
    void pickingTheAttachmentItselfJustNamesIt();
    void pickingACopyOfTheAttachmentJustNamesIt();
    void copyFailureIsSaidAndTheSlotKeepsItsName();
    void linkInTheFolderIsLeftAlone();
    void unstorableNameIsRefused();
    void openHandsTheQuotedPathToTheDesktop();
    void hostileStoredNameIsNeverOpened_data();
    void hostileStoredNameIsNeverOpened();
    void clearEmptiesOnlyTheName();
    void closing_data();
    void closing();

private:
    // The attachments folder under the program folder, with a trailing slash so callers append a
    // file name directly. Asking for the path does not create the folder.
    QString attachments() const { return m_dir->filePath(QStringLiteral("Documenti_Allegati/")); }
    // Writes a file into the folder outside the program folder and returns its full path, ready to
    // go into DesktopLog::files as the chooser's answer.
    QString picked(const QString &name, const QByteArray &bytes);
    // The window as the payer card opens it, shown.
    void open(const QStringList &files = {}, const QStringList &descriptions = {});

    // The program folder handed to the window; attachments() lies inside it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Where picked() puts the files the chooser returns, so a copy really crosses folders.
    std::unique_ptr<QTemporaryDir> m_elsewhere;
    // Reset in cleanup, and replaced by each open().
    std::unique_ptr<TfrmAllegaCartella> m_window;
};

void TestAttachmentsWindow::init()
{
    // Fresh folders per test keep files written by one test out of the next.
    m_dir = std::make_unique<QTemporaryDir>();
    m_elsewhere = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid() && m_elsewhere->isValid());
}

void TestAttachmentsWindow::cleanup()
{
    m_window.reset();
}

QString TestAttachmentsWindow::picked(const QString &name, const QByteArray &bytes)
{
    const QString path = m_elsewhere->filePath(name);
    write(path, bytes);
    return path;
}

void TestAttachmentsWindow::open(const QStringList &files, const QStringList &descriptions)
{
    // The window takes the temporary folder as its program folder, so all copies land under m_dir;
    // the second AppContext member is left null.
    m_window = std::make_unique<TfrmAllegaCartella>(AppContext{ProgramFolder(m_dir->path()), nullptr});
    // The tag the closing test relies on: Applica closes the window only when this label holds it,
    // with or without surrounding blanks.
    m_window->lblMemory()->setText(QStringLiteral("clienti"));
    // An empty list means three empty slots, so preset always gets three names and three
    // descriptions.
    m_window->preset(files.isEmpty() ? QStringList{"", "", ""} : files,
                     descriptions.isEmpty() ? QStringList{"", "", ""} : descriptions);
    m_window->show();
    // Waits until the window is actually mapped; clicks and focus checks before that would go
    // nowhere.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Keys go to the window that has the keyboard: on a real window system
    // it gets it a while after it shows.
    m_window->activateWindow();
    // Without this wait, key presses sent right after showing could reach no window.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestAttachmentsWindow::startsAsTheCardHandsIt()
{
    // The third name is padded with blanks and the second is empty: the window shows the trimmed
    // name and disables Apri for the empty slot.
    open({QStringLiteral("contratto.pdf"), QString(), QStringLiteral("  foto.jpg ")},
         {QStringLiteral("Contratto"), QStringLiteral("Nulla"), QString()});
    QCOMPARE(m_window->windowTitle(), QStringLiteral(" Allega file"));
    // The window has a fixed size of 634 by 534.
    QCOMPARE(m_window->size(), QSize(634, 534));
    QCOMPARE(find<QLineEdit>(m_window.get(), "txtFile03")->text(), QStringLiteral("foto.jpg"));
    QCOMPARE(find<QLineEdit>(m_window.get(), "txtDesc02")->text(), QStringLiteral("Nulla"));
    // The name fields can't be typed in; only Sfoglia and the clear image change them.
    QVERIFY(find<QLineEdit>(m_window.get(), "txtFile01")->isReadOnly());
    QVERIFY(find(m_window.get(), "btnApri01")->isEnabled());
    QVERIFY(!find(m_window.get(), "btnApri02")->isEnabled());
    QVERIFY(find(m_window.get(), "btnApri03")->isEnabled());
    QCOMPARE(find<QPushButton>(m_window.get(), "btnSfoglia02")->text(), QStringLiteral("Sfoglia..."));
    QCOMPARE(find<QLabel>(m_window.get(), "lblCampo03")->text(), QStringLiteral("Nome 2° file allegato:"));
    QCOMPARE(find<QLabel>(m_window.get(), "lblCampo06")->text(), QStringLiteral("Descrizione 3° file allegato:"));

    // Tab walks name, its clear button, Sfoglia, Apri (when enabled) and
    // description of each slot in turn, as they read on the screen.
    find(m_window.get(), "txtFile01")->setFocus(Qt::OtherFocusReason);
    // Focus may arrive only after events are processed, hence the retrying comparison.
    QTRY_COMPARE(QApplication::focusWidget(), find(m_window.get(), "txtFile01"));
    QStringList walked;
    // Nine presses from txtFile01 reach txtFile03. Slot 02 has no Apri in the walk because its
    // name is empty and its button disabled.
    for (int i = 0; i < 9; ++i) {
        UserActions::key(Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, (QStringList{"imgCancella01", "btnSfoglia01", "btnApri01", "txtDesc01", "txtFile02",
                                  "imgCancella02", "btnSfoglia02", "txtDesc02", "txtFile03"}));

    // Enter moves on and never closes the window.
    find(m_window.get(), "txtDesc01")->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), find(m_window.get(), "txtDesc01"));
    // Return in txtDesc01 goes straight to the next description, txtDesc02, rather than along the
    // tab order to txtFile02.
    UserActions::key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtDesc02"));
    QVERIFY(m_window->isVisible());
}

void TestAttachmentsWindow::browseCopiesAndNamesTheSlot()
{
    DesktopLog desktop;
    // An accented name checks that names outside plain ASCII are copied and shown unchanged.
    desktop.files = {picked(QStringLiteral("Visura però.pdf"), "%PDF- visura")};
    open({QStringLiteral("contratto.pdf"), QString(), QString()});
    // The folder does not exist yet; the copy on Sfoglia must create it.
    QVERIFY(!QFileInfo::exists(attachments()));
    click(m_window.get(), "btnSfoglia02");
    QCOMPARE(desktop.chooserTitles, QStringList{QStringLiteral("Selezionare il file da allegare:")});
    // value(0) gives an empty string when no filter was recorded, so the check fails instead of
    // indexing out of range.
    QVERIFY(desktop.chooserFilters.value(0).startsWith(QStringLiteral("Tutti i file (")));
    QVERIFY(desktop.messages.isEmpty());
    QCOMPARE(find<QLineEdit>(m_window.get(), "txtFile02")->text(), QStringLiteral("Visura però.pdf"));
    QVERIFY(find(m_window.get(), "btnApri02")->isEnabled());
    QCOMPARE(bytesOf(attachments() + QStringLiteral("Visura però.pdf")), QByteArray("%PDF- visura"));
    // Browsing in slot 02 leaves slot 01's name as it was.
    QCOMPARE(find<QLineEdit>(m_window.get(), "txtFile01")->text(), QStringLiteral("contratto.pdf"));
}

void TestAttachmentsWindow::cancelledChooserKeepsTheSlot()
{
    // Puts the card's file in place so the test can see it survive a cancelled chooser.
    QVERIFY(QDir().mkpath(attachments()));
    write(attachments() + QStringLiteral("contratto.pdf"), "the card's contract");
    DesktopLog desktop; // no file: the chooser is cancelled
    open({QStringLiteral("contratto.pdf"), QString(), QString()});
    click(m_window.get(), "btnSfoglia01");
    // The chooser was shown once even though it returned nothing.
    QCOMPARE(desktop.chooserTitles.size(), 1);
    QVERIFY(desktop.messages.isEmpty());
    QCOMPARE(find<QLineEdit>(m_window.get(), "txtFile01")->text(), QStringLiteral("contratto.pdf"));
    // Cancelling neither clears the slot nor touches the existing file.
    QCOMPARE(bytesOf(attachments() + QStringLiteral("contratto.pdf")), QByteArray("the card's contract"));
}

void TestAttachmentsWindow::sameNameAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QByteArray>("content");
    // Yes: the new bytes replace the old photo and slot 02 takes the name foto.jpg.
    QTest::newRow("Yes replaces and names the slot") << true << "foto.jpg" << QByteArray("new photo");
    // No: the old bytes stay and slot 02 keeps vecchia.jpg, its name before browsing.
    QTest::newRow("No keeps the file and the slot's former name") << false << "vecchia.jpg" << QByteArray("old photo");
}

void TestAttachmentsWindow::sameNameAsksFirst()
{
    QFETCH(bool, answer);
    QFETCH(QString, slot);
    QFETCH(QByteArray, content);
    QVERIFY(QDir().mkpath(attachments()));
    // The existing attachment whose name the picked file shares, with different bytes.
    write(attachments() + QStringLiteral("foto.jpg"), "old photo");
    DesktopLog desktop;
    desktop.answers = {answer};
    // The picked file lives outside the folder and differs from the stored one, so a real
    // replacement is at stake.
    desktop.files = {picked(QStringLiteral("foto.jpg"), "new photo")};
    // Slot 01 already uses the file; slot 02 picks one of the same name.
    open({QStringLiteral("foto.jpg"), QStringLiteral("vecchia.jpg"), QString()});
    click(m_window.get(), "btnSfoglia02");
    QCOMPARE(desktop.messages.size(), 1);
    // The window asks exactly once, as a question, whichever answer follows.
    QCOMPARE(desktop.messages[0].kind, Messages::Kind::Question);
    QCOMPARE(desktop.messages[0].text, kReplaceQuestion);
    QCOMPARE(find<QLineEdit>(m_window.get(), "txtFile02")->text(), slot);
    QCOMPARE(bytesOf(attachments() + QStringLiteral("foto.jpg")), content);
    // Listing hidden files too shows that no temporary file from the copy was left behind: only
    // foto.jpg remains.
    QCOMPARE(QDir(attachments()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("foto.jpg")});
}

void TestAttachmentsWindow::pickingTheAttachmentItselfJustNamesIt()
{
    QVERIFY(QDir().mkpath(attachments()));
    write(attachments() + QStringLiteral("foto.jpg"), "the photo");
    DesktopLog desktop;
    // The chooser returns the very file inside the attachments folder, so there is nothing to
    // copy.
    desktop.files = {attachments() + QStringLiteral("foto.jpg")};
    open();
    click(m_window.get(), "btnSfoglia03");
    // No question and no error: the slot is only named.
    QVERIFY(desktop.messages.isEmpty());
    QCOMPARE(find<QLineEdit>(m_window.get(), "txtFile03")->text(), QStringLiteral("foto.jpg"));
    QCOMPARE(bytesOf(attachments() + QStringLiteral("foto.jpg")), QByteArray("the photo"));
}

void TestAttachmentsWindow::pickingACopyOfTheAttachmentJustNamesIt()
{
    // The document picked again from elsewhere, byte for byte the one in
    // the folder: the slot is named without a question, and a slot emptied
    // before is linked again.
    QVERIFY(QDir().mkpath(attachments()));
    write(attachments() + QStringLiteral("foto.jpg"), "the photo");
    DesktopLog desktop;
    // A No is queued: had the window asked, the slot would stay empty. The empty message log
    // proves it never asked.
    desktop.answers = {false};
    // Same name and same bytes as the stored file, but in another folder.
    desktop.files = {picked(QStringLiteral("foto.jpg"), "the photo")};
    open();
    click(m_window.get(), "btnSfoglia01");
    QVERIFY(desktop.messages.isEmpty());
    QCOMPARE(find<QLineEdit>(m_window.get(), "txtFile01")->text(), QStringLiteral("foto.jpg"));
    // The slot, empty before, is linked again and its Apri button enabled.
    QVERIFY(find(m_window.get(), "btnApri01")->isEnabled());
    QCOMPARE(bytesOf(attachments() + QStringLiteral("foto.jpg")), QByteArray("the photo"));
}

void TestAttachmentsWindow::copyFailureIsSaidAndTheSlotKeepsItsName()
{
    DesktopLog desktop;
    // 64 KiB, well over the 1000-byte file size limit set below.
    desktop.files = {picked(QStringLiteral("grande.bin"), QByteArray(64 * 1024, 'g'))};
    open({QString(), QStringLiteral("contratto.pdf"), QString()});

    // A file size limit makes the copy fail even for root.
    struct rlimit saved;
    // The current limits are saved so they can be put back right after the click.
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 1000;
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring it
    // makes the write fail with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, so the saved limit can be restored without privileges.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The click happens under the lowered limit; the limit and the handler are restored before any
    // check, so a failing QCOMPARE cannot leave them in place.
    click(m_window.get(), "btnSfoglia02");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    // One error names the file, gives the size reason and says the attachment was not changed.
    QCOMPARE(desktop.messages.size(), 1);
    QCOMPARE(desktop.messages[0].kind, Messages::Kind::Error);
    QCOMPARE(desktop.messages[0].text,
             QStringLiteral("Attenzione: non è stato possibile copiare il file \"grande.bin\" nella cartella dei "
                            "documenti allegati.\r\n\r\nIl file supera la dimensione consentita.\r\n\r\n"
                            "Il file allegato non è stato modificato."));
    // Slot 02 keeps contratto.pdf, its name before the failed copy.
    QCOMPARE(find<QLineEdit>(m_window.get(), "txtFile02")->text(), QStringLiteral("contratto.pdf"));
    QVERIFY(!QFileInfo::exists(attachments() + QStringLiteral("grande.bin")));
    // Neither the target file nor any partial or temporary file remains in the folder.
    QCOMPARE(QDir(attachments()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A link in the attachments folder, to a file elsewhere: attaching a file
// of its name and answering Sì changes nothing outside, and says why.
void TestAttachmentsWindow::linkInTheFolderIsLeftAlone()
{
    // A third folder, outside the program folder, holds the file the link points to.
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("doc.txt"));
    write(target, "a document outside the program folder");
    QVERIFY(QDir().mkpath(attachments()));
    // On Unix QFile::link makes a symbolic link named doc.txt inside the attachments folder.
    QVERIFY(QFile::link(target, attachments() + QStringLiteral("doc.txt")));
    DesktopLog desktop;
    // Yes is queued, so a window that asked would go ahead and overwrite.
    desktop.answers = {true};
    desktop.files = {picked(QStringLiteral("doc.txt"), "the user's new document")};
    open();
    click(m_window.get(), "btnSfoglia01");
    QCOMPARE(desktop.messages.size(), 1);
    QCOMPARE(desktop.messages[0].kind, Messages::Kind::Error);
    QCOMPARE(desktop.messages[0].text,
             QStringLiteral("Attenzione: non è stato possibile copiare il file \"doc.txt\" nella cartella dei "
                            "documenti allegati.\r\n\r\nAl posto del file c'è un collegamento simbolico: per "
                            "sicurezza non viene sovrascritto.\r\n\r\nIl file allegato non è stato modificato."));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The linked-to file outside still holds its original bytes.
    QCOMPARE(file.readAll(), QByteArray("a document outside the program folder"));
    // The link itself is neither replaced nor removed.
    QVERIFY(QFileInfo(attachments() + QStringLiteral("doc.txt")).isSymLink());
    // Slot 01 stays empty after the refusal.
    QCOMPARE(find<QLineEdit>(m_window.get(), "txtFile01")->text(), QString());
}

void TestAttachmentsWindow::unstorableNameIsRefused()
{
    DesktopLog desktop;
    // A name of characters the window won't store; the test expects a warning quoting it.
    desktop.files = {picked(QStringLiteral("写真.jpg"), "photo")};
    open();
    click(m_window.get(), "btnSfoglia01");
    QCOMPARE(desktop.messages.size(), 1);
    QCOMPARE(desktop.messages[0].kind, Messages::Kind::Warning);
    QVERIFY(desktop.messages[0].text.startsWith(QStringLiteral("Attenzione: il nome del file \"写真.jpg\"")));
    QCOMPARE(find<QLineEdit>(m_window.get(), "txtFile01")->text(), QString());
    // The refused name stops the window before anything is copied, so the folder is never created.
    QVERIFY(!QFileInfo::exists(attachments()));
}

void TestAttachmentsWindow::openHandsTheQuotedPathToTheDesktop()
{
    DesktopLog desktop;
    // The name points at a file that is not in the folder; Apri still passes the path on.
    open({QString(), QString(), QStringLiteral("non ancora copiato.pdf")});
    click(m_window.get(), "btnApri03");
    // TMisc::Open takes the quotes off before the desktop sees the path.
    QCOMPARE(desktop.opened,
             QStringList{QDir::toNativeSeparators(attachments() + QStringLiteral("non ancora copiato.pdf"))});
    QVERIFY(desktop.messages.isEmpty());
}

void TestAttachmentsWindow::hostileStoredNameIsNeverOpened_data()
{
    QTest::addColumn<QString>("stored");
    // Each row is a stored name that leads outside the attachments folder: backslash climbs, slash
    // climbs, an absolute path, and the parent folder itself.
    QTest::newRow("climbs with backslashes") << "..\\..\\Windows\\System32\\calc.exe";
    QTest::newRow("climbs with slashes") << "../../../etc/passwd";
    QTest::newRow("absolute path") << "/usr/bin/xterm";
    QTest::newRow("parent folder") << "..";
}

void TestAttachmentsWindow::hostileStoredNameIsNeverOpened()
{
    QFETCH(QString, stored);
    DesktopLog desktop;
    open({stored, QString(), QString()});
    click(m_window.get(), "btnApri01");
    // Nothing is opened, and one error quoting the stored name explains why.
    QVERIFY(desktop.opened.isEmpty());
    QCOMPARE(desktop.messages.size(), 1);
    QCOMPARE(desktop.messages[0].kind, Messages::Kind::Error);
    QCOMPARE(desktop.messages[0].text,
             QStringLiteral("Attenzione: il nome del file allegato \"%1\" non è valido, perché indica un file "
                            "esterno alla cartella dei documenti allegati.\r\n\r\nIl file non verrà aperto.")
                 .arg(stored));
}

void TestAttachmentsWindow::clearEmptiesOnlyTheName()
{
    QVERIFY(QDir().mkpath(attachments()));
    write(attachments() + QStringLiteral("contratto.pdf"), "contract");
    DesktopLog desktop;
    open({QStringLiteral("contratto.pdf"), QString(), QString()}, {QStringLiteral("Contratto"), QString(), QString()});
    // The clear image empties the name field of slot 01.
    click(m_window.get(), "imgCancella01");
    QCOMPARE(find<QLineEdit>(m_window.get(), "txtFile01")->text(), QString());
    // With no name, Apri for that slot is disabled.
    QVERIFY(!find(m_window.get(), "btnApri01")->isEnabled());
    QCOMPARE(find<QLineEdit>(m_window.get(), "txtDesc01")->text(), QStringLiteral("Contratto"));
    // Clearing a slot never deletes the file from the attachments folder.
    QCOMPARE(bytesOf(attachments() + QStringLiteral("contratto.pdf")), QByteArray("contract"));
    QVERIFY(desktop.messages.isEmpty());
}

void TestAttachmentsWindow::closing_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("result");
    // The tag padded with blanks still counts as the card's, so the window closes accepted.
    QTest::newRow("Applica from the card") << " clienti " << "btnApplica" << false << int(QDialog::Accepted);
    // Another tag leaves the window open and its result at the default Rejected.
    QTest::newRow("Applica with another tag does nothing") << "ricevuta" << "btnApplica" << true << int(QDialog::Rejected);
    QTest::newRow("Annulla") << "clienti" << "btnAnnulla" << false << int(QDialog::Rejected);
}

// In every row the window's files() and descriptions() afterwards hold the edited slots, the typed
// description trimmed, whether the window was accepted, rejected or left open.
void TestAttachmentsWindow::closing()
{
    QFETCH(QString, tag);
    QFETCH(QString, button);
    QFETCH(bool, visible);
    QFETCH(int, result);
    DesktopLog desktop;
    open({QStringLiteral("a.pdf"), QStringLiteral("b.pdf"), QString()},
         {QStringLiteral("Prima"), QString(), QStringLiteral("Terza")});
    // Replaces the tag set by open() with the row's tag before the buttons are pressed.
    m_window->lblMemory()->setText(tag);
    UserActions::type(m_window.get(), "txtDesc02", QStringLiteral("  Seconda è qui  "));
    click(m_window.get(), "imgCancella01");
    // The row names the button as a QString; click takes a char pointer.
    click(m_window.get(), button.toLatin1().constData());
    QCOMPARE(m_window->isVisible(), visible);
    QCOMPARE(m_window->result(), result);
    QCOMPARE(m_window->files(), (QStringList{QString(), QStringLiteral("b.pdf"), QString()}));
    QCOMPARE(m_window->descriptions(),
             (QStringList{QStringLiteral("Prima"), QStringLiteral("Seconda è qui"), QStringLiteral("Terza")}));
}

QUORVANE_GUI_TEST_MAIN(TestAttachmentsWindow)
#include "tst_attachments_window.moc"
