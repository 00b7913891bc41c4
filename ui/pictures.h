// The pictures and icons built into the program.
#pragma once

#include <string_view>

#include <QIcon>
#include <QImage>
#include <QString>

namespace klvr {

// A JPEG picture by name ("banner-atreides", "emblem-ix", "about"), decoded on first use and kept.
const QImage& Picture(const QString& name);

// The 32 x 32 icon of a unit by its key ("AKindjal infantry"); a null icon when the program has none.
QIcon UnitIcon(std::string_view key);

// The program's own icon in all its sizes.
QIcon ProgramIcon();

}  // namespace klvr
