// The main window: the five house pages, the File and Help menus, and the program-wide state they share
// (the catalog, the unit records and the pages' selected units), which lives as long as the window.
#pragma once

#include <QMainWindow>
#include <array>
#include <optional>

#include "editor/main_menu.h"
#include "editor/page_editor.h"
#include "editor/page_handlers.h"
#include "rules/catalog.h"
#include "rules/records.h"

namespace klvr {

class TForm2;
class THousePage;

// The pages' handlers, one per control event and named after its control, are TPageEventHandlers'.
class TForm1 : public QMainWindow, private TPageEventHandlers {
  Q_OBJECT

 public:
  // Builds the window and then runs FormCreate; an error in FormCreate is shown in the error box and the
  // window is created all the same.
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The box Help > "About" shows.
  void SetAboutBox(TForm2* aboutBox) { aboutBox_ = aboutBox; }

  const TUnitCatalog& UnitCatalog() const { return unitCatalog_; }
  const TUnitRecords& Units() const { return units_; }
  // The catalog index the page (0 to 4, in page order) shows, or nothing.
  std::optional<int> SelectedUnit(int page) const { return selectedUnits_.at(page); }

 private:
  // Starts the rules data: the catalog, the record arrays sized to it, and "rules.txt" of the working directory.
  void FormCreate();
  void BuildMenu();
  void BuildPages();
  void ConnectPage(THousePage& page, const TPageHandlers& handlers);
  void PlaceWindow();
  void RunMenuCommand(TMenuCommand command);

  void Readfromkelvar1Click();
  void Savefile1Click();
  void Savetokelvar1Click();
  void Exit1Click();
  void Homepage1Click();
  void About1Click();

  TUnitCatalog unitCatalog_;
  TUnitRecords units_;
  std::array<std::optional<int>, 5> selectedUnits_;
  std::array<THousePage*, 5> pages_{};
  TForm2* aboutBox_ = nullptr;
};

}  // namespace klvr
