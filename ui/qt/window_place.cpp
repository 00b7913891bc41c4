#include "ui/qt/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace klvr {
namespace {

int PlaceOnAxis(int start, int length, int areaStart, int areaLength) {
  return std::max(areaStart, std::min(start, areaStart + areaLength - length));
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

void OpenAt(QWidget& window, const QPoint& place) {
  const QScreen* screen = QGuiApplication::screenAt(place);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QMargins frame = FrameOf(window);
  const QSize outer = window.size().grownBy(frame);
  window.move(screen != nullptr ? PlaceOnScreen(QRect(place, outer), screen->availableGeometry()) : place);
}

}  // namespace klvr
