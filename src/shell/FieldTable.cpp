/*
 * Builds a form's labels and input fields from its list of specs, in spec order, so each widget's
 * index in m_widgets matches its spec's index. Fields get a focus frame and a key filter. A Tab
 * order and an Enter ring are then drawn from the built widgets. text and setText read and write
 * either kind of widget by that shared index.
 */
#include "shell/FieldTable.h"

#include "shell/FormKit.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

void FieldTableBase::build(const QList<QWidget *> &areas, QWidget *hiddenOwner, QLabel *statusLine)
{
    for (const Spec &spec : std::as_const(m_specs)) {
        const QString name = QLatin1String(spec.name);
        // Hidden specs become invisible labels under hiddenOwner, so their text is held and read
        // like any other. The rest go on the area their spec names.
        QWidget *parent = spec.input == FieldInput::Hidden ? hiddenOwner : areas.at(spec.area);
        if (spec.input == FieldInput::Label || spec.input == FieldInput::Hidden) {
            auto *label = new QLabel(parent);
            label->setObjectName(name);
            label->setGeometry(spec.place);
            label->setAlignment(spec.alignment);
            label->setVisible(spec.input == FieldInput::Label);
            m_widgets.append(label);
            continue;
        }
        auto *field = new QLineEdit(parent);
        field->setObjectName(name);
        field->setMaxLength(spec.width);
        field->setGeometry(spec.place);
        field->setAlignment(spec.alignment);
        field->setFrame(false);
        field->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(240, 248, 255); }"));
        // The frame is named after the field without its "txt".
        FormKit::addFocusFrame(field, QStringLiteral("eff") + name.mid(3));
        if (spec.input == FieldInput::Digits) {
            FormKit::installDigitFilter(field);
        } else {
            FormKit::installTextFilter(field, [statusLine](const QString &refused) {
                if (statusLine)
                    statusLine->setText(FormKit::RefusedCharacterText(refused));
            });
        }
        m_widgets.append(field);
    }
    // Tab follows the input fields in spec order, and labels are skipped.
    const QList<QWidget *> tabs = tabOrder();
    for (qsizetype i = 0; i + 1 < tabs.size(); ++i)
        QWidget::setTabOrder(tabs.at(i), tabs.at(i + 1));
    FormKit::installEnterRing(enterRing());
}

QString FieldTableBase::text(int index) const
{
    QWidget *w = m_widgets.at(index);
    if (const auto *field = qobject_cast<const QLineEdit *>(w))
        return field->text();
    return static_cast<const QLabel *>(w)->text();
}

void FieldTableBase::setText(int index, const QString &text)
{
    QWidget *w = m_widgets.at(index);
    if (auto *field = qobject_cast<QLineEdit *>(w))
        field->setText(text);
    else
        static_cast<QLabel *>(w)->setText(text);
}

QList<QWidget *> FieldTableBase::tabOrder() const
{
    QList<QWidget *> order;
    for (QWidget *w : m_widgets) {
        if (qobject_cast<QLineEdit *>(w))
            order.append(w);
    }
    return order;
}

QList<QWidget *> FieldTableBase::enterRing() const
{
    QList<std::pair<int, QWidget *>> ranked;
    // Only specs with a positive enter rank join the ring, ordered by rank. Ranks 2, 1, 0 on specs
    // A, B, C give the ring B, A, and C is left out.
    for (qsizetype i = 0; i < m_specs.size(); ++i) {
        if (m_specs.at(i).enter > 0)
            ranked.append({m_specs.at(i).enter, m_widgets.at(i)});
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QWidget *> ring;
    for (const auto &entry : std::as_const(ranked))
        ring.append(entry.second);
    return ring;
}
