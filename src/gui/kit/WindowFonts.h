#pragma once

#include <QFont>
#include <QString>

// The windows show with the program's own families, registered from the
// Debian files the package depends on, never with whatever the desktop
// picks as its default or fixed-pitch font: a window then looks the same,
// to the pixel, on every machine, and its texts fit the places laid out
// for them.
namespace WindowFonts {

// Right after the QApplication exists: registers the families and makes
// the window font the application's, for every window and box.
void install();

// The font of the windows' texts: DejaVu Sans, 9 points.
QFont windowFont();

// A family by the name the windows' design gives it ("Arial", "Verdana",
// "Tahoma", "Courier New"), shown with its registered twin.
QFont font(const QString &family, int pointSize, bool bold = false);

// The fixed-pitch family, for lines whose columns must line up and for
// codes typed a character at a time.
QFont fixedPitch(int pointSize, bool bold = false);

} // namespace WindowFonts
