#pragma once

class QMdiArea;

namespace fx::ui {

// Window > Cascade: the document windows stepped down and across by a title bar's height and
// more, so each title shows; a window keeps its size unless it would leave the area, and the
// steps start again at the top left when the next one would.
void CascadeDocumentWindows(QMdiArea *area);

// Window > Tile: the document windows in a grid filling the area. A window that cannot shrink
// to its cell (its minimum size is larger) keeps its minimum and is moved so it stays wholly
// inside the area.
void TileDocumentWindows(QMdiArea *area);

} // namespace fx::ui
