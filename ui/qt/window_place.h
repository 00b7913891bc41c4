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

// Sizes a top-level window's frame to fit the available area of the screen it opens on, at most its size
// now, and moves it to place or onto the screen as OpenAt does.
void OpenFittedAt(QWidget& window, const QPoint& place);

// Opens a top-level window beside main on main's screen (as the editor core places the window of all
// units), leaving keep, a rectangle of the screen, in sight where the screen has room; at the window's
// size now, narrowed where the room beside takes that, down to its least width.
void OpenBeside(QWidget& window, const QWidget& main, const QRect& keep);

}  // namespace klvr
