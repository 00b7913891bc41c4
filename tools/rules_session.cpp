#include "rules_session.h"

#include <optional>

#include "cli_errors.h"
#include "game/host_path.h"
#include "rules/rules_file.h"

namespace klvr {

TRulesSession::TRulesSession() {
  BuildCatalog(Catalog);
  SizeRecords(Records, Catalog);
}

void TRulesSession::Read(const std::string& file) {
  ForFile(file, [&] { ReadRules(NativePath(file), Catalog, Records); });
}

void EditRules(TRulesSession& session, const std::string& file, const std::function<bool(TUnitRecords&)>& edit) {
  const std::filesystem::path path = NativePath(file);
  std::optional<TRulesSaveLock> lock;
  ForFile(file, [&] { lock.emplace(path, path.parent_path() / "Rules2.txt"); });
  session.Read(file);
  if (!edit(session.Records)) return;
  ForFile(file, [&] { WriteRules(*lock, session.Catalog, session.Records); });
}

}  // namespace klvr
