/*
 * Makes a QLabel behave as a pressable button for mouse, keyboard and assistive technology, and
 * lets controls claim window-wide keys. Each constructor gives the button Tab focus. It also
 * installs, only once per process, an accessibility factory that wraps PictureButtons.
 * bindWindowKey appends each key to the window's quorvaneKeys property and adds a QShortcut. On
 * its first call it also installs an application-wide filter, which lets those keys win over a
 * focused field's own use of them. setMouseOnly sets a property that the accessible wrapper reads
 * to present the button as a plain graphic with no actions.
 */
#include "gui/kit/PictureButton.h"

#include "gui/kit/Keyboard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>

namespace {

// The property name shared by setMouseOnly and the accessible wrapper.
constexpr char kMouseOnly[] = "quorvaneMouseOnly";

// A picture button as assistive technology sees it: a push button that
// can be pressed.
class PictureButtonAccessible : public QAccessibleWidget
{
public:
    explicit PictureButtonAccessible(PictureButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QAccessible::Role role() const override
    {
        return mouseOnly(widget()) ? QAccessible::Graphic : QAccessible::Button;
    }

    static bool mouseOnly(const QWidget *button) { return button->property(kMouseOnly).toBool(); }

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
        if (mouseOnly(widget()))
            return {};
        // The press action is listed ahead of the inherited actions.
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
        // bindWindowKey stores quorvaneKey in portable text, so a bound key is reported as the key
        // binding of the press action.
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
        // Only ShortcutOverride events on widgets are examined; every other event passes through
        // untouched.
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        const QVariant keys = static_cast<QWidget *>(watched)->window()->property("quorvaneKeys");
        if (!keys.isValid())
            return false;
        // The pressed combination, modifiers included, is compared with each key the window has
        // bound.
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
    // The lambda runs only on the first call, so the factory is installed once, when the first
    // button is made.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
}

// Reached by Tab like any button (a click leaves the focus where the user
// was typing); Space presses it here, Enter through the keyboard rules.
void takeTabFocus(PictureButton *button)
{
    installAccessibility();
    Keyboard::installRules();
    // TabFocus rather than StrongFocus keeps a mouse click from taking the focus away from the
    // field being typed in.
    button->setFocusPolicy(Qt::TabFocus);
}

} // namespace

PictureButton::PictureButton(const QString &name, const QPixmap &picture, QWidget *parent)
    : QLabel(parent)
{
    takeTabFocus(this);
    setObjectName(name);
    setPixmap(picture);
    // The size is fixed at the picture's device-independent size, so a high-density pixmap does
    // not enlarge the button.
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
    takeTabFocus(this);
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::click()
{
    // Shortcut, Space and accessibility presses all go through here, so a hidden or disabled
    // button stays silent for them.
    if (isEnabled() && isVisible())
        emit clicked();
}

void bindWindowKey(QWidget *control, const QKeySequence &key, std::function<void()> press)
{
    // The filter is created and installed on the application once, on the first binding in any
    // window.
    static WindowKeysFirst *const keysFirst = [] {
        auto *filter = new WindowKeysFirst;
        qApp->installEventFilter(filter);
        return filter;
    }();
    Q_UNUSED(keysFirst);
    QWidget *window = control->window();
    // Keys accumulate per window: binding Ctrl+S and then Ctrl+P leaves both in the list the
    // filter checks.
    QList<QKeySequence> keys = window->property("quorvaneKeys").value<QList<QKeySequence>>();
    keys.append(key);
    window->setProperty("quorvaneKeys", QVariant::fromValue(keys));
    // The shortcut belongs to the window and fires wherever the focus is inside it. press runs in
    // the control's context, so it stops once the control is deleted.
    auto *shortcut = new QShortcut(key, window, nullptr, nullptr, Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, control, std::move(press));
    control->setProperty("quorvaneKey", key.toString(QKeySequence::PortableText));
    const QString tip = control->toolTip();
    // A tooltip Salva with key Ctrl+S becomes Salva (Ctrl+S); without a tooltip, the accessible
    // name is used in its place.
    control->setToolTip((tip.isEmpty() ? control->accessibleName() : tip) + QStringLiteral(" (")
                        + key.toString(QKeySequence::PortableText) + QLatin1Char(')'));
}

void PictureButton::setKey(const QKeySequence &key)
{
    bindWindowKey(this, key, [this] { click(); });
}

void PictureButton::setMouseOnly()
{
    setProperty(kMouseOnly, true);
    // This also removes the button from the Tab order that takeTabFocus gave it.
    setFocusPolicy(Qt::NoFocus);
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeats are ignored, so holding Space down presses the button once.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && !event->isAutoRepeat()) {
        click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A release counts only inside the label, so pressing and then dragging off the button cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
