#pragma once

class QWidget;

namespace fx::ui {

// Moves a pop-up list to open below `anchor` (from `offset` pixels down its top edge), kept
// wholly on the anchor's screen: above the anchor when there is no room below, shifted left
// when it would run off the right edge, and shortened only when neither side has room.
void PlacePopupBelow(QWidget *popup, const QWidget *anchor, int offset);

} // namespace fx::ui
