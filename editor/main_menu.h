// The main menu in order. Each window binds the items to its handlers by name.
#pragma once

#include <array>
#include <string_view>

namespace klvr {

enum class TMenuCommand { None, ReadFromKelvar, SaveFile, SaveToKelvar, Exit, Homepage, About };

struct TMenuItemRow {
  std::string_view Menu;     // "File" or "Help"
  std::string_view Caption;  // "-" is a separator
  std::string_view Name;     // the item's name; its handler is the name followed by "Click"
  TMenuCommand Command;      // None for a separator
};

inline constexpr std::array<TMenuItemRow, 8> kMainMenu{{
    {"File", "Read from kelvar", "Readfromkelvar1", TMenuCommand::ReadFromKelvar},
    {"File", "-", "N1", TMenuCommand::None},
    {"File", "Save file", "Savefile1", TMenuCommand::SaveFile},
    {"File", "Save to kelvar", "Savetokelvar1", TMenuCommand::SaveToKelvar},
    {"File", "-", "N2", TMenuCommand::None},
    {"File", "Exit", "Exit1", TMenuCommand::Exit},
    {"Help", "Homepage", "Homepage1", TMenuCommand::Homepage},
    {"Help", "About", "About1", TMenuCommand::About},
}};

}  // namespace klvr
