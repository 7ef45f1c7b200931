#pragma once

#include <QRectF>

class QPainter;
struct PreparedPage;

// The one painting routine for a prepared page on any QPainter device:
// preview, printer or image.
namespace PagePainter {

// Paints the page scaled into target (device coordinates) over what is
// there: the paper is the caller's, so a printer gets no background.
void paint(QPainter &painter, const PreparedPage &page, const QRectF &target);

} // namespace PagePainter
