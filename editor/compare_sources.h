// What the window of all units compares the current values with: one row for each source, with its
// caption in the "Compare with" drop-down, its item in the View menu and its reader. A new source is a
// row here; both windows build the drop-down from this table.
#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/main_menu.h"
#include "rules/records.h"

namespace klvr {

enum class TCompareSource { LastRead, GameFile, File };

// The platform's open dialog for a rules file, opening in a folder; nothing when the user cancels.
using TAskRulesPath = std::function<std::optional<std::filesystem::path>(const std::filesystem::path& folder)>;

// A source as the table shows it, and the values read from it.
struct TComparedValues {
  std::u16string Tag;    // in the compared columns' captions: "game", "last read", the file's name
  std::u16string Name;   // in the title and the descriptions: "the game's file", the file's name
  std::u16string Place;  // the file in full, for the source line; empty for the values last read
  std::filesystem::path File;  // the file read, on this host; empty for the values last read
  // The file's units; nothing for the values last read, which are the records' own as they are now.
  std::optional<TUnits> Units;
  // When the file was last read, which the source line tells: a file that another program changes is read
  // again before a take, and the user sees which state the columns show.
  std::optional<std::chrono::system_clock::time_point> ReadAt;
};

// The time of day on this machine's clock, as the source line tells when a file was read: "06:41:10".
std::u16string ClockTime(std::chrono::system_clock::time_point time);

// Reads a source into records of its own; nothing when the user cancelled. An error names the file; a file
// that holds none of the catalog's units is one.
using TCompareReader = std::optional<TComparedValues> (*)(const TUnitCatalog& catalog, const TAskRulesPath& ask);

struct TCompareSourceRow {
  TCompareSource Id;
  std::string_view Caption;  // in the drop-down of "Compare with"
  TMenuCommand MenuItem;     // its item in the View menu
  TCompareReader Read;
};

std::optional<TComparedValues> ReadValuesLastRead(const TUnitCatalog& catalog, const TAskRulesPath& ask);
std::optional<TComparedValues> ReadGameFile(const TUnitCatalog& catalog, const TAskRulesPath& ask);
std::optional<TComparedValues> ReadPickedFile(const TUnitCatalog& catalog, const TAskRulesPath& ask);

// In the drop-down's order.
inline constexpr std::array<TCompareSourceRow, 3> kCompareSources{{
    {TCompareSource::LastRead, "Values last read", TMenuCommand::CompareWithLastRead, ReadValuesLastRead},
    {TCompareSource::GameFile, "The game's file", TMenuCommand::CompareWithGameFile, ReadGameFile},
    {TCompareSource::File, "A file...", TMenuCommand::CompareWithFile, ReadPickedFile},
}};

const TCompareSourceRow& CompareSourceRow(TCompareSource id);
// The compared file read again, as it holds now; an error names it as the first read did, and a file that
// holds none of the units is refused, the values kept as they were.
void ReadAgain(const TUnitCatalog& catalog, TComparedValues& values);
// The source of a View menu item; nothing for an item that names none.
std::optional<TCompareSource> CompareSourceOfMenuItem(TMenuCommand item);

// Where the open dialog for a file to compare with starts: the game's data folder where it exists, the
// working folder otherwise. A registry value that names no folder (one of another type) reaches the
// caller as its error, as a compare with the game's file reports it.
std::filesystem::path CompareDialogFolder();

}  // namespace klvr
