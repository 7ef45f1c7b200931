#pragma once

#include <QRawFont>
#include <QString>

struct ReportFontSpec;

// The layouts name Windows fonts; they print with their metric twins, read
// from the same TTF files by the measuring, the painter and the PDF writer.
namespace ReportFonts {

bool isKnownFamily(const QString &family);

// The TTF file for a face, or an empty string when it is not installed.
QString fileFor(const ReportFontSpec &fontSpec);

// The face at a size in layout units; needs a QGuiApplication.
QRawFont rawFont(const QString &file, double pixelSize);

double textWidth(const QRawFont &font, const QString &text);

// The longest prefix of text whose glyphs end within width.
qsizetype fittingLength(const QRawFont &font, const QString &text, double width);

} // namespace ReportFonts
