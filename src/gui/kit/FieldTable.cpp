/*
 * Turns a field table's rows into widgets. For each row, build makes a shown or hidden label, an
 * editable combo or a plain line edit. It gives the widget its caption, accessible name, length
 * limit, alignment, focus frame and input filter, then appends it to m_widgets, so widget i always
 * belongs to row i. text, setText and clearAll use that index and handle combos, line edits and
 * labels alike. Once the widgets exist, build chains the typed fields in row order as the tab
 * order and passes the ranked rows to the Enter ring. m_rows must be filled before build, and
 * build must run before any index is used.
 */
#include "gui/kit/FieldTable.h"

#include "gui/kit/FormKit.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

// Focus-in filter for Choice fields: it drops whatever list entry was picked but keeps the text
// shown.
class ChoiceReset : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto *combo = static_cast<QComboBox *>(watched);
            const QString text = combo->currentText();
            // On an editable combo, index -1 empties the edit text, so the text is saved first and
            // put back.
            combo->setCurrentIndex(-1);
            combo->setEditText(text);
        }
        // Returning false lets the combo handle focus-in as usual.
        return false;
    }
};

} // namespace

void FieldTableBase::build(const QList<QWidget *> &areas, QWidget *hiddenOwner, QLabel *statusLine,
                           const QStringList &choices)
{
    for (const Row &row : std::as_const(m_rows)) {
        const QString name = QLatin1String(row.name);
        // A Hidden row goes under hiddenOwner and ignores its area. Every other row needs row.area
        // to be a valid index into areas.
        QWidget *parent = row.input == FieldInput::Hidden ? hiddenOwner : areas.at(row.area);
        if (row.input == FieldInput::Label || row.input == FieldInput::Hidden) {
            auto *label = new QLabel(parent);
            label->setObjectName(name);
            label->setGeometry(row.place);
            label->setAlignment(row.alignment);
            // A Hidden row still takes a slot in m_widgets, so its text travels with read and
            // write like any other field.
            label->setVisible(row.input == FieldInput::Label);
            m_widgets.append(label);
            // Labels get no caption, frame, length limit or filter.
            continue;
        }
        if (row.caption) {
            auto *caption = new QLabel(QString::fromUtf8(row.caption), parent);
            // The caption sits 18 units above the field, is 16 high and at least 60 wide. For
            // example, a field at (10, 40, 30×20) gets a caption at (10, 22, 60×16).
            caption->setGeometry(row.place.left(), row.place.top() - 18, qMax(row.place.width(), 60), 16);
            if (row.captionName)
                caption->setObjectName(QLatin1String(row.captionName));
        }
        QWidget *control = nullptr;
        QLineEdit *field = nullptr;
        if (row.input == FieldInput::Choice) {
            auto *combo = new QComboBox(parent);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(choices);
            combo->setCurrentIndex(-1);
            // A typed text is kept as typed: no completion into a code of the list.
            combo->setCompleter(nullptr);
            // Coming into the field picks nothing of the list, whatever was
            // picked before; the text stays as it is.
            combo->installEventFilter(new ChoiceReset(combo));
            control = combo;
            // For a combo, field is its line edit, so the length limit, alignment and filters act
            // on the typed text.
            field = combo->lineEdit();
        } else {
            field = new QLineEdit(parent);
            field->setFrame(false);
            field->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(240, 248, 255); }"));
            control = field;
        }
        control->setObjectName(name);
        // A screen reader names a field by the caption beside it, unless
        // the caption alone does not tell it from another ("Prov.").
        QString spoken = QString::fromUtf8(row.spoken ? row.spoken : row.caption ? row.caption : "");
        if (spoken.endsWith(QLatin1Char(':')))
            spoken.chop(1);
        control->setAccessibleName(spoken);
        control->setGeometry(row.place);
        // QLineEdit cuts any text longer than this, whether typed or set.
        field->setMaxLength(row.width);
        field->setAlignment(row.alignment);
        // The frame is named after the field without its "txt".
        FormKit::addFocusFrame(control, QStringLiteral("eff") + name.mid(3));
        // Messages are ignored when no status line was given.
        const auto tell = [statusLine](const QString &message) {
            if (statusLine)
                statusLine->setText(message);
        };
        if (row.input == FieldInput::Digits) {
            FormKit::installDigitFilter(field, tell);
        } else {
            FormKit::installTextFilter(
                field, [tell](const QString &refused) { tell(FormKit::RefusedCharacterText(refused)); }, row.shape);
        }
        m_widgets.append(control);
    }
    const QList<QWidget *> tabs = tabOrder();
    // Each pair of neighbours is linked; with fewer than two typed fields nothing is set.
    for (qsizetype i = 0; i + 1 < tabs.size(); ++i)
        QWidget::setTabOrder(tabs.at(i), tabs.at(i + 1));
    FormKit::installEnterRing(enterRing());
}

QLineEdit *FieldTableBase::lineOf(QWidget *w)
{
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(w);
}

QString FieldTableBase::text(int index) const
{
    QWidget *w = m_widgets.at(index);
    // Anything without a line edit is taken to be a label, since build makes only these three
    // kinds.
    if (const QLineEdit *field = lineOf(w))
        return field->text();
    return static_cast<const QLabel *>(w)->text();
}

void FieldTableBase::setText(int index, const QString &text)
{
    QWidget *w = m_widgets.at(index);
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // No entry of the list stays picked; the text is the card's.
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
        // A text longer than its box shows its start, not its end.
        combo->lineEdit()->setCursorPosition(0);
    } else if (QLineEdit *field = lineOf(w)) {
        field->setText(text);
        field->setCursorPosition(0);
    } else {
        static_cast<QLabel *>(w)->setText(text);
    }
}

void FieldTableBase::clearAll()
{
    // Going through setText means combos lose their picks, and labels, hidden ones included, are
    // emptied too.
    for (qsizetype i = 0; i < m_widgets.size(); ++i)
        setText(int(i), QString());
}

QList<QWidget *> FieldTableBase::tabOrder() const
{
    QList<QWidget *> order;
    for (QWidget *w : m_widgets) {
        // Labels and hidden fields are left out, since lineOf finds no line edit in them.
        if (lineOf(w))
            order.append(w);
    }
    return order;
}

QList<QWidget *> FieldTableBase::enterRing() const
{
    QList<std::pair<int, QWidget *>> ranked;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // Rows ranked 0 stay out of the ring. Ranks 3, 1, 2 on rows 0, 1, 2 give the ring rows 1,
        // 2, 0. std::sort is not stable, so rows sharing a rank come out in no set order.
        if (m_rows.at(i).enter > 0)
            ranked.append({m_rows.at(i).enter, m_widgets.at(i)});
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QWidget *> ring;
    for (const auto &entry : std::as_const(ranked))
        ring.append(entry.second);
    return ring;
}
