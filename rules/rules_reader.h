// Reading a rules file into the unit records.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "rules/catalog.h"
#include "rules/fields.h"
#include "rules/line_source.h"
#include "rules/records.h"
#include "rules/section_scan.h"
#include "rules/speed.h"

namespace klvr {

// Loads every catalog section the file holds into both record arrays. Fields the file does not hold keep
// what they had; on an error, what was recorded before it stays recorded.
void ReadRules(const std::filesystem::path& path, const TUnitCatalog& catalog, TUnitRecords& records,
               const TLineBuffering& buffering = {}, TFileService& files = PlatformFiles());

// What the reader does with the lines of the section scan: a header marks its unit loaded, a value line
// records its value. A text value waits as a view into the line source's buffer, and is copied into the
// records only before the buffer moves, when the scan ends and when it fails: a file that gives a unit's
// values again and again costs a copy for each buffer, not for each line. The writer records through it
// too when it reads and copies in one pass.
class TScanRecorder {
 public:
  TScanRecorder(TLineSource& source, const TUnitCatalog& catalog, TUnitRecords& records);
  ~TScanRecorder();
  TScanRecorder(const TScanRecorder&) = delete;
  TScanRecorder& operator=(const TScanRecorder&) = delete;

  // Runs scan, which hands its lines to See; the records then hold every value seen, also when scan
  // throws.
  template <class Scan>
  void Record(Scan&& scan) {
    try {
      scan();
    } catch (...) {
      Settle();
      throw;
    }
    Settle();
  }
  // Runs for every line the scan visits, so it stands here to be inlined.
  void See(const TScannedLine& line) {
    if (line.Role == TLineRole::Header) {
      // Nothing else gives a unit its key while the scan runs: once is enough.
      if (!found_[line.Section]) RecordSectionFound(records_, catalog_, line.Section);
      found_[line.Section] = true;
    } else if (line.Role == TLineRole::Value) {
      if (line.Value.Field == TField::Speed) {
        RecordValue(records_, line.Section, ParseSpeed(line.Value.Value));
        return;
      }
      std::string_view& text = PendingText(line.Section, line.Value.Field);
      if (text.data() == nullptr) pending_.push_back({line.Section, line.Value.Field});
      text = line.Value.Value;  // never null: even an empty value points into its line
    }
  }

 private:
  struct TPending {
    int Unit;
    TField Field;
  };

  void Settle();
  std::string_view& PendingText(int unit, TField field) { return texts_[FieldSlot(unit, field)]; }

  TLineSource& source_;
  const TUnitCatalog& catalog_;
  TUnitRecords& records_;
  std::vector<std::string_view> texts_;  // for each unit's text fields, what waits; data() null: nothing
  std::vector<TPending> pending_;        // the slots of texts_ that hold a view
  std::vector<bool> found_;              // for each unit, whether its section has been found
};

}  // namespace klvr
