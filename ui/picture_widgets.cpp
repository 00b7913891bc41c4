/*
 * Adds a filled rectangle or a picture to a parent widget at a fixed place; the parent owns and
 * deletes the new widget.
 */
#include "ui/picture_widgets.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include "ui/pictures.h"

namespace klvr {

void AddRectangle(QWidget* parent, const QString& name, const QRect& place, const QColor& colour) {
  auto* rectangle = new QWidget(parent);
  rectangle->setObjectName(name);
  rectangle->setGeometry(place);
  QPalette colours = rectangle->palette();
  colours.setColor(QPalette::Window, colour);
  rectangle->setPalette(colours);
  // A plain child widget does not paint its palette's Window colour unless this is set.
  rectangle->setAutoFillBackground(true);
}

void AddPicture(QWidget* parent, const QString& name, const QRect& place) {
  auto* picture = new QLabel(parent);
  picture->setObjectName(name);
  picture->setGeometry(place);
  picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The object name is also the name the picture is fetched by.
  picture->setPixmap(QPixmap::fromImage(Picture(name)));
}

}  // namespace klvr
