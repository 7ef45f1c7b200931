#include "gui/kit/FormKit.h"

#include "core/archive/PlatformFile.h"
#include "core/base/TextRules.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/FieldTable.h"
#include "gui/kit/Keyboard.h"
#include "gui/kit/PictureButton.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <functional>
#include <memory>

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
    watched->installEventFilter(new EventHook(watched, std::move(fn)));
}

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Keeps what the files can store of every edit, typed or pasted; the line
// edit applies the changed text instead of refusing the whole edit.
class StorableTextValidator : public QValidator
{
public:
    StorableTextValidator(QObject *parent, std::function<void(const QString &)> refused, FormKit::TextShape shape)
        : QValidator(parent)
        , m_refused(std::move(refused))
        , m_shape(shape)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        QString refused;
        const QString kept = TextRules::StorableText(input, &refused);
        if (kept != input) {
            pos = qMax(0, int(pos - (input.size() - kept.size())));
            input = kept;
        }
        if (!refused.isEmpty() && m_refused)
            m_refused(refused);
        reshape(input, pos);
        return Acceptable;
    }

private:
    void reshape(QString &input, int &pos) const
    {
        using FormKit::TextShape;
        if (m_shape == TextShape::Trim || m_shape == TextShape::TrimCapitals) {
            const QString trimmed = TextRules::Trim(input);
            if (trimmed.size() != input.size()) {
                // Blanks dropped before the cursor move it left by as many.
                qsizetype leading = 0;
                while (leading < input.size() && input.at(leading).unicode() <= 0x20)
                    ++leading;
                pos = int(qBound<qsizetype>(0, pos - qMin<qsizetype>(leading, pos), trimmed.size()));
                input = trimmed;
            }
        }
        if (m_shape == TextShape::Capitals || m_shape == TextShape::TrimCapitals) {
            const QString capitals = TextRules::Capitals(input);
            if (capitals != input)
                input = capitals;
        }
    }

    std::function<void(const QString &)> m_refused;
    FormKit::TextShape m_shape;
};

// Pastes into a digits-only field: a number written with blanks, dashes or
// dots keeps its digits and the user is told the rest went; any other text,
// or more digits than the field takes, is refused and told.
void pasteDigits(QLineEdit *field, const QString &pasted, const std::function<void(const QString &)> &told)
{
    const auto tell = [&told](const QString &message) {
        if (told)
            told(message);
    };
    QString digits;
    bool separators = false;
    for (const QChar c : pasted) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
        else if (c.isSpace() || c == u'-' || c == u'.')
            separators = true;
        else
            return tell(FormKit::kPasteRefused);
    }
    const qsizetype room = field->maxLength() - (field->text().size() - field->selectedText().size());
    if (digits.size() > room)
        return tell(FormKit::PasteTooLongText(field->maxLength()));
    field->insert(digits);
    if (separators)
        tell(FormKit::kPasteSeparatorsDropped);
}

// The hover text a status line shows, while it shows one.
constexpr char kHoverShown[] = "quorvaneHoverShown";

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
    frame->setGeometry(field->geometry().adjusted(-3, -3, 3, 3));
    frame->stackUnder(field);
    frame->setVisible(field->hasFocus());
    Keyboard::ownFocusFrame(field);
    // A field that loses the focus while its window is torn down may
    // outlive its frame.
    hook(field, [field, frame = QPointer<QWidget>(frame)](QObject *, QEvent *event) {
        if (!frame)
            return false;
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
        QWidget *next = ring.at((i + 1) % ring.size());
        QWidget *self = ring.at(i);
        hook(self, [self, next](QObject *, QEvent *event) {
            if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent *>(event)))
                return false;
            if (auto *button = qobject_cast<QAbstractButton *>(self))
                button->click();
            else
                enterField(next);
            return true;
        });
    }
}

void enterField(QWidget *field)
{
    // Coming in as Tab does selects a field's text, so what is typed next
    // replaces it instead of joining it.
    field->setFocus(Qt::TabFocusReason);
    if (QLineEdit *line = FieldTableBase::lineOf(field))
        line->selectAll();
}

void installChoiceOnly(QComboBox *list)
{
    hook(list, [list](QObject *, QEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Alt+Up opens the list like Alt+Down, instead of picking the item above.
        if (key->key() == Qt::Key_Up && (key->modifiers() & Qt::AltModifier)) {
            list->showPopup();
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_F4:
        case Qt::Key_Space:
            return false;
        case Qt::Key_Down:
        case Qt::Key_Up:
            return !(key->modifiers() & Qt::AltModifier);
        default:
            return true;
        }
    });
}

void installDigitFilter(QLineEdit *field, std::function<void(const QString &message)> told)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    field->setValidator(new QRegularExpressionValidator(digits, field));
    // Every way of pasting goes through the one that cleans and tells.
    const auto paste = [field, told](QClipboard::Mode mode) {
        pasteDigits(field, QGuiApplication::clipboard()->text(mode), told);
    };
    field->setAcceptDrops(false);
    hook(field, [field, paste](QObject *, QEvent *event) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Paste)) {
                paste(QClipboard::Clipboard);
                return true;
            }
            // Only a key that would insert a character other than a digit
            // is swallowed; Home, End, selections and shortcuts pass.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                return false;
            const QString text = key->text();
            if (text.isEmpty() || !text.at(0).isPrint())
                return false;
            return text.size() != 1 || text.at(0) < u'0' || text.at(0) > u'9';
        }
        case QEvent::MouseButtonRelease:
            // The middle button pastes the selection on X11.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton
                && QGuiApplication::clipboard()->supportsSelection()) {
                paste(QClipboard::Selection);
                return true;
            }
            return false;
        case QEvent::ContextMenu: {
            std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
            if (QAction *action = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
                action->disconnect();
                QObject::connect(action, &QAction::triggered, field, [paste] { paste(QClipboard::Clipboard); });
            }
            menu->exec(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        default:
            return false;
        }
    });
}

void installDecimalJump(QLineEdit *whole, QWidget *fraction)
{
    hook(whole, [fraction](QObject *, QEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (text != QLatin1String(",") && text != QLatin1String("."))
            return false;
        enterField(fraction);
        return true;
    });
}

void installTextFilter(QLineEdit *field, std::function<void(const QString &refused)> refused, TextShape shape)
{
    field->setValidator(new StorableTextValidator(field, std::move(refused), shape));
}

QString RefusedCharacterText(const QString &refused)
{
    return QStringLiteral("Il carattere \u00AB%1\u00BB non pu\u00F2 essere archiviato e non \u00E8 stato inserito.")
        .arg(refused.left(refused.at(0).isHighSurrogate() ? 2 : 1));
}

void installHoverTexts(QLabel *statusLine, QWidget *background, const QList<HoverText> &texts)
{
    // Only a hover text is emptied: the window's own texts (ready, a
    // refused character) stay until the pointer shows another.
    const auto clearHover = [statusLine] {
        if (statusLine->text() == statusLine->property(kHoverShown).toString())
            statusLine->clear();
        statusLine->setProperty(kHoverShown, QString());
    };
    for (const HoverText &entry : texts) {
        const QString text = entry.text;
        entry.control->setAttribute(Qt::WA_Hover);
        // What the status line says of a control, a screen reader says too;
        // a picture without a name of its own is named by it.
        entry.control->setAccessibleDescription(text);
        if (entry.control->accessibleName().isEmpty() && qobject_cast<PictureButton *>(entry.control))
            entry.control->setAccessibleName(text);
        hook(entry.control, [statusLine, text, clearHover](QObject *, QEvent *event) {
            // Going back to the background under a control sends that
            // background no Enter of its own: the control's Leave empties
            // the line, and the next control entered fills it again.
            if (event->type() == QEvent::Enter) {
                statusLine->setText(text);
                statusLine->setProperty(kHoverShown, text);
            } else if (event->type() == QEvent::Leave) {
                clearHover();
            }
            return false;
        });
    }
    hook(background, [background, clearHover](QObject *watched, QEvent *event) {
        if (watched == background && event->type() == QEvent::Enter)
            clearHover();
        return false;
    });
}

void setGradient(QWidget *window, const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(0, 0, 0, 1);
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
    // The icons beside a link do what it says, and are named so; the
    // keyboard and a screen reader press the link itself.
    for (QWidget *icon : alsoPressedOn) {
        if (icon->accessibleName().isEmpty())
            icon->setAccessibleName(link->text());
        if (auto *picture = qobject_cast<PictureButton *>(icon))
            picture->setMouseOnly();
    }
    setLinkColour(link, kLinkBlue);
    QList<QWidget *> pressables = alsoPressedOn;
    pressables.append(link);
    for (QWidget *w : pressables) {
        w->setCursor(Qt::PointingHandCursor);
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

QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    return label;
}

QPushButton *addButton(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    plainButton(button);
    Keyboard::installRules();
    return button;
}

void plainButton(QPushButton *button)
{
    // Enter in a list or a field of a dialog must not press some button.
    button->setAutoDefault(false);
    button->setDefault(false);
}

QLabel *addStatusLine(QWidget *panel, const QRect &place, const QString &text)
{
    auto *line = new QLabel(text, panel);
    line->setObjectName(QStringLiteral("panInfo"));
    line->setGeometry(place);
    line->setAutoFillBackground(true);
    line->setPalette(QPalette(QColor(30, 70, 160)));
    line->setStyleSheet(QStringLiteral("color: white; padding-left: 8px;"));
    return line;
}

QList<HoverText> buildToolbar(QWidget *box, const QList<ToolButton> &buttons, Qt::Orientation orientation,
                              int buttonHeight)
{
    constexpr int kGap = 6;
    constexpr int kMargin = 8;
    const bool row = orientation == Qt::Horizontal;
    QList<HoverText> hovers;
    int along = row ? kMargin : kGap;
    for (const ToolButton &b : buttons) {
        // In a column every entry is as wide as its own width says, one under another.
        const QRect place = row ? QRect(along, 9, b.width, buttonHeight) : QRect(kMargin, along, b.width, buttonHeight);
        along += (row ? b.width : buttonHeight) + kGap;
        if (!b.caption) {
            auto *label = new QLabel(box);
            label->setObjectName(QLatin1String(b.name));
            label->setGeometry(place);
            label->setAlignment(Qt::AlignCenter);
            if (b.label)
                *b.label = label;
            continue;
        }
        const QString caption = QString::fromUtf8(b.caption);
        auto *button = new PictureButton(QLatin1String(b.name), Artwork::workAreaButton(caption, b.width, buttonHeight),
                                         box);
        button->move(place.topLeft());
        // Named by its caption, or by what it does when its caption is a sign ("|<", "?").
        const bool worded = std::any_of(caption.cbegin(), caption.cend(), [](QChar c) { return c.isLetter(); })
                            && caption.size() > 1;
        button->setAccessibleName(worded || !b.hover ? caption : QString::fromUtf8(b.hover));
        if (b.hover)
            hovers.append({button, QString::fromUtf8(b.hover)});
        if (b.key)
            button->setKey(QKeySequence(QString::fromLatin1(b.key)));
        if (b.action)
            QObject::connect(button, &PictureButton::clicked, box, b.action);
        else
            button->setEnabled(false);
    }
    return hovers;
}

void centreOnOwner(QWidget *dialog, QWidget *owner)
{
    QRect area;
    // The window manager frames the dialog as it framed its owner: centre
    // the frame, not only the inside, so the title bar is counted too.
    QMargins frame;
    if (owner) {
        const QWidget *window = owner->window();
        area = window->frameGeometry();
        const QRect inside = window->geometry();
        frame = QMargins(inside.left() - area.left(), inside.top() - area.top(), area.right() - inside.right(),
                         area.bottom() - inside.bottom());
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (!area.isValid())
        return;
    const QRect framed =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, dialog->size().grownBy(frame), area);
    dialog->setGeometry(framed.marginsRemoved(frame));
}

QWidget *makeWorkArea(QWidget *window, const QString &name, const QString &caption)
{
    Keyboard::installRules();
    window->setObjectName(name);
    window->setWindowTitle(caption);
    window->setWindowState(Qt::WindowMaximized);
    // On a screen smaller than the panel (a large scale factor) the panel
    // scrolls, so its far side and its foot stay reachable; on a larger
    // one it stays centred, the window's own background round it.
    auto *scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("scrArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto *room = new QWidget;
    room->setObjectName(QStringLiteral("panRoom"));
    room->setMinimumSize(kPanelWidth, kPanelHeight);
    scroll->setWidget(room);
    QWidget *panel = addBox(room, "panContainer", QRect(0, 0, kPanelWidth, kPanelHeight), Qt::white);
    hook(window, [window, scroll](QObject *watched, QEvent *event) {
        if (watched == window && event->type() == QEvent::Resize)
            scroll->setGeometry(window->rect());
        return false;
    });
    hook(room, [room, panel](QObject *watched, QEvent *event) {
        if (watched == room && event->type() == QEvent::Resize)
            panel->move((room->width() - kPanelWidth) / 2, (room->height() - kPanelHeight) / 2);
        return false;
    });
    return panel;
}

void makeFixedDialog(QWidget *window, int clientWidth, int clientHeight, Qt::WindowType type)
{
    window->setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Keyboard::escapeCloses(window);
    window->setFixedSize(clientWidth, clientHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                window->size(), screen->availableGeometry()));
    }
}

void installLockWaitCursor()
{
    PlatformFile::setLockWaitObserver([](PlatformFile::LockWait wait) {
        switch (wait) {
        case PlatformFile::LockWait::Begins:
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            break;
        case PlatformFile::LockWait::GoesOn:
            break;
        case PlatformFile::LockWait::Ends:
            QGuiApplication::restoreOverrideCursor();
            return;
        }
        // Painting only: nothing the user does reaches a window meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
    });
}

} // namespace FormKit
