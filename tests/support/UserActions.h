#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

// What a user does to a window, by the objectName of the control: real
// pointer moves, clicks and keys through the window system, never an
// event sent straight to one widget.
namespace UserActions {

template <typename T = QWidget>
T *find(const QWidget *root, const char *name)
{
    T *w = root->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no control named %s", name);
    return w;
}

inline void click(const QWidget *root, const char *name)
{
    QWidget *w = find(root, name);
    QTest::mouseMove(w, w->rect().center());
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// Types text key by key; characters beyond ASCII arrive as a keyboard
// layout that has them sends them.
inline void keys(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces the text of a field as a user does: select it all, type over it.
inline void type(const QWidget *root, const char *name, const QString &text)
{
    auto *field = find<QLineEdit>(root, name);
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    keys(field, text);
}

// Moves the pointer onto a control, at point (its centre when not given).
inline void pointAt(QWidget *w, QPoint point = {-1, -1})
{
    QTest::mouseMove(w, point == QPoint(-1, -1) ? w->rect().center() : point);
}

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus, "nothing has the focus");
    QTest::keyClick(focus, key, modifiers);
}

// The window the keyboard types into, as the window system sees it.
inline QWindow *keyboardWindow()
{
    QWindow *window = QGuiApplication::focusWindow();
    if (!window)
        qFatal("no window has the keyboard");
    return window;
}

// A key pressed and released on the keyboard: the window system hands it to
// the window that has the keyboard, and the window to whatever has the focus.
inline void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(keyboardWindow(), key, modifiers);
    // What the key set going (a focus ring following the focus, on a real
    // display) is done before the next key, as between a user's two keys.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Tab until the focus is on the control of that name, as a user would;
// false when it never comes there.
inline bool tabTo(const char *name, int most = 80)
{
    for (int i = 0; i < most; ++i) {
        const QWidget *focus = QApplication::focusWidget();
        if (focus && focus->objectName() == QLatin1String(name))
            return true;
        key(Qt::Key_Tab);
    }
    return false;
}

// The keys that open the current line of a result list, as a double click does.
inline QList<std::pair<const char *, QKeyCombination>> openLineKeys()
{
    return {{"Enter", QKeyCombination(Qt::Key_Return)},
            {"keypad Enter", QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter)},
            {"Space", QKeyCombination(Qt::Key_Space)},
            {"F2", QKeyCombination(Qt::Key_F2)}};
}

// Text typed on the keyboard, key by key, wherever the focus is.
inline void typeText(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(keyboardWindow(), char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, keyboardWindow(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The pointer moved onto point of a control (its centre when not given)
// and the left button clicked there, through the control's window.
inline void clickAt(QWidget *w, QPoint point = {-1, -1})
{
    if (point == QPoint(-1, -1))
        point = w->rect().center();
    QWindow *window = w->window()->windowHandle();
    if (!window)
        qFatal("%s is not on the screen", qPrintable(w->objectName()));
    // A window just shown takes no click until it is on the screen.
    (void)QTest::qWaitForWindowExposed(w->window());
    // A click on a window gives it the keyboard, as window managers do.
    if (!w->window()->isActiveWindow() && !QApplication::activePopupWidget()) {
        w->window()->activateWindow();
        // Some window systems never say so; the click goes through anyway.
        (void)QTest::qWaitFor([w] { return w->window()->isActiveWindow(); });
    }
    const QPoint at = w->mapTo(w->window(), point);
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

// Closes the next modal dialog that appears, after letting a check look at
// it as the user would see it.
inline void onNextModal(std::function<void(QWidget *)> check)
{
    QTimer::singleShot(0, [check] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            onNextModal(check);
            return;
        }
        // Keys go to the window that has the keyboard. A window manager gives
        // it to a dialog opened by the user's own click or key; clicks sent
        // from here carry no time of user input, so openbox may hold it back
        // as focus stealing: the dialog asks, as the user's click would.
        if (!QTest::qWaitForWindowActive(modal, 1000)) {
            modal->activateWindow();
            // A dialog that never gets it fails the check's own keys.
            (void)QTest::qWaitForWindowActive(modal);
        }
        check(modal);
        modal->close();
    });
}

} // namespace UserActions
