#pragma once

#include <QRawFont>
#include <QString>

struct ReportFontSpec;

// The layouts and the windows name Windows fonts; they print and show with
// their metric twins from Debian's packages, read from the same TTF files by
// the measuring, the painter, the PDF writer and the windows.
namespace ReportFonts {

bool isKnownFamily(const QString &family);

// Adds every installed file of every known family to the application's
// fonts, once; needs a QGuiApplication. A window asking for a family by
// the name below then gets these files, whatever else the machine has.
void registerAll();

// The family a known name shows with ("Arial" gives "Liberation Sans");
// any other name as it is.
QString familyName(const QString &family);

// The TTF file for a face, or an empty string when it is not installed.
QString fileFor(const ReportFontSpec &fontSpec);

// The face at a size in layout units; needs a QGuiApplication.
QRawFont rawFont(const QString &file, double pixelSize);

double textWidth(const QRawFont &font, const QString &text);

// The longest prefix of text whose glyphs end within width.
qsizetype fittingLength(const QRawFont &font, const QString &text, double width);

} // namespace ReportFonts
