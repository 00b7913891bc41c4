#include "ui/qt/picture_widgets.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "ui/qt/pictures.h"

namespace klvr {
namespace {

// A picture at the top left of its box, in the size that suits the pixel ratio of the screen the window
// is on, which can change when the window moves to another screen.
class TPictureBox : public QWidget {
 public:
  TPictureBox(const QString& name, QWidget* parent) : QWidget(parent), name_(name) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    const qreal ratio = devicePixelRatioF();
    if (pixmap_.isNull() || ratio != ratio_) {
      pixmap_ = QPixmap::fromImage(Picture(name_, ratio));
      ratio_ = ratio;
    }
    QPainter(this).drawPixmap(0, 0, pixmap_);
  }

 private:
  QString name_;
  QPixmap pixmap_;
  qreal ratio_ = 0;
};

}  // namespace

void AddRectangle(QWidget* parent, const QString& name, const QRect& place, const QColor& colour) {
  auto* rectangle = new QWidget(parent);
  rectangle->setObjectName(name);
  rectangle->setGeometry(place);
  QPalette colours = rectangle->palette();
  colours.setColor(QPalette::Window, colour);
  rectangle->setPalette(colours);
  rectangle->setAutoFillBackground(true);
}

void AddPicture(QWidget* parent, const QString& name, const QRect& place) {
  auto* picture = new TPictureBox(name, parent);
  picture->setObjectName(name);
  picture->setGeometry(place);
}

}  // namespace klvr
