#include "editor/menu_handlers.h"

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

}  // namespace klvr
