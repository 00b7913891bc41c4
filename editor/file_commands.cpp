// The three file commands of the File menu and the start-up read, over the rules-file reader and writer.
#include "editor/file_commands.h"

#include <filesystem>

#include "game/game_data_dir.h"
#include "game/game_files.h"
#include "game/host_path.h"
#include "game/prepare_game_data_dir.h"
#include "rules/rules_reader.h"
#include "rules/rules_save_lock.h"
#include "rules/rules_writer.h"

namespace klvr {
namespace {

void WriteRulesIn(const std::string& dir, const TUnitCatalog& catalog, const TUnitRecords& records,
                  const TLineBuffering& buffering) {
  WriteRules(HostPath(dir + kRulesFileName), HostPath(dir + kScratchFileName), catalog, records, buffering);
}

// The file's values as a save compares them, read as ReadRules reads them but for a Speed that is no
// number: a read stops there, but a save goes on and writes every line after it, whose values count. Such a
// line holds no value to compare, yet it is a line the save writes: the loaded records, which tell the
// lines (HasLine), hold it.
void ReadComparedValues(const std::filesystem::path& path, const TUnitCatalog& catalog, TUnitRecords& records,
                        const TLineBuffering& buffering) {
  TInputFile file(path);
  TLineSource source(file, buffering);
  TScanRecorder recorder(source, catalog, records);
  recorder.Record([&] {
    SectionScan(source, *HeaderIndexOf(catalog), [&](const TScannedLine& line) {
      if (line.Role == TLineRole::Value && line.Value.Field == TField::Speed && !TryParseSpeed(line.Value.Value)) {
        records.LoadedUnits.at(line.Section).Held.Add(TField::Speed);
        return;
      }
      recorder.See(line);
    });
  });
}

// A target that is no file yet has no values to write over. What keeps a file from being read would keep
// the save from reading it too, and is reported as the save's own error.
void Peek(const std::filesystem::path& target, const TUnitCatalog& catalog, TUnitRecords& records,
          const TLineBuffering& buffering) {
  if (std::filesystem::is_regular_file(target)) ReadComparedValues(target, catalog, records, buffering);
}

bool SaveCheckedIn(const std::string& dir, const TUnitCatalog& catalog, const TUnitRecords& records,
                   const TSaveCheck& check, const TLineBuffering& buffering) {
  const TRulesSaveLock lock(HostPath(dir + kRulesFileName), HostPath(dir + kScratchFileName));
  TUnitRecords target;
  SizeRecords(target, catalog);
  ReadComparedValues(lock.Source(), catalog, target, buffering);
  if (!check(target)) return false;
  WriteRules(lock, catalog, records, buffering);
  return true;
}

}  // namespace

bool SaveLocal(const TUnitCatalog& catalog, const TUnitRecords& records, const TSaveCheck& check,
               const TLineBuffering& buffering) {
  return SaveCheckedIn("", catalog, records, check, buffering);
}

bool SaveToGame(const TUnitCatalog& catalog, const TUnitRecords& records, const TSaveCheck& check,
                const TLineBuffering& buffering) {
  return SaveCheckedIn(PrepareGameDataDir(), catalog, records, check, buffering);
}

void LoadFromGame(const TUnitCatalog& catalog, TUnitRecords& records, const TLineBuffering& buffering) {
  ReadRules(HostPath(PrepareGameDataDir() + kRulesFileName), catalog, records, buffering);
}

void SaveLocal(const TUnitCatalog& catalog, const TUnitRecords& records, const TLineBuffering& buffering) {
  WriteRulesIn("", catalog, records, buffering);
}

void SaveToGame(const TUnitCatalog& catalog, const TUnitRecords& records, const TLineBuffering& buffering) {
  WriteRulesIn(PrepareGameDataDir(), catalog, records, buffering);
}

void ReadStartupRules(const TUnitCatalog& catalog, TUnitRecords& records, const TLineBuffering& buffering) {
  ReadRules(HostPath(kStartupRulesFileName), catalog, records, buffering);
}

bool GameRulesExist() { return std::filesystem::exists(HostPath(GetGameDataDir() + kRulesFileName)); }

void PeekGameTarget(const TUnitCatalog& catalog, TUnitRecords& records, const TLineBuffering& buffering) {
  Peek(HostPath(GameRulesExist() ? GetGameDataDir() + kRulesFileName : kRulesFileName), catalog, records, buffering);
}

}  // namespace klvr
