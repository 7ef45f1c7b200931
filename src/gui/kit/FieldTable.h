#pragma once

#include "gui/kit/FormKit.h"

#include <QLineEdit>
#include <QList>
#include <QRect>
#include <QString>
#include <Qt>

#include <functional>

class QLabel;
class QWidget;

// How a field takes input.
enum class FieldInput {
    Text,   // any text the files can store
    Digits, // only digits and the editing keys
    Label,  // shown, never typed into
    Hidden, // kept with the record, never shown
    Choice, // typed, or picked from the table's list of choices
};

// The part of a field table that needs no record type: it makes the widgets,
// their focus frames and filters, and the Enter ring and tab order.
class FieldTableBase
{
public:
    struct Row
    {
        const char *name;
        int width; // maximum length of a typed field
        QRect place;
        Qt::Alignment alignment;
        FieldInput input;
        int enter; // place in the Enter ring, from 1; 0 for none
        int area;  // index into the areas given to build
        FormKit::TextShape shape;
        const char *caption; // shown above the field, when given
        const char *captionName;
        // What a screen reader calls a field without a caption.
        const char *spoken = nullptr;
    };

    // The status line is told why a character was refused; choices fill
    // the list of every Choice field.
    void build(const QList<QWidget *> &areas, QWidget *hiddenOwner, QLabel *statusLine,
               const QStringList &choices = {});

    QWidget *widget(int index) const { return m_widgets.at(index); }
    static QLineEdit *lineOf(QWidget *w);
    QString text(int index) const;
    void setText(int index, const QString &text);
    // Empties every field, the lists' picks included.
    void clearAll();
    // The typed fields in the table's order, which is the tab order.
    QList<QWidget *> tabOrder() const;
    QList<QWidget *> enterRing() const;

protected:
    QList<Row> m_rows;
    QList<QWidget *> m_widgets;
};

// An editor's fields declared once: each row names the control, the record
// member it shows, and how it looks and takes input. The table makes the
// widgets and moves values between them and a record both ways.
template <typename Record>
class FieldTable : public FieldTableBase
{
public:
    using Member = QString Record::*;
    struct Field
    {
        const char *name;
        Member member;
        int width;
        QRect place;
        Qt::Alignment alignment;
        FieldInput input;
        int enter;
        int area;
        FormKit::TextShape shape = FormKit::TextShape::AsTyped;
        const char *caption = nullptr;
        const char *captionName = nullptr; // the caption label's name, when it has one
        const char *spoken = nullptr;      // a screen reader's name, when the caption is missing or not enough
    };

    explicit FieldTable(const QList<Field> &fields)
    {
        for (const Field &f : fields) {
            m_members.append(f.member);
            m_rows.append({f.name, f.width, f.place, f.alignment, f.input, f.enter, f.area, f.shape, f.caption,
                            f.captionName, f.spoken});
        }
    }

    QWidget *widget(Member member) const { return FieldTableBase::widget(indexOf(member)); }
    // The typed field of member (the line of a Choice field); null for a label.
    QLineEdit *edit(Member member) const { return lineOf(widget(member)); }
    QString text(Member member) const { return FieldTableBase::text(indexOf(member)); }
    void setText(Member member, const QString &text) { FieldTableBase::setText(indexOf(member), text); }
    void clear(std::initializer_list<Member> members)
    {
        for (Member m : members)
            setText(m, QString());
    }

    // The fields as they stand on screen.
    Record read() const
    {
        Record record;
        for (qsizetype i = 0; i < m_members.size(); ++i)
            record.*m_members.at(i) = FieldTableBase::text(i);
        return record;
    }
    // Every field of the record, as read from its file, trimmed by the record.
    void write(const Record &record, const std::function<QString(const QString &)> &shape)
    {
        for (qsizetype i = 0; i < m_members.size(); ++i)
            FieldTableBase::setText(i, shape(record.*m_members.at(i)));
    }

private:
    int indexOf(Member member) const
    {
        const int index = int(m_members.indexOf(member));
        Q_ASSERT(index >= 0);
        return index;
    }

    QList<Member> m_members;
};
