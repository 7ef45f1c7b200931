/*
 * Gives assistive technology its own account of single-line edits, closed drop-down lists, window
 * announcements and the program's Tfrm top-level windows, and filters outgoing text events so a
 * password field's changes carry echo characters. install registers the factory accessibleFor and
 * the update handler maskedUpdate once; the handler keeps whatever handler was there before in
 * g_previous and passes every event on through forward. Announce reuses or creates one hidden
 * Announcement child per window and shows it again, so its accessible interface is spoken as a
 * notification. TellCurrentLine sends a focus event for a list's current row. Line edits report
 * their text through shown(), so a password's letters reach readers through neither the value nor
 * the text ranges.
 */
#include "gui/kit/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QValidator>

namespace {

// A line edit as a screen reader reads it. Qt reports the attribute run
// of any offset as empty (start = end = offset); a reader that reads the
// text run by run then drops the last character, or a one-character value
// entirely. Here the whole text is one run.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit LineEditAccessible(QLineEdit *edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
    }

    // Readers reach the text and editable-text interfaces through this cast; any other interface
    // type is answered by the base class.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Value comes from shown(): the real text in Normal mode, nothing for NoEcho, the echo
    // characters otherwise. A Description left unset falls back to the placeholder text.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return shown();
        QString text = QAccessibleWidget::text(t);
        if (text.isEmpty() && t == QAccessible::Description)
            text = edit()->placeholderText();
        return text;
    }

    // A value written by a reader goes through setValue and so through the validator; every other
    // text goes to the base class.
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t == QAccessible::Value)
            setValue(text);
        else
            QAccessibleWidget::setText(t, text);
    }

    // passwordEdit is set for every echo mode other than Normal, NoEcho included.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        state.selectableText = true;
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // At most one selection exists, index 0; offsets stay 0..0 otherwise. The end is the start
        // plus the selected length: start 2 with "abc" selected gives 2..5.
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + int(edit()->selectedText().size());
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    // A reversed range gives nothing; the range is cut from shown(), so a password field yields
    // echo characters and a range past the end is clipped by mid.
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return {};
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    // The box is measured on displayText, so in a password field it follows the echo glyphs drawn.
    // Its x is the inner left edge plus the width of the text before offset, its width that of the
    // one character, and it is mapped to screen coordinates.
    QRect characterRect(int offset) const override
    {
        const QString text = edit()->displayText();
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics = edit()->fontMetrics();
        const QRect inside = edit()->contentsRect().marginsRemoved(edit()->textMargins());
        const QRect place(inside.left() + metrics.horizontalAdvance(text.left(offset)), inside.top(),
                          metrics.horizontalAdvance(text.at(offset)), inside.height());
        return QRect(edit()->mapToGlobal(place.topLeft()), place.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    // Moving the cursor to the end first and then to the start makes the field scroll to the end
    // and then back, leaving the start of the range in view.
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    // A field has no styled runs: its whole text is one run, whatever offset is asked.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        // For "Rossi" the run is 0..5 for any offset asked, so a reader stepping run by run reads
        // all five characters at once.
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override
    {
        // Each edit builds the whole new text and hands it to setValue, so a change the validator
        // rejects leaves the field as it was. deleteText(1, 3) on "abcd" gives "ad".
        setValue(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString &text) override { setValue(edit()->text().insert(offset, text)); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        setValue(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // object() is the QLineEdit given to the constructor, so the cast holds for the interface's
    // lifetime.
    QLineEdit *edit() const { return static_cast<QLineEdit *>(object()); }

    // The text as the screen shows it: a password as its echo characters.
    QString shown() const
    {
        // Modes other than Normal and NoEcho (password, and password while editing) give the text
        // as the field draws it.
        switch (edit()->echoMode()) {
        case QLineEdit::Normal:
            return edit()->text();
        case QLineEdit::NoEcho:
            return {};
        default:
            return edit()->displayText();
        }
    }

    // Text set from outside goes through the field's own rules.
    void setValue(QString text)
    {
        // Only Acceptable passes; Intermediate and Invalid both leave the field unchanged.
        // validate works on this copy, so any change it makes to the text is what gets set.
        if (const QValidator *validator = edit()->validator()) {
            int position = 0;
            if (validator->validate(text, position) != QValidator::Acceptable)
                return;
        }
        edit()->setText(text);
    }
};

// A closed drop-down list as a screen reader reads it: its name is what
// says what it is ("Giorno di inizio"), its value the choice shown, also
// through the text interface that readers read a value from. Qt names it
// by its value on Linux, which leaves the list without a name once a
// choice is made.
class ChoiceAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    // Installed only for lists the user cannot type in; editable ones keep Qt's own interface.
    explicit ChoiceAccessible(QComboBox *box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The value is always the choice shown; the name falls back to that choice only when no
    // accessible name was set.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        QString text = QAccessibleWidget::text(t);
        if (text.isEmpty() && t == QAccessible::Name)
            text = box()->currentText();
        return text;
    }

    // The list that opens, as Qt's own drop-down gives it.
    int childCount() const override { return 1; }
    // The single child is the popup view's interface; any index other than 0 gives null, and
    // indexOfChild answers -1 for anything but that view.
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == box()->view() ? 0 : -1;
    }

    // The show-menu action is added to the base actions, and performing it opens the popup.
    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << showMenuAction();
    }
    void doAction(const QString &action) override
    {
        if (action == showMenuAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

    // QAccessibleTextInterface: the choice shown, read only, one run.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    // The text interface is read only: no selection, the cursor fixed at 0, every change ignored.
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Ranges are cut from the current choice, the same text that the value and characterCount
    // report.
    QString text(int startOffset, int endOffset) const override
    {
        return box()->currentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(box()->currentText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // As for line edits, the whole choice is one run, 0 to its length.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(object()); }
};

// What a window announces, kept out of sight: readers speak a
// notification as soon as it shows.
class Announcement : public QLabel
{
    Q_OBJECT

public:
    // Hidden and of zero size from the start; the object name lets it be found by name, and only
    // Announce shows it.
    explicit Announcement(QWidget *window)
        : QLabel(window)
    {
        setObjectName(QStringLiteral("annuncio"));
        setGeometry(0, 0, 0, 0);
        hide();
    }
};

// Gives the label the Notification role and its text as the name, so a reader speaks the text when
// the label is shown.
class AnnouncementAccessible : public QAccessibleWidget
{
public:
    explicit AnnouncementAccessible(QLabel *label)
        : QAccessibleWidget(label, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<QLabel *>(object())->text() : QAccessibleWidget::text(t);
    }
};

// Qt asks this factory for each object; null leaves the object to Qt's own interfaces. Only
// widgets are considered, and only these four cases are claimed.
QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("QLineEdit"))
        return new LineEditAccessible(static_cast<QLineEdit *>(widget));
    if (className == QLatin1String("QComboBox") && !static_cast<QComboBox *>(widget)->isEditable())
        return new ChoiceAccessible(static_cast<QComboBox *>(widget));
    if (className == QLatin1String("Announcement"))
        return new AnnouncementAccessible(static_cast<QLabel *>(widget));
    // The program's windows are named Tfrm…; its dialogs are dialogs already.
    if (widget->isWindow() && className.startsWith(QLatin1String("Tfrm")) && !qobject_cast<QDialog *>(widget))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

// The update handler that was installed before maskedUpdate, or null when there was none and
// events go to Qt's own path.
QAccessible::UpdateHandler g_previous = nullptr;

// Declared ahead so forward can reinstall it after sending an event on Qt's own path.
void maskedUpdate(QAccessibleEvent *event);

// Hands an event on to whatever took events before, or to the platform.
void forward(QAccessibleEvent *event)
{
    // With no earlier handler, ours is removed for the call so updateAccessibility takes Qt's own
    // path instead of calling maskedUpdate again, which would recurse forever; it is put back
    // right after.
    if (g_previous) {
        g_previous(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(maskedUpdate);
}

// A password field's typed letters leave it as its echo characters only.
void maskedUpdate(QAccessibleEvent *event)
{
    // Events of anything other than a line edit in a non-Normal echo mode pass on unchanged.
    auto *edit = qobject_cast<QLineEdit *>(event->object());
    if (!edit || edit->echoMode() == QLineEdit::Normal) {
        forward(event);
        return;
    }
    // The echo character is asked of the field's style, the same one the field draws with.
    const QChar echo(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit));
    // NoEcho sends no text; otherwise one echo character per character typed, so "ab1" goes out as
    // three echo characters.
    const auto masked = [edit, echo](const QString &text) {
        return edit->echoMode() == QLineEdit::NoEcho ? QString() : QString(text.size(), echo);
    };
    // Insert, remove and update events are rebuilt at the same position with masked text and sent
    // as local copies; the original event with the letters is never forwarded.
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        QAccessibleTextInsertEvent safe(edit, inserted->changePosition(), masked(inserted->textInserted()));
        forward(&safe);
        return;
    }
    case QAccessible::TextRemoved: {
        const auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
        QAccessibleTextRemoveEvent safe(edit, removed->changePosition(), masked(removed->textRemoved()));
        forward(&safe);
        return;
    }
    case QAccessible::TextUpdated: {
        const auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
        // An update carries both the removed and the inserted text, and both are masked.
        QAccessibleTextUpdateEvent safe(edit, updated->changePosition(), masked(updated->textRemoved()),
                                        masked(updated->textInserted()));
        forward(&safe);
        return;
    }
    default:
        forward(event);
        return;
    }
}

} // namespace

namespace Accessibility {

// The static initialiser runs on the first call only, so later calls neither add the factory twice
// nor overwrite g_previous with maskedUpdate itself.
void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        g_previous = QAccessible::installUpdateHandler(maskedUpdate);
        return true;
    }();
    Q_UNUSED(installed);
}

void TellCurrentLine(QAbstractItemView *list)
{
    // Nothing is sent while the list is hidden or has no current index.
    const QModelIndex current = list->currentIndex();
    if (!list->isVisible() || !current.isValid())
        return;
    // A focus event naming the current row as its child makes the reader read that row.
    QAccessibleEvent line(list, QAccessible::Focus);
    line.setChild(current.row());
    QAccessible::updateAccessibility(&line);
}

void Announce(QWidget *window, const QString &text, bool withFocus)
{
    // Only a direct child is reused, so each window keeps one announcement; it is created on first
    // use.
    auto *announcement = window->findChild<Announcement *>(QString(), Qt::FindDirectChildrenOnly);
    if (!announcement)
        announcement = new Announcement(window);
    QString said = text;
    QWidget *focus = QApplication::focusWidget();
    // The focused control is added only when it is in this window. Its value is read from a Normal
    // line edit or a combo box; a password field gives an empty value and is said as "vuoto". Text
    // "Nuova scheda", focus "Cognome" holding " Rossi " gives "Nuova scheda Cognome: Rossi."
    if (withFocus && focus && focus->window() == window) {
        QString value;
        if (const auto *edit = qobject_cast<QLineEdit *>(focus); edit && edit->echoMode() == QLineEdit::Normal)
            value = edit->text();
        else if (const auto *box = qobject_cast<QComboBox *>(focus))
            value = box->currentText();
        said += QLatin1Char(' ') + focus->accessibleName() + QStringLiteral(": ")
                + (value.trimmed().isEmpty() ? QStringLiteral("vuoto") : value.trimmed()) + QLatin1Char('.');
    }
    announcement->setText(said);
    // Shown again, it is spoken again, even with the same words.
    announcement->hide();
    // Hiding first and showing again makes the show a new one even when the label was already
    // visible.
    announcement->show();
}

} // namespace Accessibility

#include "Accessibility.moc"
