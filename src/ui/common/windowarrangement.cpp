/*
 * Cascades or tiles the document windows of an MDI area. Both arrangements gather the visible,
 * non-minimised sub-windows in creation order, with the viewport's rectangle as bounds. They work
 * out one rectangle per window and hand it to placeWithin, which restores a maximised window,
 * keeps its minimum size, and shifts it back inside the bounds.
 */
#include "ui/common/windowarrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace fx::ui {
namespace {

// The area's bounds and the windows to arrange in it, in the order they were opened: shown and
// not minimised.
struct Arrangement
{
    QRect bounds;
    QList<QMdiSubWindow *> windows;
};

// A null area gives empty bounds and no windows, so both arrangements return at once.
Arrangement arrangementOf(QMdiArea *area)
{
    Arrangement a;
    if (!area)
        return a;
    a.bounds = QRect(QPoint(0, 0), area->viewport()->size());
    for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isVisible() && !sub->isMinimized())
            a.windows << sub;
    }
    return a;
}

// Puts a window at `place`, its size at least its minimum, moved back inside `bounds` where
// it would leave them.
void placeWithin(QMdiSubWindow *sub, QRect place, const QRect &bounds)
{
    if (sub->isMaximized())
        sub->showNormal();
    const QSize minimum = sub->minimumSizeHint().expandedTo(sub->minimumSize());
    // The size is grown to the minimum first and then capped at the bounds, but the cap is itself
    // raised to the minimum, so a window bigger than the area keeps its minimum size.
    place.setSize(place.size().expandedTo(minimum).boundedTo(bounds.size().expandedTo(minimum)));
    if (place.right() > bounds.right())
        place.moveRight(bounds.right());
    if (place.bottom() > bounds.bottom())
        place.moveBottom(bounds.bottom());
    // These run after the right and bottom moves, so a window wider than the bounds ends at the
    // left edge and overflows to the right.
    place.moveLeft(std::max(place.left(), bounds.left()));
    place.moveTop(std::max(place.top(), bounds.top()));
    sub->setGeometry(place);
}

} // namespace

void CascadeDocumentWindows(QMdiArea *area)
{
    const auto [bounds, windows] = arrangementOf(area);
    if (windows.isEmpty())
        return;
    const int titleHeight = windows.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first());
    // At least 28 pixels per step, even when the style reports a small title bar.
    const int step = std::max(28, titleHeight + 8);
    QPoint at(0, 0);
    for (QMdiSubWindow *sub : windows) {
        if (sub->isMaximized())
            sub->showNormal();
        QSize size = sub->size().boundedTo(QSize(bounds.width() * 3 / 4, bounds.height() * 3 / 4))
                         .expandedTo(sub->minimumSizeHint().expandedTo(sub->minimumSize()));
        if (at.x() + size.width() > bounds.width() || at.y() + size.height() > bounds.height())
            at = QPoint(0, 0);
        placeWithin(sub, QRect(at, size), bounds);
        sub->raise();
        at += QPoint(step, step);
    }
}

void TileDocumentWindows(QMdiArea *area)
{
    const auto [bounds, windows] = arrangementOf(area);
    if (windows.isEmpty())
        return;
    const int n = int(windows.size());
    // The columns are the square root rounded up. For example, 5 windows give 3 columns and (5 +
    // 2) / 3 = 2 rows, so row 0 holds three windows at a third of the width and row 1 holds two at
    // half.
    const int columns = int(std::ceil(std::sqrt(double(n))));
    const int rows = (n + columns - 1) / columns;
    const int cellHeight = bounds.height() / rows;
    for (int i = 0; i < n; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        // The last row's windows share its width.
        const int inRow = row == rows - 1 ? n - row * columns : columns;
        const int width = bounds.width() / inRow;
        placeWithin(windows[i], QRect(column * width, row * cellHeight, width, cellHeight), bounds);
    }
}

} // namespace fx::ui
