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
  SizeRecords(Records, Catalog);
}

void TRulesSession::Read(const std::string& file) {
  ForFile(file, [&] { ReadRules(NativePath(file), Catalog, Records); });
}

void EditRules(TRulesSession& session, const std::string& file, const std::vector<TValueChange>& changes,
               const std::function<bool(const TUnitRecords&)>& check) {
  struct TNoSave {};  // not an exception of the file, so that ForFile passes it on
  const std::filesystem::path path = NativePath(file);
  std::optional<TRulesSaveLock> lock;
  ForFile(file, [&] { lock.emplace(path, path.parent_path() / kScratchFileName); });
  try {
    ForFile(file, [&] {
      UpdateRules(*lock, session.Catalog, session.Records, changes, [&](const TUnitRecords& read) {
        if (!check(read)) throw TNoSave{};
      });
    });
  } catch (const TNoSave&) {
  }
}

}  // namespace klvr
