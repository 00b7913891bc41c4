// The About box: a small borderless window with the program's title, version and contact line.
#pragma once

#include <QWidget>

namespace klvr {

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  // Created hidden; it stays in memory between showings.
  explicit TForm2(QWidget* parent = nullptr);

  // Shows the box without making it modal and brings it to the front.
  void ShowAbout();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Button1Click();  // "Close"
  void Label3Click();   // the contact line
};

}  // namespace klvr
