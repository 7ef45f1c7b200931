/*
 * Gives windows shared behaviours by attaching small event filters to their widgets and by shaping
 * window geometry. Each filter is an EventHook owned by the widget it watches. Most hooks return
 * false, so the widget still gets its events, while the Enter ring and the digit filter swallow
 * the keys they handle. The work-area and fixed-dialog helpers set size, window flags and centring
 * instead.
 */
#include "shell/FormKit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>

#include <functional>

namespace {

// Runs a function for every event of the watched object; true swallows it.
class EventHook : public QObject
{
public:
    using Fn = std::function<bool(QObject *, QEvent *)>;
    EventHook(QObject *owner, Fn fn)
        : QObject(owner)
        , m_fn(std::move(fn))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_fn(watched, event); }

private:
    Fn m_fn;
};

void hook(QObject *watched, EventHook::Fn fn)
{
    // The hook is made a child of the watched object, so it is deleted together with it.
    watched->installEventFilter(new EventHook(watched, std::move(fn)));
}

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

const QColor kLinkBlue(0, 0, 139);
const QColor kLinkPressed(255, 140, 0);

void setLinkColour(QLabel *link, const QColor &colour)
{
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, colour);
    link->setPalette(palette);
}

} // namespace

namespace FormKit {

QWidget *addFocusFrame(QWidget *field, const QString &frameName)
{
    auto *frame = new QWidget(field->parentWidget());
    frame->setObjectName(frameName);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 0));
    frame->setPalette(palette);
    // The frame is three pixels larger on each side. A field at 10,10 sized 100 x 20 gets a frame
    // at 7,7 sized 106 x 26, stacked below the field so only its rim shows.
    frame->setGeometry(field->geometry().adjusted(-3, -3, 3, 3));
    frame->stackUnder(field);
    // The frame starts in step with the field's current focus. Afterwards focus events toggle it,
    // and moves or resizes of the field carry it along.
    frame->setVisible(field->hasFocus());
    hook(field, [field, frame](QObject *, QEvent *event) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            frame->setVisible(event->type() == QEvent::FocusIn);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            frame->setGeometry(field->geometry().adjusted(-3, -3, 3, 3));
            break;
        default:
            break;
        }
        return false;
    });
    return frame;
}

void installEnterRing(const QList<QWidget *> &ring)
{
    for (qsizetype i = 0; i < ring.size(); ++i) {
        // The modulo wraps the last widget to the first. In a ring of one, Enter sends the focus
        // back to the same widget.
        QWidget *next = ring.at((i + 1) % ring.size());
        hook(ring.at(i), [next](QObject *, QEvent *event) {
            if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent *>(event)))
                return false;
            next->setFocus(Qt::OtherFocusReason);
            // Returning true stops the key at the filter, so the field never receives it to pass
            // on.
            return true;
        });
    }
}

void installDigitFilter(QLineEdit *field)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    // The validator holds to ASCII digits any text that reaches the field without going through
    // the key hook below.
    field->setValidator(new QRegularExpressionValidator(digits, field));
    hook(field, [](QObject *, QEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            break;
        }
        const QString text = key->text();
        // Keys without text or with more than one character, such as Home or Up, are swallowed
        // along with non-digits. The upper bound turns away digits of other scripts that isDigit
        // accepts, whose codes lie above '9'.
        return text.size() != 1 || !text.at(0).isDigit() || text.at(0).unicode() > u'9';
    });
}

void installHoverTexts(QLabel *statusLine, QWidget *background, const QList<HoverText> &texts)
{
    for (const HoverText &entry : texts) {
        const QString text = entry.text;
        entry.control->setAttribute(Qt::WA_Hover);
        hook(entry.control, [statusLine, text](QObject *, QEvent *event) {
            if (event->type() == QEvent::Enter)
                statusLine->setText(text);
            return false;
        });
    }
    // Entering the background empties the status line, so a text stays only while the pointer is
    // over its control.
    hook(background, [statusLine, background](QObject *watched, QEvent *event) {
        if (watched == background && event->type() == QEvent::Enter)
            statusLine->clear();
        return false;
    });
}

void setGradient(QWidget *window, const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(0, 0, 0, 1);
    // ObjectMode reads 0..1 as fractions of the filled area, so the gradient spans the whole
    // window height at any size.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    QPalette palette = window->palette();
    palette.setBrush(QPalette::Window, QBrush(gradient));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

void installLinkFeedback(QLabel *link, const QList<QWidget *> &alsoPressedOn)
{
    setLinkColour(link, kLinkBlue);
    QList<QWidget *> pressables = alsoPressedOn;
    pressables.append(link);
    for (QWidget *w : pressables) {
        w->setCursor(Qt::PointingHandCursor);
        // Every hook captures the link, so a press on any of its icons recolours the link itself.
        hook(w, [link](QObject *, QEvent *event) {
            if (event->type() == QEvent::MouseButtonPress)
                setLinkColour(link, kLinkPressed);
            else if (event->type() == QEvent::MouseButtonRelease)
                setLinkColour(link, kLinkBlue);
            return false;
        });
    }
}

QWidget *addBox(QWidget *parent, const char *name, const QRect &place, const QColor &colour)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    box->setAutoFillBackground(true);
    box->setPalette(QPalette(colour));
    return box;
}

QWidget *makeWorkArea(QWidget *window, const QString &name, const QString &caption)
{
    constexpr int kWidth = 995;
    constexpr int kHeight = 692;
    window->setObjectName(name);
    window->setWindowTitle(caption);
    window->setWindowState(Qt::WindowMaximized);
    window->setMinimumSize(kWidth, kHeight);
    QWidget *panel = addBox(window, "panContainer", QRect(0, 0, kWidth, kHeight), Qt::white);
    hook(window, [window, panel](QObject *watched, QEvent *event) {
        if (watched == window && event->type() == QEvent::Resize)
            panel->move((window->width() - kWidth) / 2, (window->height() - kHeight) / 2);
        return false;
    });
    return panel;
}

void makeFixedDialog(QWidget *window, int clientWidth, int clientHeight, Qt::WindowType type)
{
    // CustomizeWindowHint with only the title hint leaves the title bar without its system
    // buttons.
    window->setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setFixedSize(clientWidth, clientHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                window->size(), screen->availableGeometry()));
    }
}

} // namespace FormKit
