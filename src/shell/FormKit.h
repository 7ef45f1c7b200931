#pragma once

#include <QColor>
#include <Qt>
#include <QList>
#include <QRect>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QWidget;

// Behaviours that many windows share. A window declares its Enter ring, its
// focus frames and its status-line texts as data and hands them to these.
namespace FormKit {

// The yellow rectangle `eff…` behind a field, visible only while the field
// has the focus. Creates it as a sibling just below the field.
QWidget *addFocusFrame(QWidget *field, const QString &frameName);

// Enter moves the focus to the next widget of the ring (the last goes back
// to the first) and never submits.
void installEnterRing(const QList<QWidget *> &ring);

// Only digits, Backspace, Delete, Left, Right, Enter and focus keys get
// through; pasted text is held to digits too.
void installDigitFilter(QLineEdit *field);

struct HoverText
{
    QWidget *control;
    QString text;
};
// The status line shows a control's text while the mouse is over it and is
// emptied over the background.
void installHoverTexts(QLabel *statusLine, QWidget *background, const QList<HoverText> &texts);

// A vertical gradient painted as the window's background.
void setGradient(QWidget *window, const QColor &top, const QColor &bottom);

// A link text turns orange while the mouse button is down on it or on one
// of its icons, dark blue again when released.
void installLinkFeedback(QLabel *link, const QList<QWidget *> &alsoPressedOn);

// A plain filled rectangle, used for boxes, bands and rules.
QWidget *addBox(QWidget *parent, const char *name, const QRect &place, const QColor &colour);

// A work-area window: maximised, its content on a 995 x 692 panel that
// stays centred. Returns the panel.
QWidget *makeWorkArea(QWidget *window, const QString &name, const QString &caption);

// Fixed-size window without title-bar buttons, centred on the screen.
void makeFixedDialog(QWidget *window, int clientWidth, int clientHeight,
                     Qt::WindowType type = Qt::Dialog);

// Shows a fresh dialog modally and destroys it when it closes.
template <typename Dialog, typename Preset>
int openModal(std::unique_ptr<Dialog> dialog, Preset &&preset)
{
    preset(*dialog);
    return dialog->exec();
}

} // namespace FormKit
