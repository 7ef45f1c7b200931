#include "gui/kit/PictureButton.h"

#include <QMouseEvent>

PictureButton::PictureButton(const QString &name, const QPixmap &picture, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(name);
    setPixmap(picture);
    setFixedSize(picture.deviceIndependentSize().toSize());
    setCursor(Qt::PointingHandCursor);
}

PictureButton::PictureButton(const QString &name, const Artwork::Painted &picture, QWidget *parent)
    : PictureButton(name, picture.pixmap, parent)
{
    Artwork::show(this, picture);
}

PictureButton::PictureButton(const QString &name, const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
