/*
 * Lays out the About box once, in the constructor, and from then on only shows and hides it. The
 * Close button and Escape both end in Button1Click, a click on the contact line in Label3Click.
 * These handlers run guarded, because OpenAddress may throw.
 */
#include "ui/qt/unit2.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <cstddef>

#include "editor/layout.h"
#include "editor/program_texts.h"
#include "ui/qt/application.h"
#include "ui/qt/design_rect.h"
#include "ui/qt/picture_widgets.h"
#include "ui/qt/shell.h"
#include "ui/qt/window_font.h"
#include "ui/qt/window_place.h"
#include "ui/qt/windows1252.h"

namespace klvr {
namespace {

// The labels stand one below the other, in the order of the designed tops.
QLabel* AddWhiteLabel(QWidget* parent, const QString& name, const QString& text, std::size_t row) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  // Rows count from 0; at() throws for a row that has no designed top.
  label->move(design::kAboutLabelLeft, design::kAboutLabelTops.at(row));
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(colours);
  return label;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName("Form2");
  setWindowTitle(FromAnsi(design::kAboutCaption));
  setFont(WindowFont());
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window alone ends the program
  const QRect place = ToQRect(design::kAboutWindow);
  resize(place.size());
  OpenAt(*this, place.topLeft());

  // Children made later are drawn above earlier ones, so the black ground comes before the picture
  // and the labels.
  AddRectangle(this, "Shape1", ToQRect(design::kAboutBackground), Qt::black);
  AddPicture(this, "about", ToQRect(design::kAboutBanner));

  AddWhiteLabel(this, "Label1", FromAnsi(program::kApplicationTitle), 0)->adjustSize();
  AddWhiteLabel(this, "Label2", FromAnsi(program::kVersionLine), 1)->adjustSize();
  // Both places are filled in one arg() call, so a "%2" inside the address itself would stay as it
  // is.
  QLabel* contact = AddWhiteLabel(this, "Label3",
                                  // Rich text takes a link's colour from its style, not from the palette.
                                  QString("<a href=\"%1\" style=\"color: white\">%2</a>")
                                      .arg(QString::fromUtf8(program::kContactAddress).toHtmlEscaped(),
                                           QString::fromUtf8(program::kContactText).toHtmlEscaped()),
                                  2);
  contact->setTextFormat(Qt::RichText);
  contact->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  contact->setAccessibleName(QString::fromUtf8(program::kContactText));
  contact->adjustSize();

  auto* close = new QPushButton(tr("Close"), this);
  close->setObjectName("Button1");
  close->setGeometry(ToQRect(design::kAboutClose));
  // Focus given to the box lands on the button, which passes an Escape it does not use up to
  // keyPressEvent.
  setFocusProxy(close);

  connect(close, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
  connect(contact, &QLabel::linkActivated, this, Guarded([this] { Label3Click(); }));
}

// On a box already open show() changes nothing, and the other two calls bring it forward.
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

// Hiding keeps the widget and its children for the next ShowAbout.
void TForm2::Button1Click() { hide(); }

void TForm2::Label3Click() { OpenAddress(program::kContactAddress); }

}  // namespace klvr
