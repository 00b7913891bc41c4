// The main window: the five house pages, the File and Help menus, and the program-wide state they share
// (the catalog, the unit records and the pages' selected units), which lives as long as the window.
#pragma once

#include <QMainWindow>
#include <array>
#include <optional>

#include "editor/main_menu.h"
#include "editor/page_editor.h"
#include "rules/catalog.h"
#include "rules/records.h"

namespace klvr {

class TForm2;
class THousePage;

class TForm1 : public QMainWindow {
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
  // The handlers of one page's controls.
  struct TPageHandlers {
    void (TForm1::*ItemClick)(const QString& caption);
    void (TForm1::*SpeedChange)();
    void (TForm1::*SetClick)();
    void (TForm1::*ResetClick)();
    void (TForm1::*DefaultClick)();
  };
  static const std::array<TPageHandlers, 5> kPageHandlers;

  // Starts the rules data: the catalog, the record arrays sized to it, and "rules.txt" of the working directory.
  void FormCreate();
  void BuildMenu();
  void BuildPages();
  void ConnectPage(THousePage& page, const TPageHandlers& handlers);
  void PlaceWindow();
  void RunMenuCommand(TMenuCommand command);
  TPageEditor& Page(int index);

  void Readfromkelvar1Click();
  void Savefile1Click();
  void Savetokelvar1Click();
  void Exit1Click();
  void Homepage1Click();
  void About1Click();

  // One handler per control event of the pages, named after the control.
  void Outlook1ItemClick(const QString& caption);
  void Outlook2ItemClick(const QString& caption);
  void Outlook3ItemClick(const QString& caption);
  void Outlook4ItemClick(const QString& caption);
  void Outlook5ItemClick(const QString& caption);
  void ASpeedChange();
  void HSpeedChange();
  void OSpeedChange();
  void SSpeedChange();
  void GSpeedChange();
  void Button1Click();   // "Set", "Reset" and "Default" of the Atreides page
  void Button2Click();
  void Button3Click();
  void Button4Click();   // ... of the Harkonnen page
  void Button5Click();
  void Button6Click();
  void Button7Click();   // ... of the Ordos page
  void Button8Click();
  void Button9Click();
  void Button10Click();  // ... of the Subhouses page
  void Button11Click();
  void Button12Click();
  void Button13Click();  // ... of the General page
  void Button14Click();
  void Button15Click();

  TUnitCatalog unitCatalog_;
  TUnitRecords units_;
  std::array<std::optional<int>, 5> selectedUnits_;
  std::array<THousePage*, 5> pages_{};
  std::array<TPageEditor*, 5> pageEditors_{};
  TForm2* aboutBox_ = nullptr;
};

}  // namespace klvr
