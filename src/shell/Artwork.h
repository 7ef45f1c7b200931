#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// The program's own pictures, drawn in code at the sizes the windows lay out.
namespace Artwork {

inline const QString kMaker = QStringLiteral("Quorvane Software");
inline const QString kWebSite = QStringLiteral("https://www.quorvane.it");
inline const QString kEmail = QStringLiteral("info@quorvane.it");

enum class Icon { Information, Question, Copyright, Exit, Pdf, Envelope, Globe, Padlock, Magnifier };
QPixmap icon(Icon which, int width, int height);

// A white banner with an icon, a title and a few lines; an optional red line last.
QPixmap banner(Icon icon, int width, int height, const QString &title,
               const QStringList &lines, const QString &redLine = {});

// A text band: coloured background, centred text.
QPixmap band(int width, int height, const QString &text, const QColor &background,
             const QColor &foreground, int pointSize, bool bold = true);

QPixmap programTitle(int width, int height);

enum class WorkArea { Payers, Receipts, Summary };
QPixmap workAreaIcon(WorkArea area, int width, int height);
QPixmap workAreaButton(const QString &caption, int width, int height);
QPixmap infoBox(const QString &text, int width, int height);

// The export windows' pictures: a sheet with a green "X" badge, the usual
// sign of a spreadsheet, and a hand pointing right at it.
QPixmap spreadsheet(int width, int height);
QPixmap pointingHand(int width, int height);

// The maker's picture of the credits window.
QPixmap makerPicture(int width, int height);

} // namespace Artwork
