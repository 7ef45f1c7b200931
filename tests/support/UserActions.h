#pragma once

#include <QApplication>
#include <QTimer>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <functional>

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
        check(modal);
        modal->close();
    });
}

} // namespace UserActions
