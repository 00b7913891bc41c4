// The three file commands of the File menu and the start-up read, over the rules-file reader and writer.
#include "editor/file_commands.h"

#include <exception>
#include <filesystem>
#include <functional>

#include "game/game_data_dir.h"
#include "game/game_files.h"
#include "game/host_path.h"
#include "game/prepare_game_data_dir.h"
#include "rules/rules_reader.h"
#include "rules/rules_writer.h"

namespace klvr {
namespace {

void WriteRulesIn(const std::string& dir, const TUnitCatalog& catalog, const TUnitRecords& records) {
  WriteRules(HostPath(dir + kRulesFileName), HostPath(dir + kScratchFileName), catalog, records);
}

// A save reads its target itself and reports what keeps it from reading; the values read before such an
// error are all there is to compare.
void Peek(const std::function<std::filesystem::path()>& target, const TUnitCatalog& catalog, TUnitRecords& records) {
  try {
    const std::filesystem::path path = target();
    if (std::filesystem::is_regular_file(path)) ReadRules(path, catalog, records);
  } catch (const std::exception&) {
  }
}

}  // namespace

void LoadFromGame(const TUnitCatalog& catalog, TUnitRecords& records) {
  ReadRules(HostPath(PrepareGameDataDir() + kRulesFileName), catalog, records);
}

void SaveLocal(const TUnitCatalog& catalog, const TUnitRecords& records) { WriteRulesIn("", catalog, records); }

void SaveToGame(const TUnitCatalog& catalog, const TUnitRecords& records) {
  WriteRulesIn(PrepareGameDataDir(), catalog, records);
}

void ReadStartupRules(const TUnitCatalog& catalog, TUnitRecords& records) {
  ReadRules(HostPath(kStartupRulesFileName), catalog, records);
}

void PeekLocalTarget(const TUnitCatalog& catalog, TUnitRecords& records) {
  Peek([] { return HostPath(kRulesFileName); }, catalog, records);
}

void PeekGameTarget(const TUnitCatalog& catalog, TUnitRecords& records) {
  Peek([] {
    const std::filesystem::path game = HostPath(GetGameDataDir() + kRulesFileName);
    return std::filesystem::exists(game) ? game : HostPath(kRulesFileName);
  }, catalog, records);
}

}  // namespace klvr
