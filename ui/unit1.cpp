#include "ui/unit1.h"

#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <string_view>

#include "game/game_data.h"
#include "ui/application.h"
#include "ui/house_page.h"
#include "ui/house_pages.h"
#include "ui/pictures.h"
#include "ui/settings.h"
#include "ui/shell.h"
#include "ui/unit2.h"
#include "ui/window_font.h"
#include "ui/window_place.h"
#include "ui/windows1252.h"

namespace klvr {
namespace {

// The main menu in order; an item named "-" is a separator.
struct TMenuItemRow {
  std::string_view Menu;
  std::string_view Caption;
  std::string_view Name;
  void (TForm1::*Handler)();
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Form1");
  setWindowTitle("KLVR-IE");
  setWindowIcon(ProgramIcon());
  setFont(WindowFont());
  BuildMenu();
  BuildPages();
  PlaceWindow();
  RunGuarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
  BuildCatalog(unitCatalog_);
  SizeRecords(units_, unitCatalog_);
  ReadStartupRules(unitCatalog_, units_);
}

void TForm1::BuildMenu() {
  static const TMenuItemRow kItems[] = {
      {"File", "Read from kelvar", "Readfromkelvar1", &TForm1::Readfromkelvar1Click},
      {"File", "-", "N1", nullptr},
      {"File", "Save file", "Savefile1", &TForm1::Savefile1Click},
      {"File", "Save to kelvar", "Savetokelvar1", &TForm1::Savetokelvar1Click},
      {"File", "-", "N2", nullptr},
      {"File", "Exit", "Exit1", &TForm1::Exit1Click},
      {"Help", "Homepage", "Homepage1", &TForm1::Homepage1Click},
      {"Help", "About", "About1", &TForm1::About1Click},
  };
  QMenu* menu = nullptr;
  for (const TMenuItemRow& row : kItems) {
    if (menu == nullptr || menu->title() != FromAnsi(row.Menu)) {
      menu = menuBar()->addMenu(FromAnsi(row.Menu));
      menu->setObjectName(FromAnsi(row.Menu) + "1");
      menu->setFont(WindowFont());  // a menu is a window of its own and does not take ours
    }
    QAction* item = row.Handler ? menu->addAction(FromAnsi(row.Caption)) : menu->addSeparator();
    item->setObjectName(FromAnsi(row.Name));
    if (!row.Handler) continue;
    const QString click = FromAnsi(row.Name) + "Click";
    handlers_.Add(click, [this, handler = row.Handler](const QString&) { (this->*handler)(); });
    connect(item, &QAction::triggered, this, [this, click] { handlers_.Run(click); });
  }
}

void TForm1::BuildPages() {
  auto* centre = new QWidget(this);
  setCentralWidget(centre);
  auto* pages = new QTabWidget(centre);
  pages->setObjectName("PageControl1");
  pages->setGeometry(0, 0, 545, 529);
  for (std::size_t i = 0; i < HousePages().size(); ++i) {
    const THousePageRow& row = HousePages()[i];
    pages->addTab(new THousePage(row, units_, selectedUnits_[i], handlers_), FromAnsi(row.Caption));
  }
  pages->setCurrentIndex(0);
}

// The window's frame is the desktop's, so its client area is what is sized: the page control with the
// margin it has in a 556 x 580 window with a classic frame. The window may grow, but never shrink below
// that, where the buttons at the pages' foot would be cut off.
void TForm1::PlaceWindow() {
  centralWidget()->setMinimumSize(548, 534);
  resize(548, menuBar()->sizeHint().height() + 534);
  OpenAt(*this, QPoint(194, 107));
}

void TForm1::Readfromkelvar1Click() { LoadFromGame(unitCatalog_, units_); }

void TForm1::Savefile1Click() { SaveLocal(unitCatalog_, units_); }

void TForm1::Savetokelvar1Click() { SaveToGame(unitCatalog_, units_); }

void TForm1::Exit1Click() { close(); }

void TForm1::Homepage1Click() { OpenAddress(settings::kHomePageAddress); }

void TForm1::About1Click() {
  if (aboutBox_ != nullptr) aboutBox_->ShowAbout();
}

}  // namespace klvr
