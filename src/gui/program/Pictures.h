#pragma once

#include <QImage>
#include <QMap>
#include <QString>

// Pictures of the program drawn by the program itself, for its README and
// its guide: the main windows on the screen they are made for, holding a
// sample receipt, and the receipt as the report engine lays it out.
namespace Pictures {

// Needs a QApplication on a 1366 x 900 screen; works in a temporary program
// folder of its own. Keys: "menu", "ricevuta", "clienti", "riepilogo"
// (windows, 1366 pixels wide) and "stampa" (the printed A4 page, 75 dpi).
// Empty when a picture could not be made.
QMap<QString, QImage> Take();

// The JSON of an offscreen screen of that size, for QT_QPA_PLATFORM's configfile.
QByteArray ScreenConfig();

} // namespace Pictures
