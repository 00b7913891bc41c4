#include "editor/menu_handlers.h"

#include <stdexcept>

#include "editor/program_texts.h"

namespace klvr {

void TMenuEventHandlers::RunMenuCommand(TMenuCommand command) {
  switch (command) {
    case TMenuCommand::ReadFromKelvar: return Readfromkelvar1Click();
    case TMenuCommand::SaveFile: return Savefile1Click();
    case TMenuCommand::SaveToKelvar: return Savetokelvar1Click();
    case TMenuCommand::ExportChanges: return Exportchanges1Click();
    case TMenuCommand::ApplyPatch: return Applypatch1Click();
    case TMenuCommand::Exit: return Exit1Click();
    case TMenuCommand::Homepage: return Homepage1Click();
    case TMenuCommand::About: return About1Click();
    case TMenuCommand::None: return;
  }
}

void TMenuEventHandlers::Readfromkelvar1Click() { Editor().ReadFromKelvar(Window()); }
void TMenuEventHandlers::Savefile1Click() { Editor().SaveFile(); }
void TMenuEventHandlers::Savetokelvar1Click() { Editor().SaveToKelvar(); }
void TMenuEventHandlers::Exportchanges1Click() { Editor().ExportChanges(Window()); }
void TMenuEventHandlers::Applypatch1Click() { Editor().ApplyPatch(Window()); }
void TMenuEventHandlers::Exit1Click() { Window().CloseWindow(); }
void TMenuEventHandlers::Homepage1Click() { Window().OpenWebPage(program::kHomePageAddress); }
void TMenuEventHandlers::About1Click() { Window().ShowAboutBox(); }

TMainEditor& TMenuEventHandlers::Editor() const {
  if (menuEditor_ == nullptr) throw std::logic_error("the menu is not bound to its editor");
  return *menuEditor_;
}

TMenuView& TMenuEventHandlers::Window() const {
  if (menuWindow_ == nullptr) throw std::logic_error("the menu is not bound to its window");
  return *menuWindow_;
}

}  // namespace klvr
