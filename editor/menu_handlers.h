// The main window's handlers of its menu items, one per item and named after it ("Readfromkelvar1Click"),
// and the one switch from a menu row's command to its handler. Both windows' TForm1 inherit them, bind
// each item to RunMenuCommand and give the handlers the main editor and what only a window can do.
#pragma once

#include "editor/main_editor.h"
#include "editor/main_menu.h"

namespace klvr {

// The main window as its menu needs it: its question boxes, and what only the window can do.
class TMenuView : public TMainView {
 public:
  // Closes the window as its title bar's close button does.
  virtual void CloseWindow() = 0;
  // Asks the shell to open the address, which starts the user's web browser.
  virtual void OpenWebPage(const char* address) = 0;
  // Shows the About box, without making it modal, in front.
  virtual void ShowAboutBox() = 0;
  // Shows the window of all units, made on first use, in front.
  virtual void ShowUnitsWindow() = 0;
};

// Whether an item is offered now; the windows draw it as its menu opens. Undo and Redo as ShowEditMenu
// shows them; "Stop comparing" only while the table compares.
bool MenuItemEnabled(TMainEditor& editor, TMenuCommand command);

class TMenuEventHandlers {
 public:
  virtual ~TMenuEventHandlers() = default;

 protected:
  // What the handlers work on: the window binds its editor and itself before it builds its menu, so no
  // item runs unbound.
  void BindMenu(TMainEditor& editor, TMenuView& window) {
    menuEditor_ = &editor;
    menuWindow_ = &window;
  }

  void RunMenuCommand(TMenuCommand command);

  virtual void Readfromkelvar1Click();
  virtual void Savefile1Click();
  virtual void Savetokelvar1Click();
  virtual void Exportchanges1Click();
  virtual void Applypatch1Click();
  virtual void Exporttableascsv1Click();
  virtual void Importvaluesfromcsv1Click();
  virtual void Exit1Click();
  virtual void Undo1Click();
  virtual void Redo1Click();
  virtual void Allunits1Click();
  virtual void Comparewithvalueslastread1Click();
  virtual void Comparewiththegamesfile1Click();
  virtual void Comparewithafile1Click();
  virtual void Stopcomparing1Click();
  virtual void Homepage1Click();
  virtual void About1Click();

 private:
  // The source of the View menu's item shows in the window of all units.
  void CompareInUnitsWindow(TMenuCommand item);

  TMainEditor* menuEditor_ = nullptr;
  TMenuView* menuWindow_ = nullptr;
};

}  // namespace klvr
