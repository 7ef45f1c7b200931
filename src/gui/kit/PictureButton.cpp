#include "gui/kit/PictureButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>

namespace {

// A picture button as assistive technology sees it: a push button that
// can be pressed.
class PictureButtonAccessible : public QAccessibleWidget
{
public:
    explicit PictureButtonAccessible(PictureButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        // A link text names itself.
        if (t == QAccessible::Name && text.isEmpty())
            text = static_cast<const QLabel *>(widget())->text();
        return text;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            static_cast<PictureButton *>(widget())->click();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString &action) const override
    {
        const QString key = widget()->property("quorvaneKey").toString();
        if (action == pressAction() && !key.isEmpty())
            return {key};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (className == QLatin1String("PictureButton"))
        return new PictureButtonAccessible(static_cast<PictureButton *>(object));
    return nullptr;
}

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

PictureButton::PictureButton(const QString &name, const QPixmap &picture, QWidget *parent)
    : QLabel(parent)
{
    installAccessibility();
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
    installAccessibility();
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::click()
{
    if (isEnabled() && isVisible())
        emit clicked();
}

void PictureButton::setKey(const QKeySequence &key)
{
    auto *shortcut = new QShortcut(key, window(), nullptr, nullptr, Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &PictureButton::click);
    setProperty("quorvaneKey", key.toString(QKeySequence::NativeText));
    const QString tip = toolTip();
    setToolTip((tip.isEmpty() ? accessibleName() : tip) + QStringLiteral(" (") + key.toString(QKeySequence::NativeText)
               + QLatin1Char(')'));
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
