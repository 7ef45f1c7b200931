#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <Qt>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Behaviours that many windows share. A window declares its Enter ring, its
// focus frames and its status-line texts as data and hands them to these.
namespace FormKit {

// The panel every work-area window centres its content on.
constexpr int kPanelWidth = 995;
constexpr int kPanelHeight = 692;

// The yellow rectangle `eff…` behind a field, visible only while the field
// has the focus. Creates it as a sibling just below the field.
QWidget *addFocusFrame(QWidget *field, const QString &frameName);

// Enter moves the focus to the next widget of the ring (the last goes back
// to the first) and never submits; on a push button of the ring Enter
// presses it, as the keyboard does on the desktop the program comes from.
void installEnterRing(const QList<QWidget *> &ring);

// How a field reshapes its text as the user types.
enum class TextShape {
    AsTyped,
    Capitals,     // a-z become A-Z
    Trim,         // no blanks at either end
    TrimCapitals, // both
};

// Typed and pasted text keeps only what the files can store: line breaks
// become blanks, other control characters go, and characters outside
// Windows-1252 are not inserted; refused is told which ones, so the window
// can say why on its status line. The text is then reshaped; the cursor
// stays where the user is typing, and a text the rule leaves alone is not
// touched.
void installTextFilter(QLineEdit *field, std::function<void(const QString &refused)> refused = {},
                       TextShape shape = TextShape::AsTyped);
// The status-line text that explains a refused character.
QString RefusedCharacterText(const QString &refused);

// Typed, only digits get in; keys that insert nothing (moving, selecting,
// copying) all pass. Pasted text keeps its digits when the rest are
// blanks, dashes or dots, and is refused otherwise; told gets the
// status-line text that says which. A text set by the program is shown as
// it is.
void installDigitFilter(QLineEdit *field, std::function<void(const QString &message)> told = {});
inline const QString kPasteSeparatorsDropped =
    QStringLiteral("Dal testo incollato sono state tenute solo le cifre: spazi, trattini e punti sono stati tolti.");
inline const QString kPasteRefused =
    QStringLiteral("Il testo incollato non è stato inserito: il campo accetta solo cifre.");
inline QString PasteTooLongText(int width)
{
    return QStringLiteral("Il testo incollato non è stato inserito: il campo accetta al massimo %1 cifre.")
        .arg(width);
}

// In the whole part of an amount, a comma or a full stop moves on to the
// field of its fraction, as Tab does, so "12,50" typed in order lands whole.
void installDecimalJump(QLineEdit *whole, QWidget *fraction);

// Moves the focus into a field as Tab does: its whole text is selected.
void enterField(QWidget *field);

// A drop-down list whose value is chosen from the list only: typing is
// discarded; Enter, the focus keys and the keys that open the list
// (F4, Alt+Down, Alt+Up, Space) open it. The wheel leaves it alone, as it
// leaves every closed list (see Keyboard).
void installChoiceOnly(QComboBox *list);

struct HoverText
{
    QWidget *control;
    QString text;
};
// The status line shows a control's text while the mouse is over it and is
// emptied over the background, also when the pointer leaves a control for
// the background it lies on.
void installHoverTexts(QLabel *statusLine, QWidget *background, const QList<HoverText> &texts);

// A vertical gradient painted as the window's background.
void setGradient(QWidget *window, const QColor &top, const QColor &bottom);

// A link text turns orange while the mouse button is down on it or on one
// of its icons, dark blue again when released.
void installLinkFeedback(QLabel *link, const QList<QWidget *> &alsoPressedOn);

// A plain filled rectangle, used for boxes, bands and rules.
QWidget *addBox(QWidget *parent, const char *name, const QRect &place, const QColor &colour);

// A named label and a named push button in their place. No button the kit
// makes is a default button: Enter never presses one by itself.
QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QRect &place);
QPushButton *addButton(QWidget *parent, const char *name, const QString &caption, const QRect &place);
void plainButton(QPushButton *button);

// The status line at the foot of a toolbar window: white text on a blue bar.
QLabel *addStatusLine(QWidget *panel, const QRect &place, const QString &text);

// A toolbar declared as a table: picture buttons left to right, each with
// its key (a shortcut of the window, none when null), its hover text and
// action. An entry without a caption is a label slot of that width (for
// example the record number between the browsing buttons), handed back
// through label.
struct ToolButton
{
    const char *name;
    const char *caption;
    int width;
    const char *key;
    const char *hover;
    std::function<void()> action;
    QLabel **label = nullptr;
};
// Builds the buttons in box, in a row or a column, and returns their hover
// texts, for installHoverTexts.
QList<HoverText> buildToolbar(QWidget *box, const QList<ToolButton> &buttons,
                              Qt::Orientation orientation = Qt::Horizontal, int buttonHeight = 38);

// Puts a dialog in the middle of the window that opened it, or of the screen.
void centreOnOwner(QWidget *dialog, QWidget *owner);

// A work-area window: maximised, its content on the work-area panel that
// stays centred, and scrolls when the screen is smaller than the panel.
// Returns the panel.
QWidget *makeWorkArea(QWidget *window, const QString &name, const QString &caption);

// Fixed-size window without title-bar buttons, centred on the screen;
// Escape closes it.
void makeFixedDialog(QWidget *window, int clientWidth, int clientHeight,
                     Qt::WindowType type = Qt::Dialog);

// Shows a fresh dialog modally and destroys it when it closes.
template <typename Dialog, typename Preset>
int openModal(std::unique_ptr<Dialog> dialog, Preset &&preset)
{
    preset(*dialog);
    return dialog->exec();
}

// While a file is held by another copy of the program, the windows show
// the wait cursor and keep painting, until the lock is taken or given up.
void installLockWaitCursor();

} // namespace FormKit
