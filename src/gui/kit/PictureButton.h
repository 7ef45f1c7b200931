#pragma once

#include <functional>

#include "gui/kit/Artwork.h"

#include <QLabel>

// A picture or link text the user clicks, with the hand cursor. For
// assistive technology it is a push button with a press action, named
// after what it does; Tab reaches it and Space or Enter press it, and its
// key, when it has one, is a shortcut of its window (shown in its tooltip).
// Gives control a key of its window: pressed anywhere in that window, even
// while a field has the focus, it runs press. The key is added to the
// control's tooltip and to the keys the window answers to.
void bindWindowKey(QWidget *control, const QKeySequence &key, std::function<void()> press);

class PictureButton : public QLabel
{
    Q_OBJECT

public:
    PictureButton(const QString &name, const QPixmap &picture, QWidget *parent);
    // A picture with its words painted in.
    PictureButton(const QString &name, const Artwork::Painted &picture, QWidget *parent);
    // A link text that reacts like a picture.
    PictureButton(const QString &name, const QString &text, QWidget *parent);

    // Does what a click does, when the button is enabled and shown.
    void click();
    // Presses the button with key anywhere in its window.
    void setKey(const QKeySequence &key);
    // A picture that only widens for the mouse a target the keyboard
    // reaches elsewhere (the button of the same entry): out of the Tab
    // order, and a picture, not a button, for a screen reader.
    void setMouseOnly();

signals:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
