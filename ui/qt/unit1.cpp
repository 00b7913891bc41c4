#include "ui/qt/unit1.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include "editor/house_pages.h"
#include "editor/layout.h"
#include "editor/main_editor.h"
#include "editor/settings.h"
#include "game/game_data.h"
#include "ui/qt/application.h"
#include "ui/qt/category_bar.h"
#include "ui/qt/house_page.h"
#include "ui/qt/pictures.h"
#include "ui/qt/shell.h"
#include "ui/qt/unit2.h"
#include "ui/qt/window_font.h"
#include "ui/qt/window_place.h"
#include "ui/qt/windows1252.h"

namespace klvr {

const std::array<TForm1::TPageHandlers, 5> TForm1::kPageHandlers{{
    {&TForm1::Outlook1ItemClick, &TForm1::ASpeedChange, &TForm1::Button1Click, &TForm1::Button2Click,
     &TForm1::Button3Click},
    {&TForm1::Outlook2ItemClick, &TForm1::HSpeedChange, &TForm1::Button4Click, &TForm1::Button5Click,
     &TForm1::Button6Click},
    {&TForm1::Outlook3ItemClick, &TForm1::OSpeedChange, &TForm1::Button7Click, &TForm1::Button8Click,
     &TForm1::Button9Click},
    {&TForm1::Outlook4ItemClick, &TForm1::SSpeedChange, &TForm1::Button10Click, &TForm1::Button11Click,
     &TForm1::Button12Click},
    {&TForm1::Outlook5ItemClick, &TForm1::GSpeedChange, &TForm1::Button13Click, &TForm1::Button14Click,
     &TForm1::Button15Click},
}};

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Form1");
  setWindowTitle(FromAnsi(design::kMainCaption));
  setWindowIcon(ProgramIcon());
  setFont(WindowFont());
  BuildMenu();
  BuildPages();
  PlaceWindow();
  RunGuarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
  StartRulesData(unitCatalog_, units_);
  ReadIntoRecords(pageEditors_, [this] { ReadStartupRules(unitCatalog_, units_); });
}

void TForm1::BuildMenu() {
  QMenu* menu = nullptr;
  for (const TMenuItemRow& row : kMainMenu) {
    if (menu == nullptr || menu->title() != FromAnsi(row.Menu)) {
      menu = menuBar()->addMenu(FromAnsi(row.Menu));
      menu->setObjectName(FromAnsi(row.Menu) + "1");
      menu->setFont(WindowFont());  // a menu is a window of its own and does not take ours
    }
    const bool separator = row.Command == TMenuCommand::None;
    QAction* item = separator ? menu->addSeparator() : menu->addAction(FromAnsi(row.Caption));
    item->setObjectName(FromAnsi(row.Name));
    if (separator) continue;
    connect(item, &QAction::triggered, this, Guarded([this, command = row.Command] { RunMenuCommand(command); }));
  }
}

void TForm1::RunMenuCommand(TMenuCommand command) {
  switch (command) {
    case TMenuCommand::ReadFromKelvar: return Readfromkelvar1Click();
    case TMenuCommand::SaveFile: return Savefile1Click();
    case TMenuCommand::SaveToKelvar: return Savetokelvar1Click();
    case TMenuCommand::Exit: return Exit1Click();
    case TMenuCommand::Homepage: return Homepage1Click();
    case TMenuCommand::About: return About1Click();
    case TMenuCommand::None: return;
  }
}

void TForm1::BuildPages() {
  auto* centre = new QWidget(this);
  setCentralWidget(centre);
  auto* pages = new QTabWidget(centre);
  pages->setObjectName("PageControl1");
  const design::TRect& area = design::kPageControl;
  pages->setGeometry(area.Left, area.Top, area.Width, area.Height);
  for (std::size_t i = 0; i < HousePages().size(); ++i) {
    const THousePageRow& row = HousePages()[i];
    pages_[i] = new THousePage(row, units_, selectedUnits_[i]);
    pageEditors_[i] = &pages_[i]->Editor();
    ConnectPage(*pages_[i], kPageHandlers[i]);
    pages->addTab(pages_[i], FromAnsi(row.Caption));
  }
  pages->setCurrentIndex(0);
}

void TForm1::ConnectPage(THousePage& page, const TPageHandlers& handlers) {
  connect(page.Bar(), &TCategoryBar::ItemClick, this,
          Guarded([this, handler = handlers.ItemClick](const QString& caption) { (this->*handler)(caption); }));
  connect(page.Speed(), &QSlider::valueChanged, this,
          Guarded([this, handler = handlers.SpeedChange] { (this->*handler)(); }));
  const std::pair<QPushButton*, void (TForm1::*)()> buttons[] = {
      {page.SetButton(), handlers.SetClick},
      {page.ResetButton(), handlers.ResetClick},
      {page.DefaultButton(), handlers.DefaultClick},
  };
  for (const auto& [button, handler] : buttons) {
    connect(button, &QPushButton::clicked, this, Guarded([this, handler = handler] { (this->*handler)(); }));
  }
}

// The window's frame is the desktop's, so its client area is what is sized: the page control with the
// margin it has in a 556 x 580 window with a classic frame. The window may grow, but never shrink below
// that, where the buttons at the pages' foot would be cut off.
void TForm1::PlaceWindow() {
  centralWidget()->setMinimumSize(design::kMainClientWidth, design::kMainClientHeight);
  resize(design::kMainClientWidth, menuBar()->sizeHint().height() + design::kMainClientHeight);
  OpenAt(*this, QPoint(design::kMainWindow.Left, design::kMainWindow.Top));
}

TPageEditor& TForm1::Page(int index) { return *pageEditors_.at(index); }

void TForm1::Readfromkelvar1Click() {
  ReadIntoRecords(pageEditors_, [this] { LoadFromGame(unitCatalog_, units_); });
}

void TForm1::Savefile1Click() { SaveLocal(unitCatalog_, units_); }

void TForm1::Savetokelvar1Click() { SaveToGame(unitCatalog_, units_); }

void TForm1::Exit1Click() { close(); }

void TForm1::Homepage1Click() { OpenAddress(settings::kHomePageAddress); }

void TForm1::About1Click() {
  if (aboutBox_ != nullptr) aboutBox_->ShowAbout();
}

// The pages' handlers: each passes its event to its page's editor. Captions come from the bar, which
// built them from the page table, so they always encode.
void TForm1::Outlook1ItemClick(const QString& caption) { Page(0).ShowUnit(ToAnsi(caption, "caption")); }
void TForm1::Outlook2ItemClick(const QString& caption) { Page(1).ShowUnit(ToAnsi(caption, "caption")); }
void TForm1::Outlook3ItemClick(const QString& caption) { Page(2).ShowUnit(ToAnsi(caption, "caption")); }
void TForm1::Outlook4ItemClick(const QString& caption) { Page(3).ShowUnit(ToAnsi(caption, "caption")); }
void TForm1::Outlook5ItemClick(const QString& caption) { Page(4).ShowUnit(ToAnsi(caption, "caption")); }
void TForm1::ASpeedChange() { Page(0).SpeedChange(); }
void TForm1::HSpeedChange() { Page(1).SpeedChange(); }
void TForm1::OSpeedChange() { Page(2).SpeedChange(); }
void TForm1::SSpeedChange() { Page(3).SpeedChange(); }
void TForm1::GSpeedChange() { Page(4).SpeedChange(); }
void TForm1::Button1Click() { Page(0).StoreUnit(); }
void TForm1::Button2Click() { Page(0).ReloadUnit(); }
void TForm1::Button3Click() { Page(0).RestoreUnit(); }
void TForm1::Button4Click() { Page(1).StoreUnit(); }
void TForm1::Button5Click() { Page(1).ReloadUnit(); }
void TForm1::Button6Click() { Page(1).RestoreUnit(); }
void TForm1::Button7Click() { Page(2).StoreUnit(); }
void TForm1::Button8Click() { Page(2).ReloadUnit(); }
void TForm1::Button9Click() { Page(2).RestoreUnit(); }
void TForm1::Button10Click() { Page(3).StoreUnit(); }
void TForm1::Button11Click() { Page(3).ReloadUnit(); }
void TForm1::Button12Click() { Page(3).RestoreUnit(); }
void TForm1::Button13Click() { Page(4).StoreUnit(); }
void TForm1::Button14Click() { Page(4).ReloadUnit(); }
void TForm1::Button15Click() { Page(4).RestoreUnit(); }

}  // namespace klvr
