// The sources a comparison reads: the values last read, the game's file, a file the user picks.
#include "editor/compare_sources.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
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

void ReadCompared(const TUnitCatalog& catalog, TComparedValues& values) {
  TUnitRecords read;
  SizeRecords(read, catalog);
  ReadRules(values.File, catalog, read);
  values.Units = std::move(read.LoadedUnits);
  values.ReadAt = std::chrono::system_clock::now();
}

std::tm LocalTime(std::time_t time) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &time);
#else
  localtime_r(&time, &local);
#endif
  return local;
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
  return TComparedValues{u"last read", u"the values last read", {}, {}, std::nullopt, std::nullopt};
}

std::optional<TComparedValues> ReadGameFile(const TUnitCatalog& catalog, const TAskRulesPath&) {
  TComparedValues values{u"game", u"the game's file", UserPath(TRulesFile::Game), {}, std::nullopt, std::nullopt};
  ConcerningFile(TRulesFile::Game, TFileUse::Read, [&] {
    values.File = HostPathOf(TRulesFile::Game);
    ReadCompared(catalog, values);
  });
  RefuseWithoutUnits(values, u"The game's file");
  return values;
}

std::optional<TComparedValues> ReadPickedFile(const TUnitCatalog& catalog, const TAskRulesPath& ask) {
  const std::optional<std::filesystem::path> path = ask(CompareDialogFolder());
  if (!path) return std::nullopt;
  const std::u16string place = std::filesystem::absolute(*path).u16string();
  TComparedValues values{path->filename().u16string(), path->filename().u16string(), place, *path, std::nullopt, std::nullopt};
  ReadAgain(catalog, values);
  return values;
}

void ReadAgain(const TUnitCatalog& catalog, TComparedValues& values) {
  TComparedValues read = values;
  try {
    ReadCompared(catalog, read);
  } catch (const std::exception& error) {
    throw EPlaceError(error.what(), values.Place);  // the box names the file as the source line does
  }
  RefuseWithoutUnits(read, values.File.filename().u16string());
  values = std::move(read);
}

std::u16string ClockTime(std::chrono::system_clock::time_point time) {
  const std::tm local = LocalTime(std::chrono::system_clock::to_time_t(time));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return {text, text + std::char_traits<char>::length(text)};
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
