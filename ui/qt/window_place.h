// Where a window opens: at its designed place on the screen that holds that place, moved just far enough
// onto the screen's available area (the part that panels leave free) when it would fall partly off it.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace klvr {

// The top left corner for a frame of that place and size: the designed one wherever it fits, otherwise
// moved in along each axis; a frame larger than the area keeps its top left corner on the area.
QPoint PlaceOnScreen(const QRect& frame, const QRect& available);

// Moves a top-level window to place (its frame's top left corner), or onto the screen as above. Before the
// window is first shown the desktop has not framed it yet, so a framed window counts a frame the size of
// the style's title bar and borders.
void OpenAt(QWidget& window, const QPoint& place);

}  // namespace klvr
