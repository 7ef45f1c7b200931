#pragma once

#include "support/UserActions.h"

#include <QAbstractItemView>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>

// What a list shows on the screen, read from its pixels rather than its model.
namespace ScreenText {

// Scrolls a view fully right as a user does: clicks in the scroll bar's
// trough, right of the handle, until the end.
inline void scrollFullyRight(QAbstractItemView *view)
{
    // The window is on the screen at its size and the view has laid out its lines.
    QWidget *window = view->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(window->windowHandle()->size(), window->size());
    QScrollBar *bar = view->horizontalScrollBar();
    QTRY_VERIFY(bar->isVisible() && bar->maximum() >= 0);
    QCoreApplication::processEvents();
    for (int clicks = 0; bar->value() < bar->maximum() && clicks < 500; ++clicks)
        UserActions::clickAt(bar, QPoint(bar->width() - bar->height() - 2, bar->height() / 2));
    QCOMPARE(bar->value(), bar->maximum());
}

// The x, in the view's viewport, of the rightmost dark pixel of a row as it
// is drawn now; -1 when the row shows nothing there.
inline int rightmostInk(QAbstractItemView *view, const QModelIndex &index)
{
    const QImage shot = view->viewport()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const QRect row = view->visualRect(index).intersected(view->viewport()->rect());
    for (int x = int(shot.width() / ratio) - 1; x >= 0; --x) {
        for (int y = row.top(); y <= row.bottom(); ++y) {
            if (qGray(shot.pixel(int(x * ratio), int(y * ratio))) < 128)
                return x;
        }
    }
    return -1;
}

// Checks that a row's whole text is on the screen: its last character is
// drawn where the text ends, inside the viewport, not cut short by "…".
inline void verifyRowEndShown(QAbstractItemView *view, const QModelIndex &index)
{
    const QString text = index.data().toString();
    const QFontMetrics metrics(view->font());
    const QRect row = view->visualRect(index);
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int end = row.left() + margin + metrics.horizontalAdvance(text);
    QVERIFY2(end <= view->viewport()->width(),
             qPrintable(QStringLiteral("the line ends at %1, past the view's %2")
                            .arg(end)
                            .arg(view->viewport()->width())));
    const int ink = rightmostInk(view, index);
    QVERIFY2(qAbs(ink - end) <= metrics.averageCharWidth(),
             qPrintable(QStringLiteral("the line's text should end at %1, the screen shows ink up to %2")
                            .arg(end)
                            .arg(ink)));
}

} // namespace ScreenText
