// The main menu in order. Each window binds the items to its handlers by name.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace klvr {

enum class TMenuCommand {
  None, ReadFromKelvar, SaveFile, SaveToKelvar, ExportChanges, ApplyPatch, ExportTableCsv, ImportTableCsv, Exit,
  Undo, Redo,
  AllUnits, CompareWithLastRead, CompareWithGameFile, CompareWithFile, StopComparing,
  Homepage, About
};

// An access key is the position of its letter in the caption, unique within its menu (a menu's own
// within the menu bar). Only Undo, Redo and Save file have a keyboard shortcut besides: the platform's
// standard one. Save file's works in the window of all units too.
inline constexpr std::size_t kNoAccessKey = std::string_view::npos;

enum class TStandardKey { None, Undo, Redo, Save };

constexpr TStandardKey StandardKey(TMenuCommand command) {
  switch (command) {
    case TMenuCommand::Undo: return TStandardKey::Undo;
    case TMenuCommand::Redo: return TStandardKey::Redo;
    case TMenuCommand::SaveFile: return TStandardKey::Save;
    default: return TStandardKey::None;
  }
}

struct TMenuRow {
  std::string_view Caption;
  std::size_t AccessKey;
};

inline constexpr TMenuRow kFileMenu{"File", 0};
inline constexpr TMenuRow kEditMenu{"Edit", 0};
inline constexpr TMenuRow kViewMenu{"View", 0};
inline constexpr TMenuRow kHelpMenu{"Help", 0};
inline constexpr std::array<TMenuRow, 4> kMenus{kFileMenu, kEditMenu, kViewMenu, kHelpMenu};

struct TMenuItemRow {
  std::string_view Menu;     // the caption of its menu
  std::string_view Caption;  // "-" is a separator
  std::size_t AccessKey;     // kNoAccessKey for a separator
  std::string_view Name;     // the item's name; its handler is the name followed by "Click"
  TMenuCommand Command;      // None for a separator
};

// Undo and Redo name the step they would take after their caption ("Undo Set Sand bike").
inline constexpr TMenuItemRow kUndoItem{kEditMenu.Caption, "Undo", 0, "Undo1", TMenuCommand::Undo};
inline constexpr TMenuItemRow kRedoItem{kEditMenu.Caption, "Redo", 0, "Redo1", TMenuCommand::Redo};
inline constexpr TMenuItemRow kSaveFileItem{kFileMenu.Caption, "Save file", 0, "Savefile1", TMenuCommand::SaveFile};
inline constexpr TMenuItemRow kSaveToKelvarItem{kFileMenu.Caption, "Save to kelvar", 5, "Savetokelvar1",
                                                TMenuCommand::SaveToKelvar};  // t

inline constexpr std::array<TMenuItemRow, 20> kMainMenu{{
    {kFileMenu.Caption, "Read from kelvar", 0, "Readfromkelvar1", TMenuCommand::ReadFromKelvar},
    {kFileMenu.Caption, "-", kNoAccessKey, "N1", TMenuCommand::None},
    kSaveFileItem,
    kSaveToKelvarItem,
    {kFileMenu.Caption, "Export changes...", 0, "Exportchanges1", TMenuCommand::ExportChanges},
    {kFileMenu.Caption, "Apply patch...", 0, "Applypatch1", TMenuCommand::ApplyPatch},
    {kFileMenu.Caption, "Export table as CSV...", 16, "Exporttableascsv1", TMenuCommand::ExportTableCsv},  // C
    {kFileMenu.Caption, "Import values from CSV...", 0, "Importvaluesfromcsv1", TMenuCommand::ImportTableCsv},
    {kFileMenu.Caption, "-", kNoAccessKey, "N2", TMenuCommand::None},
    {kFileMenu.Caption, "Exit", 1, "Exit1", TMenuCommand::Exit},  // x
    kUndoItem,
    kRedoItem,
    {kViewMenu.Caption, "All units", 0, "Allunits1", TMenuCommand::AllUnits},
    {kViewMenu.Caption, "-", kNoAccessKey, "N3", TMenuCommand::None},
    {kViewMenu.Caption, "Compare with values last read", 13, "Comparewithvalueslastread1", TMenuCommand::CompareWithLastRead},  // v
    {kViewMenu.Caption, "Compare with the game's file", 17, "Comparewiththegamesfile1", TMenuCommand::CompareWithGameFile},  // g
    {kViewMenu.Caption, "Compare with a file...", 15, "Comparewithafile1", TMenuCommand::CompareWithFile},  // f
    {kViewMenu.Caption, "Stop comparing", 0, "Stopcomparing1", TMenuCommand::StopComparing},
    {kHelpMenu.Caption, "Homepage", 0, "Homepage1", TMenuCommand::Homepage},
    {kHelpMenu.Caption, "About", 0, "About1", TMenuCommand::About},
}};

// A caption as both toolkits mark its access key: "&" before its letter ("E&xit").
inline std::string AccessKeyCaption(std::string_view caption, std::size_t accessKey) {
  std::string marked(caption);
  if (accessKey != kNoAccessKey) marked.insert(accessKey, 1, '&');
  return marked;
}

// A caption made while the program runs, marked the same way; an "&" of its own shows as itself.
inline std::u16string AccessKeyCaption(std::u16string_view caption, std::size_t accessKey) {
  std::u16string marked;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (i == accessKey) marked += u'&';
    if (caption[i] == u'&') marked += u'&';
    marked += caption[i];
  }
  return marked;
}

// The caption of a menu or an item, marked; a caption of neither (a separator's) as it stands.
inline std::string AccessKeyCaption(std::string_view caption) {
  const auto isMenu = [caption](const TMenuRow& menu) { return menu.Caption == caption; };
  const auto isItem = [caption](const TMenuItemRow& item) { return item.Caption == caption; };
  if (const auto* menu = std::find_if(kMenus.begin(), kMenus.end(), isMenu); menu != kMenus.end()) {
    return AccessKeyCaption(caption, menu->AccessKey);
  }
  const auto* item = std::find_if(kMainMenu.begin(), kMainMenu.end(), isItem);
  return AccessKeyCaption(caption, item != kMainMenu.end() ? item->AccessKey : kNoAccessKey);
}

}  // namespace klvr
