// Writing the unit records back into a rules file, changing only the value lines whose values changed.
#pragma once

#include <filesystem>
#include <functional>

#include "rules/catalog.h"
#include "rules/line_source.h"
#include "rules/records.h"
#include "rules/rules_save_lock.h"
#include "rules/value_change.h"

namespace klvr {

// Rewrites source with the current records through the scratch file temp: only value lines of loaded
// units whose record holds a different value are changed, every other byte stays as it was. The new
// text replaces source in one atomic step; on any error source is left as it was and temp is removed.
void WriteRules(const std::filesystem::path& source, const std::filesystem::path& temp, const TUnitCatalog& catalog,
                const TUnitRecords& records, const TLineBuffering& buffering = {},
                TFileService& files = PlatformFiles());
// The same under a lock that the caller already holds, through the lock's files.
void WriteRules(const TRulesSaveLock& held, const TUnitCatalog& catalog, const TUnitRecords& records,
                const TLineBuffering& buffering = {});

// Reads the file under the held lock into the records, as ReadRules does; lets check, given the file as
// read, accept the changes or refuse them (false, or an exception: the file is left as it was); stores the
// changes (as StoreUnit) and saves the file, as WriteRules does. True when it saved. The copy is written
// while the file is read, so that it is read once, unless the file gives a unit value twice with
// different texts: a save writes the last one at every place, which needs a second pass.
bool UpdateRules(const TRulesSaveLock& held, const TUnitCatalog& catalog, TUnitRecords& records,
                 const TValueChanges& changes, const std::function<bool(const TUnitRecords&)>& check,
                 const TLineBuffering& buffering = {});

}  // namespace klvr
