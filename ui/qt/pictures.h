// The pictures and icons built into the program.
#pragma once

#include <string_view>

#include <QIcon>
#include <QImage>
#include <QString>

namespace klvr {

// A JPEG picture by name ("banner-atreides", "emblem-ix", "about"), decoded on first use and kept. On a
// screen of pixel ratio 1.5 or more it is the double-size twin ("about@2x"), whose device pixel ratio of
// 2 gives it the same size on the screen.
const QImage& Picture(const QString& name, qreal devicePixelRatio = 1);

// The bar icon of a unit by its key ("AKindjal infantry"), with its double-size twin for screens of a
// higher pixel ratio; a null icon when the program has none.
QIcon UnitIcon(std::string_view key);

// The program's own icon in all its sizes.
QIcon ProgramIcon();

}  // namespace klvr
