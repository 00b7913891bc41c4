// The main menu in order. Each window binds the items to its handlers by name.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace klvr {

enum class TMenuCommand { None, ReadFromKelvar, SaveFile, SaveToKelvar, ExportChanges, ApplyPatch, Exit, Homepage, About };

struct TMenuItemRow {
  std::string_view Menu;     // "File" or "Help"
  std::string_view Caption;  // "-" is a separator
  std::string_view Name;     // the item's name; its handler is the name followed by "Click"
  TMenuCommand Command;      // None for a separator
};

inline constexpr std::array<TMenuItemRow, 10> kMainMenu{{
    {"File", "Read from kelvar", "Readfromkelvar1", TMenuCommand::ReadFromKelvar},
    {"File", "-", "N1", TMenuCommand::None},
    {"File", "Save file", "Savefile1", TMenuCommand::SaveFile},
    {"File", "Save to kelvar", "Savetokelvar1", TMenuCommand::SaveToKelvar},
    {"File", "Export changes...", "Exportchanges1", TMenuCommand::ExportChanges},
    {"File", "Apply patch...", "Applypatch1", TMenuCommand::ApplyPatch},
    {"File", "-", "N2", TMenuCommand::None},
    {"File", "Exit", "Exit1", TMenuCommand::Exit},
    {"Help", "Homepage", "Homepage1", TMenuCommand::Homepage},
    {"Help", "About", "About1", TMenuCommand::About},
}};

// The access key of each menu and item: the position of its letter in the caption, unique within its
// menu (the menus' own within the menu bar). No item has a keyboard shortcut besides.
struct TAccessKey {
  std::string_view Caption;
  std::size_t Position;
};

inline constexpr std::array<TAccessKey, 10> kAccessKeys{{
    {"File", 0},
    {"Help", 0},
    {"Read from kelvar", 0},
    {"Save file", 0},
    {"Save to kelvar", 5},  // t
    {"Export changes...", 0},
    {"Apply patch...", 0},
    {"Exit", 1},            // x
    {"Homepage", 0},
    {"About", 0},
}};

// The caption as both toolkits mark an access key: "&" before its letter ("E&xit"); a caption without
// one as it stands.
inline std::string AccessKeyCaption(std::string_view caption) {
  std::string marked(caption);
  const auto* key = std::find_if(kAccessKeys.begin(), kAccessKeys.end(),
                                 [caption](const TAccessKey& k) { return k.Caption == caption; });
  if (key != kAccessKeys.end()) marked.insert(key->Position, 1, '&');
  return marked;
}

}  // namespace klvr
