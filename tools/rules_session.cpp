/*
 * Sets up the catalog and records for one rules file, reads the file into them, and saves changes
 * under a lock. File work runs inside ForFile, which is given the file's name for errors.
 */
#include "rules_session.h"

#include <optional>

#include "cli_errors.h"
#include "game/game_files.h"
#include "game/host_path.h"
#include "rules/rules_reader.h"
#include "rules/rules_save_lock.h"
#include "rules/rules_writer.h"

namespace klvr {

TRulesSession::TRulesSession() {
  BuildCatalog(Catalog);
  // The records are sized from the catalog, so it must be built first.
  SizeRecords(Records, Catalog);
}

void TRulesSession::Read(const std::string& file) {
  ForFile(file, [&] { ReadRules(NativePath(file), Catalog, Records); });
}

bool EditRules(TRulesSession& session, const std::string& file, const TValueChanges& changes,
               const std::function<bool(const TUnitRecords&)>& check) {
  const std::filesystem::path path = NativePath(file);
  // Declared outside the lambda so that the lock outlives it and is still held while UpdateRules
  // runs.
  std::optional<TRulesSaveLock> lock;
  ForFile(file, [&] { lock.emplace(path, path.parent_path() / kScratchFileName); });
  return ForFile(file, [&] { return UpdateRules(*lock, session.Catalog, session.Records, changes, check); });
}

}  // namespace klvr
