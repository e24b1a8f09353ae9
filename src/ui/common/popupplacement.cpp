/*
 * Sizes and places a pop-up from the anchor's global position and the free area of its screen.
 */
#include "ui/common/popupplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace fx::ui {

void PlacePopupBelow(QWidget *popup, const QWidget *anchor, int offset)
{
    const QPoint top = anchor->mapToGlobal(QPoint(0, 0));
    const QScreen *screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(top, popup->size());
    QSize size = popup->size();
    // room.bottom() is the last pixel row, hence the +1.
    const int below = room.bottom() + 1 - (top.y() + offset);
    const int above = top.y() - room.top();
    int y = top.y() + offset;
    if (size.height() > below) {
        // E.g. a popup 300 tall with 200 below and 250 above goes above, shortened to 250.
        if (size.height() <= above || above > below) {
            size.setHeight(std::min(size.height(), above));
            y = top.y() - size.height();
        } else {
            size.setHeight(below);
        }
    }
    size.setWidth(std::min(size.width(), room.width()));
    // Width was capped first, so the clamp range stays valid.
    const int x = std::clamp(top.x(), room.left(), room.right() + 1 - size.width());
    popup->resize(size);
    popup->move(x, y);
}

} // namespace fx::ui
