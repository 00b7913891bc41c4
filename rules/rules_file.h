// Reading a rules file into the unit records, and writing the records back into one.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "rules/catalog.h"
#include "rules/file_io.h"
#include "rules/line_source.h"
#include "rules/records.h"

namespace klvr {

// Loads every catalog section the file holds into both record arrays. Fields the file does not hold keep
// what they had; on an error, what was recorded before it stays recorded.
void ReadRules(const std::filesystem::path& path, const TUnitCatalog& catalog, TUnitRecords& records,
               const TLineBuffering& buffering = {});

// How long a save waits for another save of the same folder to finish.
inline constexpr std::chrono::milliseconds kSavePatience{2000};

// The right to save a rules file: while held, no other save of its folder runs, in this process or
// another. WriteRules takes it itself; a caller that reads the file before saving it takes it before the
// read, so that no other save lands between the two. Waits up to patience for another save to finish,
// then is ESaveBusyError "<name> is being saved by another program".
class TRulesSaveLock {
 public:
  // When source is a symbolic link, the file it points to is the one replaced, through a scratch file of
  // temp's name beside it. A file that is itself named like the scratch file, in any case, is saved
  // through the scratch name with "~" added, so that the scratch file is never the file being saved.
  TRulesSaveLock(const std::filesystem::path& source, const std::filesystem::path& temp,
                 std::chrono::milliseconds patience = kSavePatience);

  const std::filesystem::path& Source() const { return source_; }
  const std::filesystem::path& Target() const { return target_; }
  const std::filesystem::path& Scratch() const { return scratch_; }

 private:
  std::filesystem::path source_;
  std::filesystem::path target_;
  TFolderLock lock_;
  std::filesystem::path scratch_;
};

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
