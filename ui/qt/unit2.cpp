#include "ui/qt/unit2.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/qt/application.h"
#include "ui/qt/picture_widgets.h"
#include "editor/settings.h"
#include "ui/qt/shell.h"
#include "ui/qt/window_font.h"
#include "ui/qt/window_place.h"

namespace klvr {
namespace {

QLabel* AddWhiteLabel(QWidget* parent, const QString& name, const QString& text, int top) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->move(32, top);
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(colours);
  return label;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName("Form2");
  setWindowTitle(tr("About"));
  setFont(WindowFont());
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window alone ends the program
  resize(392, 250);
  OpenAt(*this, QPoint(168, 157));

  AddRectangle(this, "Shape1", QRect(-8, 0, 401, 249), Qt::black);
  AddPicture(this, "about", QRect(0, 0, 400, 115));

  AddWhiteLabel(this, "Label1", tr("Kelvar - Ini Editor"), 144)->adjustSize();
  AddWhiteLabel(this, "Label2", tr("KLVR-IE v 0.6"), 168)->adjustSize();
  QLabel* contact = AddWhiteLabel(this, "Label3",
                                  // Rich text takes a link's colour from its style, not from the palette.
                                  QString("<a href=\"%1\" style=\"color: white\">%2</a>")
                                      .arg(QString::fromUtf8(settings::kContactAddress).toHtmlEscaped(),
                                           QString::fromUtf8(settings::kContactText).toHtmlEscaped()),
                                  192);
  contact->setTextFormat(Qt::RichText);
  contact->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  contact->setAccessibleName(QString::fromUtf8(settings::kContactText));
  contact->adjustSize();

  auto* close = new QPushButton(tr("Close"), this);
  close->setObjectName("Button1");
  close->setGeometry(0, 224, 393, 25);
  setFocusProxy(close);

  connect(close, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
  connect(contact, &QLabel::linkActivated, this, Guarded([this] { Label3Click(); }));
}

void TForm2::ShowAbout() {
  show();
  raise();
  activateWindow();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    RunGuarded([this] { Button1Click(); });
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm2::Button1Click() { hide(); }

void TForm2::Label3Click() { OpenAddress(settings::kContactAddress); }

}  // namespace klvr
