// A designed place of the editor core's layout as Qt's rectangle.
#pragma once

#include <QRect>

#include "editor/layout.h"

namespace klvr {

inline QRect ToQRect(const design::TRect& rect) { return {rect.Left, rect.Top, rect.Width, rect.Height}; }

}  // namespace klvr
