#pragma once

#include "core/base/ListedLine.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <functional>

// The result lists of the searches and the summary: text lines, each
// remembering the record it came from, shown in a fixed-pitch font, found
// by key and printed as a list.
class ResultLines : public QAbstractListModel
{
    Q_OBJECT

public:
    using Line = ListedLine;

    using QAbstractListModel::QAbstractListModel;

    // Replaces the lines; sorted keeps them in alphabetical order of their
    // text, as the lists that sort show them.
    void setLines(QList<Line> lines, bool sorted);
    const Line &line(int row) const { return m_lines.at(row); }
    // The row of the line with the most characters, -1 for none: in a
    // fixed-pitch font the widest, which sets how far the list scrolls.
    int widestRow() const { return m_widest; }
    QStringList texts() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<Line> m_lines;
    int m_widest = -1;
};

// The result panel every list window shows: a banner, how to find a line,
// the key field with Trova, the list, how to open a line, Chiudi and
// Stampa. The window gives its lines, its print title and what a
// double-click does.
class ResultPanel : public QWidget
{
    Q_OBJECT

public:
    struct Texts
    {
        QString banner;
        QString printTitle;
        QString printFooter;
    };
    ResultPanel(QWidget *window, const QRect &place, const Texts &texts);

    ResultLines *lines() const { return m_lines; }
    QListView *list() const { return m_list; }
    QLineEdit *keyField() const { return m_txtTrova; }
    // Where a window shows how many lines there are, or nothing else.
    QLabel *countLabel() const { return m_lblTrovate; }

    // A new list: the last key is forgotten and the key field emptied.
    void resetFind();
    // The line double-clicked or opened with Enter, Space or F2; the window
    // hands over its record.
    std::function<void(const ResultLines::Line &line)> onChosen;

private:
    ResultLines *m_lines;
    QListView *m_list;
    QLineEdit *m_txtTrova;
    QLabel *m_lblTrovate;
    QString m_lastKey;
};

// The criteria face of the search windows, in the place the result panel
// takes after a search: how to search beside a picture, the fields the
// window lays on it, Chiudi and Cerca (the wait text shows while the mouse
// is down on Cerca), and the hidden count and caller tag.
class CriteriaPanel : public QWidget
{
    Q_OBJECT

public:
    CriteriaPanel(QWidget *window, const QRect &place, const QPixmap &picture, const QRect &picturePlace);

    QPushButton *btnAnnulla = nullptr;
    QPushButton *btnCerca = nullptr;
    QLabel *lblConta = nullptr;
    QLabel *lblMemory = nullptr;
    QLabel *lblAttendere = nullptr;
};

namespace ListKit {

// "Il presente riepilogo contiene N schede.", the count under a result list.
QString FoundText(int count);

// The dark strip with the magnifying glass, the key field txtTrova and
// Trova, over the framed list lstRecords, filling place from its top.
// Trova finds in the list, remembering the key in lastKey.
struct FindAndList
{
    QLineEdit *txtTrova;
    QPushButton *btnTrova;
    QListView *list;
};
FindAndList addFindAndList(QWidget *parent, const QRect &place, ResultLines *lines, QString *lastKey);

// A list over lines, one selected at a time, scrolling sideways for long
// lines, also with Left and Right; Enter, Space and F2 on the current line
// do what a double click does.
QListView *makeList(QWidget *parent, const char *name, const QRect &place, ResultLines *lines);

// "Trova": selects the next line holding the key typed in keyField; says so
// when the list is empty. lastKey is the window's own memory of the key.
void quickFind(QWidget *owner, QListView *list, const QLineEdit *keyField, QString *lastKey);

// Prints the lines under a title through the list layout; footer replaces
// the layout's footer text. A failure is said in Italian.
void printLines(QWidget *owner, const QString &title, const QStringList &lines, const QString &footer);

} // namespace ListKit
