#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListView;
class QRect;
class QWidget;

// The result lists of the searches and the summary: text lines, each
// remembering the record it came from, shown in a fixed-pitch font, found
// by key and printed as a list.
class ResultLines : public QAbstractListModel
{
    Q_OBJECT

public:
    struct Line
    {
        QString text;
        qint64 record; // its number in the file it was read from
    };

    using QAbstractListModel::QAbstractListModel;

    // Replaces the lines; sorted keeps them in alphabetical order of their
    // text, as the lists that sort show them.
    void setLines(QList<Line> lines, bool sorted);
    const Line &line(int row) const { return m_lines.at(row); }
    QStringList texts() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<Line> m_lines;
};

namespace ListKit {

// A list over lines, one selected at a time, scrolling sideways for long lines.
QListView *makeList(QWidget *parent, const char *name, const QRect &place, ResultLines *lines);

// "Trova": selects the next line holding the key typed in keyField; says so
// when the list is empty. lastKey is the window's own memory of the key.
void quickFind(QWidget *owner, QListView *list, const QLineEdit *keyField, QString *lastKey);

// Prints the lines under a title through the list layout; footer replaces
// the layout's footer text. A failure is said in Italian.
void printLines(QWidget *owner, const QString &title, const QStringList &lines, const QString &footer);

} // namespace ListKit
