/*
 * Adds checks to the report model's setters. The text and picture setters assert, in debug builds,
 * that the object is of the right kind. The height setters clamp negative values to 0, and paperMm
 * swaps the portrait size for landscape.
 */
#include "core/report/ReportModel.h"

#include <QtGlobal>

void ReportObject::SetText(const QString &newText)
{
    Q_ASSERT_X(kind == Kind::Text, "ReportObject::SetText", qUtf8Printable(name));
    QString normalised = newText;
    // CRLF is replaced first so that it becomes one break and not two: "a\r\nb\rc" gives lines a,
    // b and c, and an empty text gives one empty line.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines = normalised.split(QLatin1Char('\n'));
}

void ReportObject::ClearLines()
{
    Q_ASSERT_X(kind == Kind::Text, "ReportObject::ClearLines", qUtf8Printable(name));
    lines.clear();
}

void ReportObject::AddLine(const QString &line)
{
    Q_ASSERT_X(kind == Kind::Text, "ReportObject::AddLine", qUtf8Printable(name));
    lines.append(line);
}

void ReportObject::SetHeight(double height)
{
    rect.setHeight(qMax(0.0, height));
}

void ReportObject::SetPicture(const QImage &image)
{
    Q_ASSERT_X(kind == Kind::Picture, "ReportObject::SetPicture", qUtf8Printable(name));
    picture = image;
}

void ReportBand::SetHeight(double newHeight)
{
    height = qMax(0.0, newHeight);
}

void ReportPage::SetOrientation(QPageLayout::Orientation newOrientation)
{
    orientation = newOrientation;
}

QSizeF ReportPage::paperMm() const
{
    return orientation == QPageLayout::Landscape ? portraitMm.transposed() : portraitMm;
}
