// The still parts of the windows: filled rectangles and the pictures placed on them.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QWidget;

namespace klvr {

void AddRectangle(QWidget* parent, const QString& name, const QRect& place, const QColor& colour);

// A picture by name (see Picture), under that name, placed and clipped to place; it follows the pixel
// ratio of the screen it is shown on.
void AddPicture(QWidget* parent, const QString& name, const QRect& place);

}  // namespace klvr
