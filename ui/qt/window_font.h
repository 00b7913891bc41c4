// The windows' font: "MS Sans Serif" at 8 point, 11 pixels high. Where that family is missing the
// platform's own sans serif face takes its place at the same height, so the layouts keep their sizes.
#pragma once

#include <QFont>

namespace klvr {

inline QFont WindowFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

}  // namespace klvr
