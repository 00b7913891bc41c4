// The three file commands of the File menu and the start-up read, over the rules-file reader and writer.
#include "editor/file_commands.h"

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

}  // namespace klvr
