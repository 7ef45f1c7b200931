#include "gui/kit/Messages.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {
Messages::Hook &hook()
{
    static Messages::Hook h;
    return h;
}

bool showBox(QWidget *parent, Messages::Kind kind, const QString &text)
{
    if (hook())
        return hook()(kind, text);
    // The captions of the boxes of the desktop the program comes from.
    static const QString titles[] = {QStringLiteral("Quorvane"), QStringLiteral("Attenzione"),
                                     QStringLiteral("Errore"), QStringLiteral("Informazione"),
                                     QStringLiteral("Conferma")};
    const QString &title = titles[int(kind)];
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
        return QMessageBox::question(parent, title, text, Button::Yes | Button::No) != Button::No;
    }
    return true;
}
Messages::FileHook &fileHook()
{
    static Messages::FileHook h;
    return h;
}
} // namespace

namespace Messages {

QString ChooseFile(QWidget *parent, const QString &title, const QString &filter)
{
    if (fileHook())
        return fileHook()(title, filter);
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

void setFileHook(FileHook h)
{
    fileHook() = std::move(h);
}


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
