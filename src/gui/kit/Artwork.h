#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

class QLabel;
class QPainter;

// The program's own pictures, drawn in code at the sizes the windows lay out.
namespace Artwork {

inline const QString kMaker = QStringLiteral("Quorvane Software");
inline const QString kWebSite = QStringLiteral("https://www.quorvane.it");
inline const QString kEmail = QStringLiteral("info@quorvane.it");

enum class Icon { Information, Question, Copyright, Exit, Pdf, Envelope, Globe, Padlock, Magnifier };
QPixmap icon(Icon which, int width, int height);

// A picture with text painted into it. No widget can tell whether painted
// text was cut, nor read it aloud, so the picture carries both.
struct Painted
{
    QPixmap pixmap;
    QString text;     // every word painted, in reading order
    bool fits = true; // false when some of it fell outside its room

    operator const QPixmap &() const { return pixmap; }
};

// A blank picture of width x height window units, sharp at the screen's scale.
QPixmap canvas(int width, int height, const QColor &fill = Qt::transparent);

// Draws text in its room and clears fits when some of it fell outside.
void drawText(QPainter &p, const QRect &room, int flags, const QString &text, bool &fits);

// Shows a painted picture on a label: the text becomes the label's
// accessible name and the label's "paintedTextFits" property tells whether
// it showed whole.
void show(QLabel *label, const Painted &painted);

// A white banner with an icon, a title and a few lines; an optional red line last.
Painted banner(Icon icon, int width, int height, const QString &title,
               const QStringList &lines, const QString &redLine = {});

// A text band: coloured background, centred text.
Painted band(int width, int height, const QString &text, const QColor &background,
             const QColor &foreground, int pointSize, bool bold = true);

QPixmap programTitle(int width, int height);

enum class WorkArea { Payers, Receipts, Summary };
QPixmap workAreaIcon(WorkArea area, int width, int height);
Painted workAreaButton(const QString &caption, int width, int height);
Painted infoBox(const QString &text, int width, int height);

// The export windows' pictures: a sheet with a green "X" badge, the usual
// sign of a spreadsheet, and a hand pointing right at it.
QPixmap spreadsheet(int width, int height);
QPixmap pointingHand(int width, int height);

// The maker's picture of the credits window.
QPixmap makerPicture(int width, int height);

} // namespace Artwork
