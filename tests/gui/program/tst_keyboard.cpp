/*
 * Qt tests of the keyboard behaviour of the program's windows: Enter, Space and Escape, the Tab
 * path, focus painting, the mouse wheel over lists, help texts, scrolling to far controls and
 * focus after a dialog closes. Before each test function and each data row, init builds a new
 * Quorvane in an empty temporary folder. window() asks the program for its forms so the window
 * exists, then finds it by object name, and showWindow() waits until it is active before any key
 * is sent. Keys go through UserActions, and results are read from signal spies, the focus widget
 * or grabbed pixels. ModalCloser must exist before any key that opens a modal window.
 */
#include "gui/kit/Keyboard.h"
#include "gui/kit/PictureButton.h"
#include "gui/payers/Clienti.h"
#include "gui/program/Avvio.h"
#include "gui/program/Quorvane.h"
#include "gui/receipts/Ricevuta.h"
#include "gui/summary/RiepCosti.h"

#include "support/DesktopLog.h"
#include "support/UserActions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

// The keyboard rules every window keeps: Enter presses the focused button,
// Escape closes the secondary windows, every button is on the Tab path and
// shows its focus, the wheel leaves closed lists alone, and closing a
// dialog gives the keyboard back to the window and control that opened it.
class TestKeyboard : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Made before the program in init and reset after it in cleanup, so it outlives the program in
    // every test.
    std::unique_ptr<DesktopLog> m_log;
    // Rebuilt by init for each test and each data row, so no window state carries over from one
    // row to the next.
    std::unique_ptr<Quorvane> m_program;

    // Aborts the whole run with qFatal when no top-level widget has the name; it does not just
    // fail the current row.
    QWidget *window(const QString &name)
    {
        // Called only for its effect: the program makes the windows it has not made yet, and the
        // returned forms are not used here.
        m_program->forms();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name)
                return w;
        }
        // qFatal does not return, so no return statement is needed after the loop.
        qFatal("no window %s", qPrintable(name));
    }

    // Shows a window as the program does and waits until it has the keyboard.
    QWidget *showWindow(const QString &name)
    {
        // Activation is asynchronous under most window systems. Keys sent before the window is
        // active could go to another window, so the wait is required, and a timeout aborts the
        // run.
        QWidget *w = window(name);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitFor([w] { return w->isActiveWindow(); }))
            qFatal("%s never got the keyboard", qPrintable(name));
        return w;
    }

    // A control the mouse presses: a push or tool button, or a picture
    // that is a button for a screen reader.
    static bool pressable(QWidget *w)
    {
        // Widgets inside an item view or a combo box are parts of that container and are reached
        // through it, so they are not counted as pressable.
        for (QWidget *up = w->parentWidget(); up; up = up->parentWidget()) {
            if (qobject_cast<QAbstractItemView *>(up) || qobject_cast<QComboBox *>(up))
                return false;
        }
        if (qobject_cast<QPushButton *>(w))
            return true;
        // A PictureButton counts only when its accessible role is Button. A picture that a screen
        // reader does not present as a button does not have to be on the Tab path.
        if (!qobject_cast<PictureButton *>(w))
            return false;
        // queryAccessibleInterface can return null, and the null check makes that case count as
        // not pressable.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        return face && face->role() == QAccessible::Button;
    }

    // Closes each modal window shown while it lives.
    struct ModalCloser
    {
        // Fires every 10 ms. A timer also fires inside a nested event loop, such as the one a
        // modal dialog's exec runs, so a key that opens a modal window returns once this closes
        // it.
        QTimer timer;
        // Counts the modal windows closed, so a test can check that its key opened exactly one.
        int closed = 0;
        ModalCloser()
        {
            // The timer itself is the connection's context, so the connection ends when the closer
            // and its timer are destroyed at the end of the test's scope.
            QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    modal->close();
                    ++closed;
                }
            });
            // Starts at construction, so the closer has to be created before the key that opens
            // the dialog.
            timer.start(10);
        }
    };

private slots:
    void init()
    {
        // A new empty folder for each test becomes the program folder. The previous one is
        // released when this assignment replaces it.
        m_dir = std::make_unique<QTemporaryDir>();
        m_log = std::make_unique<DesktopLog>();
        m_program = std::make_unique<Quorvane>(ProgramFolder(m_dir->path()));
    }
    void cleanup()
    {
        // The program goes before the log, the reverse of the order init made them in.
        m_program.reset();
        m_log.reset();
    }

    // Enter and keypad Enter press the focused button, whatever its window.
    void enterPressesTheFocusedButton_data()
    {
        // Rows are window name, button name and whether the Enter key comes from the keypad.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("keypad");
        const struct
        {
            const char *window;
            const char *button;
        } buttons[] = {
            {"frmTrovaRic", "btnCerca"},        {"frmTrovaRic", "btnAnnulla"},   {"frmTrovaClienti", "btnCerca"},
            {"frmRicontatta", "btnChiudi"},     {"frmRicontatta", "btnStampa"},  {"frmRiepCosti", "btnStampa"},
            {"frmAllegaCartella", "btnApplica"}, {"frmLogo", "btnApplica"},       {"frmClienti", "btnCodFisc"},
            {"frmClienti", "btnEmail"},         {"frmGuida", "lnkWeb"},          {"frmMenuRicevute", "imgGuida"},
        };
        // Each of the 12 pairs is added twice, with and without the keypad, for 24 rows. For
        // example, {"frmTrovaRic", "btnCerca"} gives the rows "frmTrovaRic btnCerca" and
        // "frmTrovaRic btnCerca keypad".
        for (const auto &b : buttons) {
            for (const bool keypad : {false, true}) {
                QTest::addRow("%s %s%s", b.window, b.button, keypad ? " keypad" : "")
                    << QString::fromLatin1(b.window) << QString::fromLatin1(b.button) << keypad;
            }
        }
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(bool, keypad);
        QWidget *w = showWindow(window);
        QWidget *control = w->findChild<QWidget *>(button);
        QVERIFY(control);
        // The focus has to be on the button before Enter is sent. The row fails here if
        // UserActions::tabTo reports that it could not reach the button.
        QVERIFY(UserActions::tabTo(qPrintable(button)));
        std::unique_ptr<QSignalSpy> pressed;
        // Push-type controls are watched through QAbstractButton::clicked, and all others through
        // PictureButton::clicked, so both kinds in the table can be checked the same way.
        if (auto *b = qobject_cast<QAbstractButton *>(control))
            pressed = std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked);
        else
            pressed = std::make_unique<QSignalSpy>(qobject_cast<PictureButton *>(control), &PictureButton::clicked);
        // Some of these buttons open a modal window. Without the closer, the key call below would
        // not return until that window was closed.
        ModalCloser closer;
        // A keypad Enter arrives as Key_Enter with KeypadModifier, and the main Enter key arrives
        // as Key_Return with no modifier.
        UserActions::key(keypad ? Qt::Key_Enter : Qt::Key_Return, keypad ? Qt::KeypadModifier : Qt::NoModifier);
        // Exactly one click: Enter must press the button once, not zero times and not twice.
        QCOMPARE(pressed->count(), 1);
        w->hide();
    }

    // Space presses a picture button as it presses a push button.
    void spacePressesAPictureButton()
    {
        QWidget *card = showWindow(QStringLiteral("frmClienti"));
        QVERIFY(UserActions::tabTo("btnIban"));
        // btnIban is a PictureButton and not a QAbstractButton, so Space has to be handled by the
        // picture button itself.
        QSignalSpy pressed(card->findChild<PictureButton *>(QStringLiteral("btnIban")), &PictureButton::clicked);
        ModalCloser closer;
        UserActions::key(Qt::Key_Space);
        QCOMPARE(pressed.count(), 1);
        // Besides the signal, the press must open exactly one modal window, which the closer
        // shuts.
        QTRY_COMPARE(closer.closed, 1);
        card->hide();
    }

    // Escape closes every secondary window, as its Chiudi, Esci or Annulla does.
    void escapeClosesTheSecondaryWindows_data()
    {
        QTest::addColumn<QString>("window");
        // Thirteen windows, one row each. The start menu and the payer card are not in this list.
        for (const char *name : {"frmMenuRiepCosti", "frmMenuRicevute", "frmCambiaPassword", "frmTrovaRic",
                                 "frmTrovaClienti", "frmRicontatta", "frmGuida", "frmInfo", "frmSplash", "frmNumerazione",
                                 "frmLogo", "frmRiepCosti", "frmPassword"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void escapeClosesTheSecondaryWindows()
    {
        QFETCH(QString, window);
        QWidget *w = showWindow(window);
        UserActions::key(Qt::Key_Escape);
        // Polls, for up to the default QTRY timeout, until the window is hidden, in case closing
        // is completed from the event loop.
        QTRY_VERIFY(!w->isVisible());
    }

    // Every control the mouse can press is on the Tab path of its window.
    void everyButtonIsOnTheTabPath_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *name : {"frmAvvio", "frmClienti", "frmMenuRicevute", "frmMenuRiepCosti", "frmLogo", "frmGuida",
                                 "frmInfo", "frmSplash", "frmAllegaCartella", "frmCambiaPassword", "frmNumerazione",
                                 "frmTrovaRic", "frmRicontatta", "frmExpRic", "frmExpClienti", "frmCodFisc"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyButtonIsOnTheTabPath()
    {
        QFETCH(QString, window);
        QWidget *w = showWindow(window);
        QSet<QWidget *> visited;
        // 120 presses are taken as more than enough to go round any window's Tab cycle. Going
        // round more than once does no harm because the set ignores repeats.
        for (int i = 0; i < 120; ++i) {
            // The focus is recorded before each press, so the control that has the focus when the
            // window opens is counted too.
            visited.insert(QApplication::focusWidget());
            UserActions::key(Qt::Key_Tab);
        }
        QStringList missed;
        for (QWidget *control : w->findChildren<QWidget *>()) {
            // Hidden or disabled controls cannot take the focus, so only visible, enabled and
            // pressable ones are required on the path.
            if (pressable(control) && control->isVisible() && control->isEnabled() && !visited.contains(control))
                missed.append(control->objectName());
        }
        // Hidden before the check because QVERIFY2 returns from the test on failure, and the
        // window would otherwise stay shown.
        w->hide();
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QLatin1String(", "))));
    }

    // The payer card's check buttons follow the field they check.
    void checkButtonsFollowTheirFields()
    {
        showWindow(QStringLiteral("frmClienti"));
        // The path is read from the e-mail field onward. Each of the nine Tabs that follow records
        // where the focus lands.
        QVERIFY(UserActions::tabTo("txtEmail"));
        QStringList path;
        for (int i = 0; i < 9; ++i) {
            UserActions::key(Qt::Key_Tab);
            path.append(QApplication::focusWidget()->objectName());
        }
        // Each check button comes straight after its field. txtScadeCarta has no button and is
        // followed directly by txtPartitaIva.
        QCOMPARE(path, (QStringList{"btnEmail", "txtCodFisc", "btnCodFisc", "txtCarta", "btnCarta", "txtScadeCarta",
                                    "txtPartitaIva", "btnPartitaIva", "txtIban"}));
        // The tenth Tab goes from txtIban to its button, btnIban.
        UserActions::key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnIban"));
    }

    // The start menu's Tab path reads as the menu does, round and round.
    void startMenuTabReadsInOrder()
    {
        showWindow(QStringLiteral("frmAvvio"));
        // Showing the menu puts the focus on btnPagatori before any key is pressed.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnPagatori"));
        // Starting at imgInfo, ten Tabs end back on imgInfo. The cycle therefore has exactly these
        // ten stops, and Tab wraps from imgInfo to imgGuida.
        QVERIFY(UserActions::tabTo("imgInfo"));
        QStringList path;
        for (int i = 0; i < 10; ++i) {
            UserActions::key(Qt::Key_Tab);
            path.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(path, (QStringList{"imgGuida", "btnPagatori", "btnRicevute", "btnRiepilogo", "btnCopia",
                                    "btnRipristina", "imgSito", "imgCopyright", "imgEsci", "imgInfo"}));
    }

    // The wheel over a closed list changes nothing; the value stays as chosen.
    void wheelLeavesClosedListsAlone_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        // Rows are window name and combo box name.
        QTest::newRow("province of residence") << "frmClienti" << "txtProvRes";
        QTest::newRow("province of birth") << "frmClienti" << "txtProvNasc";
        QTest::newRow("start day") << "frmMenuRiepCosti" << "txtGiornoInizio";
        QTest::newRow("end month") << "frmMenuRiepCosti" << "txtMeseFine";
    }
    void wheelLeavesClosedListsAlone()
    {
        QFETCH(QString, window);
        QFETCH(QString, list);
        QWidget *w = showWindow(window);
        auto *combo = w->findChild<QComboBox *>(list);
        QVERIFY(combo);
        // Index 3 leaves room both ways. If the wheel did act, one notch is one item: two notches
        // down and one up would go 3→4→5→4, and the text would differ.
        combo->setCurrentIndex(3);
        const QString before = combo->currentText();
        // The pointer is moved over the list first, since hover can change how a widget takes
        // wheel events.
        UserActions::pointAt(combo);
        // An editable combo box receives wheel events through its line edit, so the events go to
        // the line edit in that case.
        QWidget *target = combo->isEditable() ? static_cast<QWidget *>(combo->lineEdit()) : combo;
        for (const int delta : {-120, -120, 120}) {
            const QPointF at = QPointF(target->rect().center());
            // An angle delta of ±120 is one notch, and the pixel delta is zero, as from a plain
            // mouse wheel.
            QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            // sendEvent delivers the event straight to the target, so the result does not depend
            // on where the real pointer is.
            QApplication::sendEvent(target, &wheel);
        }
        QCOMPARE(combo->currentText(), before);
        w->hide();
    }

    // Tab shows where the focus went: the screen changes round the control.
    void focusIsVisible_data()
    {
        // Rows are window name and control name.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::newRow("Apri") << "frmMenuRicevute" << "btnApriPreventivi";
        QTest::newRow("year") << "frmMenuRiepCosti" << "txtAnno";
        QTest::newRow("start day") << "frmMenuRiepCosti" << "txtGiornoInizio";
        QTest::newRow("start month") << "frmMenuRiepCosti" << "txtMeseInizio";
        QTest::newRow("Applica e chiudi") << "frmAllegaCartella" << "btnApplica";
        QTest::newRow("Trova") << "frmRicontatta" << "btnTrova";
        QTest::newRow("start menu entry") << "frmAvvio" << "btnRicevute";
    }
    void focusIsVisible()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QWidget *w = showWindow(window);
        QWidget *target = w->findChild<QWidget *>(control);
        QVERIFY(target);
        // The focus is put on the control and then moved one Tab past it, so the first picture
        // shows the control without the focus.
        QVERIFY(UserActions::tabTo(qPrintable(control)));
        UserActions::key(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != target);
        // The control's rectangle in window coordinates, grown by 6 pixels on each side, so a
        // focus frame drawn just outside the control still counts.
        const QRect around = QRect(target->mapTo(w, QPoint(0, 0)), target->size()).adjusted(-6, -6, 6, 6);
        const QImage before = w->grab(around).toImage();
        // The focus comes back to the control, and the same area is grabbed again. Any pixel that
        // differs means the focus is shown.
        QVERIFY(UserActions::tabTo(qPrintable(control)));
        const QImage after = w->grab(around).toImage();
        QVERIFY2(before != after, "nothing on the screen shows the focus");
        w->hide();
    }

    // Each window's help (F1, and the guide made of the same texts) names
    // every key its buttons answer to.
    void helpNamesTheWindowsKeys_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("help");
        // Rows are window name and the full help text for that window.
        QTest::newRow("start menu") << "frmAvvio" << TfrmAvvio::OverviewHelpText();
        QTest::newRow("payer card") << "frmClienti" << TfrmClienti::HelpText();
        QTest::newRow("receipt editor") << "frmRicevuta" << TfrmRicevuta::HelpText();
        QTest::newRow("summary") << "frmRiepCosti" << TfrmRiepCosti::HelpText();
    }
    void helpNamesTheWindowsKeys()
    {
        QFETCH(QString, window);
        QFETCH(QString, help);
        QStringList keys;
        // The QString named window hides the member function window(), so the member is called
        // through this->.
        for (const PictureButton *button : this->window(window)->findChildren<PictureButton *>()) {
            // Only picture buttons that carry a non-empty quorvaneKey property name a key. All
            // other picture buttons are ignored.
            const QString key = button->property("quorvaneKey").toString();
            if (!key.isEmpty())
                keys.append(key);
        }
        // The window must have at least one key-bearing button, so the check below cannot pass on
        // an empty list.
        QVERIFY(!keys.isEmpty());
        QStringList missing;
        // std::as_const keeps the range loop from detaching the shared QStringList.
        for (const QString &key : std::as_const(keys)) {
            if (!help.contains(key))
                missing.append(key);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
        // These four keys must be named by every help text, whether or not a button carries them.
        for (const char *shared : {"Tab", "Invio", "Esc", "F2"})
            QVERIFY2(help.contains(QLatin1String(shared)), shared);
    }

    // A work area larger than the screen (a large scale factor) scrolls:
    // Tab brings its far buttons into sight, and a click reaches them.
    void workAreasBringTheFocusIntoSight_data()
    {
        // Rows are window name and the far control to reach with Tab.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::newRow("payer card exit") << "frmClienti" << "cmdEsci";
        QTest::newRow("payer card last") << "frmClienti" << "cmdUltimo";
        QTest::newRow("summary criteria") << "frmMenuRiepCosti" << "btnVisualizza";
        QTest::newRow("receipt years exit") << "frmMenuRicevute" << "imgEsci";
    }
    void workAreasBringTheFocusIntoSight()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QWidget *w = showWindow(window);
        // The window is expected to maximize itself when shown, and the area is checked only after
        // that has happened.
        QTRY_VERIFY(w->isMaximized());
        QVERIFY(UserActions::tabTo(qPrintable(control)));
        QWidget *target = QApplication::focusWidget();
        // The focused control's rectangle in window coordinates. It has to lie wholly inside the
        // window's rectangle, which means the work area scrolled it into sight.
        const QRect seen(target->mapTo(w, QPoint(0, 0)), target->size());
        QVERIFY2(w->rect().contains(seen), qPrintable(QStringLiteral("%1 at %2,%3 in a window of %4x%5")
                                                          .arg(control)
                                                          .arg(seen.x())
                                                          .arg(seen.y())
                                                          .arg(w->width())
                                                          .arg(w->height())));
        w->hide();
    }

    // A dialog closed with Escape gives the keyboard back to the window
    // and the control it was opened from.
    void focusComesBackToTheOpener_data()
    {
        // Rows are the payer card button that opens a dialog.
        QTest::addColumn<QString>("button");
        QTest::newRow("fiscal code check") << "btnCodFisc";
        QTest::newRow("IBAN check") << "btnIban";
        QTest::newRow("follow-up list") << "cmdRicontatta";
    }
    void focusComesBackToTheOpener()
    {
        QFETCH(QString, button);
        QWidget *card = showWindow(QStringLiteral("frmClienti"));
        QVERIFY(UserActions::tabTo(qPrintable(button)));
        // The control that opens the dialog, which must have the focus again after the dialog
        // closes.
        QWidget *opener = QApplication::focusWidget();
        QString opened;
        // Queued before the key is sent. If Return opens a modal dialog in its own event loop,
        // this runs inside that loop, records the dialog and closes it with Escape, so the key
        // call below can return.
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget() && QApplication::activeModalWidget()->isActiveWindow());
            opened = QApplication::activeModalWidget()->objectName();
            UserActions::key(Qt::Key_Escape);
        });
        UserActions::key(Qt::Key_Return);
        // A non-empty name shows that a modal window did open and that the lambda ran before
        // Return's call returned.
        QVERIFY(!opened.isEmpty());
        QTRY_VERIFY(card->isActiveWindow());
        // The focus must land on the very control that opened the dialog, not just somewhere in
        // the card.
        QCOMPARE(QApplication::focusWidget(), opener);
        card->hide();
    }
};

// Creates the QApplication that these widget tests need and runs every private slot of
// TestKeyboard.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
