#include "gui/kit/PictureButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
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

// A window's picture keys win over a field's own use of the same keys (on
// X11 a line edit takes Ctrl+E, Ctrl+D and Ctrl+Home to move or delete):
// the key the window declares is what the user was told it does.
class WindowKeysFirst : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        const QVariant keys = static_cast<QWidget *>(watched)->window()->property("quorvaneKeys");
        if (!keys.isValid())
            return false;
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        // Not accepted, the override lets the window's shortcut have the key.
        return keys.value<QList<QKeySequence>>().contains(pressed);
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
    static WindowKeysFirst *const keysFirst = [] {
        auto *filter = new WindowKeysFirst;
        qApp->installEventFilter(filter);
        return filter;
    }();
    Q_UNUSED(keysFirst);
    QList<QKeySequence> keys = window()->property("quorvaneKeys").value<QList<QKeySequence>>();
    keys.append(key);
    window()->setProperty("quorvaneKeys", QVariant::fromValue(keys));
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
