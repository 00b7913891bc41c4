// The main window's handlers of its menu items, one per item and named after it ("Readfromkelvar1Click"),
// and the one switch from a menu row's command to its handler. Both windows' TForm1 inherit them, bind
// each item to RunMenuCommand and implement the handlers over their controls and the main editor.
#pragma once

#include "editor/main_menu.h"

namespace klvr {

class TMenuEventHandlers {
 public:
  virtual ~TMenuEventHandlers() = default;

 protected:
  void RunMenuCommand(TMenuCommand command);

  virtual void Readfromkelvar1Click() = 0;
  virtual void Savefile1Click() = 0;
  virtual void Savetokelvar1Click() = 0;
  virtual void Exportchanges1Click() = 0;
  virtual void Applypatch1Click() = 0;
  virtual void Exit1Click() = 0;
  virtual void Homepage1Click() = 0;
  virtual void About1Click() = 0;
};

}  // namespace klvr
