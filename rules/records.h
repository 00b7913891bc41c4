// The unit records: the values as edited and as last read, one record per catalog row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/catalog.h"

namespace klvr {

// The four editable values of one unit. Texts are 8-bit bytes, kept exactly as read.
struct TUnit {
  std::string Key;  // empty until the unit's section has been read: the unit is not loaded
  std::string Cost;
  std::string BuildTime;
  std::int32_t Speed = 0;
  std::string Health;

  bool operator==(const TUnit&) const = default;
};

using TUnits = std::vector<TUnit>;

// Both record arrays; element i of each belongs to catalog row i.
struct TUnitRecords {
  TUnits CurrentUnits;  // as edited; what the writer puts into a file
  TUnits LoadedUnits;   // as last read from any rules file; what "Default" brings back
};

// The value fields a rules-file line can set.
enum class TField { Cost, BuildTime, Speed, Health };

// Sizes both arrays to the catalog, every record empty and every speed 0.
void SizeRecords(TUnitRecords& records, const TUnitCatalog& catalog);

bool IsLoaded(const TUnit& unit);

// The index in the page's range whose current record is loaded under the caption, or nothing.
std::optional<int> FindUnit(const TUnitRecords& records, char houseLetter, std::string_view caption);

// Sets the four values of current record i; the loaded record is untouched.
void StoreUnit(TUnitRecords& records, int index, std::string cost, std::string buildTime, std::int32_t speed,
               std::string health);

// Current record i becomes a copy of loaded record i.
void RestoreUnit(TUnitRecords& records, int index);

// The unit's section was found: both records take the catalog row's key.
void RecordSectionFound(TUnitRecords& records, const TUnitCatalog& catalog, int index);

// Sets one text field (Cost, BuildTime or Health) of current record i and then of loaded record i.
void RecordValue(TUnitRecords& records, int index, TField field, std::string_view text);
// Sets the speed of current record i and then of loaded record i.
void RecordValue(TUnitRecords& records, int index, std::int32_t speed);

// The text field of a record that a Cost, BuildTime or Health line names.
const std::string& TextField(const TUnit& unit, TField field);

}  // namespace klvr
