/*
 * Routes every message box and file chooser either to a hook held in a function-local static or to
 * a real Qt dialog. showBox serves both Show and Ask. When a hook is set, it gets the kind and
 * text and its answer is returned; otherwise a QMessageBox is shown with the caption and buttons
 * of that kind. Choose and the file choosers check their own hooks the same way. A test sets a
 * hook before the code under test opens a box, and clears it with an empty function afterwards.
 */
#include "gui/kit/Messages.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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
    // The caption array is indexed by int(kind), so its order must match the Kind enumerators:
    // Plain, Warning, Error, Information, Question.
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
        // Only an explicit No returns false; any other result of the box counts as yes.
        return QMessageBox::question(parent, title, text, Button::Yes | Button::No) != Button::No;
    }
    // Reached only when kind holds a value outside the enumerators.
    return true;
}
Messages::ChoiceHook &choiceHook()
{
    static Messages::ChoiceHook h;
    return h;
}

Messages::FileHook &fileHook()
{
    static Messages::FileHook h;
    return h;
}
} // namespace

namespace Messages {

QString ChooseFile(QWidget *parent, const QString &title, const QString &filter, const QString &start)
{
    // With the hook set, the parent and start folder are not passed on; the hook sees only the
    // title and filter.
    if (fileHook())
        return fileHook()(title, filter);
    return QFileDialog::getOpenFileName(parent, title, start, filter);
}

QString ChooseFolder(QWidget *parent, const QString &title, const QString &start)
{
    // A folder request reaches the same hook as a file request, told apart only by its empty
    // filter.
    if (fileHook())
        return fileHook()(title, QString());
    return QFileDialog::getExistingDirectory(parent, title, start);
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

int Choose(QWidget *parent, Kind kind, const QString &text, const QStringList &buttons)
{
    const int last = int(buttons.size()) - 1;
    if (choiceHook())
        return qBound(0, choiceHook()(kind, text, buttons), last);
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Warning, QMessageBox::Critical,
                                              QMessageBox::Information, QMessageBox::Question};
    static const QString titles[] = {QStringLiteral("Quorvane"), QStringLiteral("Attenzione"),
                                     QStringLiteral("Errore"), QStringLiteral("Informazione"),
                                     QStringLiteral("Conferma")};
    QMessageBox box(icons[int(kind)], titles[int(kind)], text, QMessageBox::NoButton, parent);
    QList<QAbstractButton *> pressable;
    // Every button but the last takes the accept role; the last takes the reject role, matching
    // its use as the escape button.
    for (int i = 0; i <= last; ++i)
        pressable.append(box.addButton(buttons.at(i), i == last ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    // The first label becomes the default button, pressed by Enter.
    box.setDefaultButton(qobject_cast<QPushButton *>(pressable.value(0)));
    box.setEscapeButton(pressable.value(last));
    box.exec();
    // If the clicked button is not one of the listed ones, indexOf gives -1, which is reported as
    // the last button.
    const int pressed = int(pressable.indexOf(box.clickedButton()));
    return pressed < 0 ? last : pressed;
}

void setChoiceHook(ChoiceHook h)
{
    choiceHook() = std::move(h);
}

} // namespace Messages
