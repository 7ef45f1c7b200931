#include "gui/kit/Keyboard.h"

#include "gui/kit/Accessibility.h"
#include "gui/kit/PictureButton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr char kEscapeCloses[] = "quorvaneEscapeCloses";
// Set on a control whose own frame shows its focus.
constexpr char kOwnFocusFrame[] = "quorvaneOwnFocusFrame";

// How far the ring reaches outside the control, and its width.
constexpr int kRingOut = 5;
constexpr int kRingWidth = 4;

// A ring round the focused control: dark outside, yellow inside, so it
// shows on white panels and on the dark bands alike. Only the ring is the
// widget's shape, so the control and its neighbours stay visible and
// clickable.
class FocusRing : public QWidget
{
public:
    FocusRing()
    {
        setObjectName(QStringLiteral("quorvaneFocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    void follow(QWidget *control)
    {
        m_control = control;
        if (!control || !control->parentWidget() || control->isWindow() || !control->isVisible()) {
            hide();
            return;
        }
        if (parentWidget() != control->parentWidget())
            setParent(control->parentWidget());
        const QRect outer = control->geometry().adjusted(-kRingOut, -kRingOut, kRingOut, kRingOut);
        setGeometry(outer);
        const QRect inside = rect().adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth);
        setMask(QRegion(rect()).subtracted(QRegion(inside)));
        raise();
        show();
    }

    QWidget *control() const { return m_control; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(20, 20, 20));
        painter.fillRect(rect().adjusted(2, 2, -2, -2), QColor(255, 200, 0));
    }

private:
    QPointer<QWidget> m_control;
};

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A button Enter presses; a check box or a radio button keeps Space alone.
bool pressable(QObject *object)
{
    if (qobject_cast<QPushButton *>(object) || qobject_cast<QToolButton *>(object))
        return true;
    return qobject_cast<PictureButton *>(object) != nullptr;
}

bool ringed(const QWidget *w)
{
    if (!w || w->isWindow() || w->property(kOwnFocusFrame).toBool())
        return false;
    // Inside a drop-down's popup or a menu the highlight shows the choice.
    const QWidget *window = w->window();
    return window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip;
}

class Rules : public QObject
{
public:
    Rules()
        : QObject(qApp)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { placeRing(now); });
    }

    QWidget *ring() const { return m_ring && m_ring->isVisible() ? m_ring.data() : nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPress(watched, static_cast<QKeyEvent *>(event));
        case QEvent::Wheel:
            return closedList(watched);
        case QEvent::Show:
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
                opened(static_cast<QWidget *>(watched));
            break;
        case QEvent::Hide:
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
                closed(static_cast<QWidget *>(watched));
            else if (m_ring && watched == m_ring->control())
                m_ring->hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange:
            if (m_ring && watched == m_ring->control())
                placeRing(m_ring->control());
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Opener
    {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
        quint64 shown = 0;
    };

    bool keyPress(QObject *watched, QKeyEvent *key)
    {
        if (!watched->isWidgetType() || watched != QApplication::focusWidget())
            return false;
        auto *focus = static_cast<QWidget *>(watched);
        if (isEnter(key) && !(key->modifiers() & ~Qt::KeypadModifier) && pressable(focus)) {
            if (auto *button = qobject_cast<QAbstractButton *>(focus))
                button->click();
            else
                static_cast<PictureButton *>(focus)->click();
            return true;
        }
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            QWidget *window = focus->window();
            if (window->property(kEscapeCloses).toBool()) {
                window->close();
                return true;
            }
        }
        return false;
    }

    // The wheel would change a closed list's value unseen, and the value
    // would then be saved.
    static bool closedList(QObject *watched)
    {
        for (QObject *o = watched; o && o->isWidgetType(); o = o->parent()) {
            if (auto *list = qobject_cast<QComboBox *>(o))
                return !list->view()->isVisible();
            if (static_cast<QWidget *>(o)->isWindow())
                break;
        }
        return false;
    }

    static bool secondary(const QWidget *window)
    {
        const Qt::WindowType type = window->windowType();
        return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
    }

    void opened(QWidget *window)
    {
        if (!secondary(window))
            return;
        Opener &opener = m_openers[window];
        opener.shown = ++m_shownCount;
        QWidget *active = QApplication::activeWindow();
        if (active && active != window) {
            opener.window = active;
            opener.focus = active->focusWidget();
        }
        if (!m_watched.contains(window)) {
            m_watched.insert(window);
            connect(window, &QObject::destroyed, this, [this, window] {
                m_openers.remove(window);
                m_watched.remove(window);
            });
        }
    }

    // The window manager gives the keyboard to no window when a dialog
    // closes; the opener takes it back unless another window came up
    // since, which the user is now in.
    void closed(QWidget *window)
    {
        const auto found = m_openers.constFind(window);
        if (found == m_openers.constEnd() || !found->window)
            return;
        const quint64 shown = found->shown;
        QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(window), shown] {
            if (!window || window->isVisible())
                return;
            for (auto it = m_openers.cbegin(); it != m_openers.cend(); ++it) {
                if (it.key() != window && it.value().shown > shown && it.key()->isVisible())
                    return;
            }
            Opener opener = m_openers.value(window);
            while (opener.window && !opener.window->isVisible())
                opener = m_openers.value(opener.window);
            if (!opener.window)
                return;
            // Until the window manager says otherwise, the closed window
            // may still count as the active one.
            const QWidget *active = QApplication::activeWindow();
            if (active && active != window && active->isVisible())
                return;
            opener.window->activateWindow();
            // The window gives the focus back to its own last control; one
            // that lost it gets the control that had it when the dialog opened.
            if (!opener.window->focusWidget() && opener.focus && opener.focus->window() == opener.window
                && opener.focus->isVisible() && opener.focus->isEnabled())
                opener.focus->setFocus(Qt::ActiveWindowFocusReason);
        });
    }

    void placeRing(QWidget *now)
    {
        if (!ringed(now)) {
            if (m_ring)
                m_ring->hide();
            return;
        }
        if (!m_ring)
            m_ring = new FocusRing;
        m_ring->follow(now);
    }

    QHash<QWidget *, Opener> m_openers;
    QSet<QWidget *> m_watched;
    quint64 m_shownCount = 0;
    QPointer<FocusRing> m_ring;
};

Rules *rules()
{
    static QPointer<Rules> installed;
    if (!installed && qApp) {
        Accessibility::install();
        installed = new Rules;
        qApp->installEventFilter(installed);
    }
    return installed;
}

} // namespace

namespace Keyboard {

void installRules()
{
    rules();
}

void escapeCloses(QWidget *window)
{
    installRules();
    window->setProperty(kEscapeCloses, true);
}

QString HelpParagraph(const QString &windowKeys)
{
    return QStringLiteral("TASTI. ") + windowKeys
           + QStringLiteral(
               " Tab e Maiusc+Tab passano al controllo successivo e al precedente, circondato da una cornice "
               "gialla; Invio o la barra spaziatrice premono il pulsante evidenziato; Esc chiude le finestre "
               "secondarie. Negli elenchi dei risultati Invio, la barra spaziatrice o F2 richiamano la voce "
               "evidenziata, Freccia sinistra e Freccia destra scorrono le righe in orizzontale.");
}

QWidget *focusRing()
{
    Rules *r = rules();
    return r ? r->ring() : nullptr;
}

void ownFocusFrame(QWidget *control)
{
    control->setProperty(kOwnFocusFrame, true);
}

} // namespace Keyboard
