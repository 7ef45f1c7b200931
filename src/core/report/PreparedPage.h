#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <variant>
#include <vector>

// What Prepare leaves for the outputs: every position is in layout units from
// the top-left corner of the paper, so preview, printer and PDF read the same.

struct PreparedBox
{
    QRectF rect;
    QColor fill;   // invalid: no fill
    QColor border; // invalid: no border
};

struct PreparedLine
{
    QPointF from;
    QPointF to;
};

struct PreparedPicture
{
    QRectF rect; // already fitted into the object's box
    QImage image;
};

// One line of text, already cut to the glyphs that fit its box.
struct PreparedText
{
    QString text;
    QString fontFile;
    double pixelSize = 12;
    QColor colour;
    QPointF baseline; // left end of the baseline
    QRectF clip;      // the object's box: nothing is drawn outside it
    bool clipped = true; // false when the line lies whole inside clip
};

using PreparedItem = std::variant<PreparedBox, PreparedLine, PreparedPicture, PreparedText>;

struct PreparedPage
{
    QSizeF size; // layout units
    std::vector<PreparedItem> items; // in drawing order
};
