/*
 * Shows the program's message boxes, titled with the application's display name, and turns the
 * button pressed into a bool. When a hook is set, every box goes to it instead and its return
 * value stands as the answer.
 */
#include "shell/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace {
Messages::Hook &hook()
{
    // A function-local static, so the hook exists on first use and setHook and showBox share the
    // one instance.
    static Messages::Hook h;
    return h;
}

bool showBox(QWidget *parent, Messages::Kind kind, const QString &text)
{
    if (hook())
        return hook()(kind, text);
    const QString title = QApplication::applicationDisplayName();
    using Button = QMessageBox::StandardButton;
    switch (kind) {
    case Messages::Kind::Plain:
        QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent).exec();
        return true;
    case Messages::Kind::Warning:
        return QMessageBox::warning(parent, title, text, Button::Ok | Button::Cancel) == Button::Ok;
    case Messages::Kind::Error:
        return QMessageBox::critical(parent, title, text, Button::Ok | Button::Cancel) == Button::Ok;
    case Messages::Kind::Information:
        return QMessageBox::information(parent, title, text, Button::Ok | Button::Cancel) == Button::Ok;
    case Messages::Kind::Question:
        // True for any answer but No, whereas the kinds above are true only for Ok; Plain always
        // gives true.
        return QMessageBox::question(parent, title, text, Button::Yes | Button::No) != Button::No;
    }
    return true;
}
} // namespace

namespace Messages {

void Show(QWidget *parent, Kind kind, const QString &text)
{
    showBox(parent, kind, text);
}

bool Ask(QWidget *parent, const QString &text)
{
    return showBox(parent, Kind::Question, text);
}

void setHook(Hook h)
{
    hook() = std::move(h);
}

} // namespace Messages
