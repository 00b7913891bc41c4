// The sources a comparison reads: the values last read, the game's file, a file the user picks.
#include "editor/compare_sources.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "editor/error_text.h"
#include "editor/file_places.h"
#include "editor/table_error.h"
#include "game/game_data_dir.h"
#include "game/game_files.h"
#include "game/host_path.h"
#include "rules/rules_reader.h"

namespace klvr {
namespace {

TUnits ReadCompared(const TUnitCatalog& catalog, const std::filesystem::path& path) {
  TUnitRecords read;
  SizeRecords(read, catalog);
  ReadRules(path, catalog, read);
  return read.LoadedUnits;
}

// The game's data folder on this host (the working folder's "Data\Model\" where the registry names no
// installation), where it exists.
std::optional<std::filesystem::path> ExistingGameDataFolder() {
  const std::filesystem::path folder = std::filesystem::absolute(HostPath(GetGameDataDir()));
  std::error_code noFolder;
  if (!std::filesystem::is_directory(folder, noFolder)) return std::nullopt;
  return folder.has_filename() ? folder : folder.parent_path();
}

// A file that holds none of the catalog's units has nothing to compare: its columns would all say "-", and
// "Only differences" would show an empty table, which reads as no differences at all.
void RefuseWithoutUnits(const TComparedValues& values, std::u16string_view subject) {
  if (std::any_of(values.Units->begin(), values.Units->end(), [](const TUnit& unit) { return IsLoaded(unit); })) return;
  throw ETableError(std::u16string(subject) + u" holds none of the units", values.Place);
}

}  // namespace

std::optional<TComparedValues> ReadValuesLastRead(const TUnitCatalog&, const TAskRulesPath&) {
  return TComparedValues{u"last read", u"the values last read", {}, {}, std::nullopt};
}

std::optional<TComparedValues> ReadGameFile(const TUnitCatalog& catalog, const TAskRulesPath&) {
  TComparedValues values{u"game", u"the game's file", UserPath(TRulesFile::Game), {}, std::nullopt};
  ConcerningFile(TRulesFile::Game, TFileUse::Read, [&] {
    values.File = HostPathOf(TRulesFile::Game);
    values.Units = ReadCompared(catalog, values.File);
  });
  RefuseWithoutUnits(values, u"The game's file");
  return values;
}

std::optional<TComparedValues> ReadPickedFile(const TUnitCatalog& catalog, const TAskRulesPath& ask) {
  const std::optional<std::filesystem::path> path = ask(CompareDialogFolder());
  if (!path) return std::nullopt;
  const std::u16string place = std::filesystem::absolute(*path).u16string();
  TComparedValues values{path->filename().u16string(), path->filename().u16string(), place, *path, std::nullopt};
  ReadAgain(catalog, values);
  return values;
}

void ReadAgain(const TUnitCatalog& catalog, TComparedValues& values) {
  TComparedValues read = values;
  try {
    read.Units = ReadCompared(catalog, values.File);
  } catch (const std::exception& error) {
    throw EPlaceError(error.what(), values.Place);  // the box names the file as the source line does
  }
  RefuseWithoutUnits(read, values.File.filename().u16string());
  values = std::move(read);
}

const TCompareSourceRow& CompareSourceRow(TCompareSource id) {
  const auto row = std::find_if(kCompareSources.begin(), kCompareSources.end(),
                                [id](const TCompareSourceRow& source) { return source.Id == id; });
  if (row == kCompareSources.end()) throw std::logic_error("a compare source without its row");
  return *row;
}

std::optional<TCompareSource> CompareSourceOfMenuItem(TMenuCommand item) {
  for (const TCompareSourceRow& source : kCompareSources) {
    if (source.MenuItem == item) return source.Id;
  }
  return std::nullopt;
}

std::filesystem::path CompareDialogFolder() {
  return ExistingGameDataFolder().value_or(std::filesystem::current_path());
}

}  // namespace klvr
