#pragma once

#include <QImage>

// The pictures the receipt carries of its own, drawn rather than stored so
// that they print sharply at any size.
namespace ReceiptArtwork {

// The logo printed when the program folder has none: a large blue euro sign, 297 x 184.
QImage defaultLogo();
// A plain white 2 x 2 picture: prints as an empty area where the logo was.
QImage blankLogo();

QImage smallEuro();  // before the amount in words
QImage largeEuro();  // before the total
QImage comma();      // between the euros and the cents
QImage scissors();   // at the start of the cutting line

} // namespace ReceiptArtwork
