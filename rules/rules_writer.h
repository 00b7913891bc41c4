// Writing the unit records back into a rules file, changing only the value lines whose values changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "rules/catalog.h"
#include "rules/fields.h"
#include "rules/line_source.h"
#include "rules/records.h"
#include "rules/rules_save_lock.h"

namespace klvr {

// Rewrites source with the current records through the scratch file temp: only value lines of loaded
// units whose record holds a different value are changed, every other byte stays as it was. The new
// text replaces source in one atomic step; on any error source is left as it was and temp is removed.
void WriteRules(const std::filesystem::path& source, const std::filesystem::path& temp, const TUnitCatalog& catalog,
                const TUnitRecords& records, const TLineBuffering& buffering = {});
// The same under a lock that the caller already holds.
void WriteRules(const TRulesSaveLock& held, const TUnitCatalog& catalog, const TUnitRecords& records,
                const TLineBuffering& buffering = {});

// A new value for one field of one unit, for UpdateRules.
struct TValueChange {
  int Unit;                // catalog index
  TField Field;
  std::string Text;        // for Cost, BuildTime and Health
  std::int32_t Speed = 0;  // for Speed
};

// Reads the file under the held lock into the records, as ReadRules does; lets check refuse the changes
// by throwing, with the file as read; stores the changes (as StoreUnit) and saves the file, as WriteRules
// does. The copy is written while the file is read, so that it is read once, unless the file gives a unit
// value twice with different texts: a save writes the last one at every place, which needs a second pass.
void UpdateRules(const TRulesSaveLock& held, const TUnitCatalog& catalog, TUnitRecords& records,
                 const std::vector<TValueChange>& changes, const std::function<void(const TUnitRecords&)>& check,
                 const TLineBuffering& buffering = {});

}  // namespace klvr
