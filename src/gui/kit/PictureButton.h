#pragma once

#include "gui/kit/Artwork.h"

#include <QLabel>

// A picture or link text the user clicks, with the hand cursor.
class PictureButton : public QLabel
{
    Q_OBJECT

public:
    PictureButton(const QString &name, const QPixmap &picture, QWidget *parent);
    // A picture with its words painted in.
    PictureButton(const QString &name, const Artwork::Painted &picture, QWidget *parent);
    // A link text that reacts like a picture.
    PictureButton(const QString &name, const QString &text, QWidget *parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
