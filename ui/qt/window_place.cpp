/*
 * Works out where a top-level window opens and how large, counting the desktop's frame around it.
 * The open functions grow the client size by FrameOf, settle the outer rectangle on a screen's
 * available area and take the frame off again before resizing, since resize takes the client size
 * while move takes the frame's corner. Fitting and placing beside another window are left to the
 * core, reached through the two rectangle conversions.
 */
#include "ui/qt/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "editor/window_places.h"

namespace klvr {
namespace {

// The upper limit is applied first and the area's start last, so the start wins when both cannot
// hold. On an area from 0 to 1920, a start of 1900 with length 300 gives 1620; length 2000 gives
// -80, raised to 0.
int PlaceOnAxis(int start, int length, int areaStart, int areaLength) {
  return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

design::TRect CoreRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRect ToQt(const design::TRect& r) { return {r.Left, r.Top, r.Width, r.Height}; }

// Null when the program has no screen at all, so callers test the result.
const QScreen* ScreenAt(const QPoint& place) {
  const QScreen* screen = QGuiApplication::screenAt(place);
  return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

QMargins FrameOf(const QWidget& window) {
  if (window.windowFlags() & Qt::FramelessWindowHint) return {};
  if (window.windowHandle() != nullptr && window.windowHandle()->frameMargins() != QMargins()) {
    return window.windowHandle()->frameMargins();
  }
  const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
  const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  return {border, title + border, border, border};
}

}  // namespace

QPoint PlaceOnScreen(const QRect& frame, const QRect& available) {
  return {PlaceOnAxis(frame.left(), frame.width(), available.left(), available.width()),
          PlaceOnAxis(frame.top(), frame.height(), available.top(), available.height())};
}

void OpenFittedAt(QWidget& window, const QPoint& place) {
  const QScreen* screen = ScreenAt(place);
  if (screen != nullptr) {
    const QMargins frame = FrameOf(window);
    const QRect fitted = ToQt(FitInto(CoreRect(QRect(place, window.size().grownBy(frame))),
                                      CoreRect(screen->availableGeometry())));
    // The frame can be larger than the fitted rectangle; the floor of zero keeps the size from
    // going negative.
    window.resize(fitted.size().shrunkBy(frame).expandedTo(QSize(0, 0)));
  }
  // The position in fitted is not used: OpenAt measures the window again at its new size and moves
  // it.
  OpenAt(window, place);
}

void OpenBeside(QWidget& window, const QWidget& main, const QRect& keep) {
  const QScreen* screen = main.screen();
  if (screen == nullptr) return;
  const QMargins frame = FrameOf(window);
  const QSize outer = window.size().grownBy(frame);
  const QRect place = ToQt(PlaceBeside({CoreRect(screen->availableGeometry()), CoreRect(main.frameGeometry()),
                                        CoreRect(keep), outer.width(), outer.height(),
                                        window.minimumWidth() + frame.left() + frame.right()}));
  window.resize(place.size().shrunkBy(frame).expandedTo(window.minimumSize()));
  window.move(place.topLeft());
}

void OpenAt(QWidget& window, const QPoint& place) {
  const QScreen* screen = QGuiApplication::screenAt(place);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QMargins frame = FrameOf(window);
  const QSize outer = window.size().grownBy(frame);
  window.move(screen != nullptr ? PlaceOnScreen(QRect(place, outer), screen->availableGeometry()) : place);
}

}  // namespace klvr
