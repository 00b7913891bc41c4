/*
 * Turns a menu command into work: RunMenuCommand picks the command's handler, and the handler
 * passes the call on to the bound editor or window. Commands on files and tables also hand the
 * editor the window as its view. Both pointers start null and are followed unchecked, so BindMenu
 * must come before any command. MenuItemEnabled stands apart: it answers from the editor's present
 * state, and RunMenuCommand does not consult it.
 */
#include "editor/menu_handlers.h"

#include "editor/program_texts.h"

namespace klvr {

bool MenuItemEnabled(TMainEditor& editor, TMenuCommand command) {
  switch (command) {
    case TMenuCommand::Undo: return editor.CanUndo();
    case TMenuCommand::Redo: return editor.CanRedo();
    case TMenuCommand::StopComparing: return editor.UnitsTable().Comparing();
    // A command without a case of its own is offered whatever the editor holds: SaveFile gives
    // true, None gives false.
    default: return command != TMenuCommand::None;
  }
}

// The handlers are virtual, so an override in a window is what runs from here. The switch has no
// default, which lets a compiler that checks enum switches report a command left without a case.
void TMenuEventHandlers::RunMenuCommand(TMenuCommand command) {
  switch (command) {
    case TMenuCommand::ReadFromKelvar: return Readfromkelvar1Click();
    case TMenuCommand::SaveFile: return Savefile1Click();
    case TMenuCommand::SaveToKelvar: return Savetokelvar1Click();
    case TMenuCommand::ExportChanges: return Exportchanges1Click();
    case TMenuCommand::ApplyPatch: return Applypatch1Click();
    case TMenuCommand::ExportTableCsv: return Exporttableascsv1Click();
    case TMenuCommand::ImportTableCsv: return Importvaluesfromcsv1Click();
    case TMenuCommand::Exit: return Exit1Click();
    case TMenuCommand::Undo: return Undo1Click();
    case TMenuCommand::Redo: return Redo1Click();
    case TMenuCommand::AllUnits: return Allunits1Click();
    case TMenuCommand::CompareWithLastRead: return Comparewithvalueslastread1Click();
    case TMenuCommand::CompareWithGameFile: return Comparewiththegamesfile1Click();
    case TMenuCommand::CompareWithFile: return Comparewithafile1Click();
    case TMenuCommand::StopComparing: return Stopcomparing1Click();
    case TMenuCommand::Homepage: return Homepage1Click();
    case TMenuCommand::About: return About1Click();
    case TMenuCommand::None: return;
  }
}

void TMenuEventHandlers::Readfromkelvar1Click() { menuEditor_->ReadFromKelvar(*menuWindow_); }
void TMenuEventHandlers::Savefile1Click() { menuEditor_->SaveFile(*menuWindow_); }
void TMenuEventHandlers::Savetokelvar1Click() { menuEditor_->SaveToKelvar(*menuWindow_); }
void TMenuEventHandlers::Exportchanges1Click() { menuEditor_->ExportChanges(*menuWindow_); }
void TMenuEventHandlers::Applypatch1Click() { menuEditor_->ApplyPatch(*menuWindow_); }
void TMenuEventHandlers::Exporttableascsv1Click() { menuEditor_->ExportTableCsv(*menuWindow_); }
void TMenuEventHandlers::Importvaluesfromcsv1Click() { menuEditor_->ImportTableCsv(*menuWindow_); }
void TMenuEventHandlers::Exit1Click() { menuWindow_->CloseWindow(); }
void TMenuEventHandlers::Undo1Click() { menuEditor_->Undo(); }
void TMenuEventHandlers::Redo1Click() { menuEditor_->Redo(); }
void TMenuEventHandlers::Allunits1Click() { menuWindow_->ShowUnitsWindow(); }

// A comparison shows in the window of all units, which comes to the front first.
void TMenuEventHandlers::CompareInUnitsWindow(TMenuCommand item) {
  // The source is looked up first, so an item that has none returns before the units window is
  // brought up.
  const std::optional<TCompareSource> source = CompareSourceOfMenuItem(item);
  if (!source) return;
  menuWindow_->ShowUnitsWindow();
  menuEditor_->UnitsTable().CompareWith(*source);
}

void TMenuEventHandlers::Comparewithvalueslastread1Click() { CompareInUnitsWindow(TMenuCommand::CompareWithLastRead); }
void TMenuEventHandlers::Comparewiththegamesfile1Click() { CompareInUnitsWindow(TMenuCommand::CompareWithGameFile); }
void TMenuEventHandlers::Comparewithafile1Click() { CompareInUnitsWindow(TMenuCommand::CompareWithFile); }
// Unlike starting a comparison, stopping one neither opens the units window nor brings it forward.
void TMenuEventHandlers::Stopcomparing1Click() { menuEditor_->UnitsTable().StopComparing(); }
void TMenuEventHandlers::Homepage1Click() { menuWindow_->OpenWebPage(program::kHomePageAddress); }
void TMenuEventHandlers::About1Click() { menuWindow_->ShowAboutBox(); }

}  // namespace klvr
