// The unit records: the values as edited and as last read, one record per catalog row.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/catalog.h"
#include "rules/fields.h"
#include "rules/same_value.h"
#include "rules/value_change.h"

namespace klvr {

// Which of a unit's fields hold a value.
class TFieldSet {
 public:
  TFieldSet() = default;
  TFieldSet(std::initializer_list<TField> fields) {
    for (const TField field : fields) Add(field);
  }
  static TFieldSet All() {
    TFieldSet all;
    for (const TFieldKey& field : kFieldKeys) all.Add(field.Field);
    return all;
  }

  bool Has(TField field) const { return (bits_ & Bit(field)) != 0; }
  void Add(TField field) { bits_ = static_cast<std::uint8_t>(bits_ | Bit(field)); }
  void Remove(TField field) { bits_ = static_cast<std::uint8_t>(bits_ & ~Bit(field)); }
  bool operator==(const TFieldSet&) const = default;

 private:
  static constexpr std::uint8_t Bit(TField field) { return static_cast<std::uint8_t>(1u << static_cast<int>(field)); }
  std::uint8_t bits_ = 0;
};

// The four editable values of one unit. Texts are 8-bit bytes, kept exactly as read.
struct TUnit {
  std::string Key;  // empty until the unit's section has been read: the unit is not loaded
  std::string Cost;
  std::string BuildTime;
  std::int32_t Speed = 0;
  std::string Health;
  // The fields that hold a value, read from a file or stored. A field that holds none is shown empty, and
  // a save leaves its lines as the file has them: nobody has seen a value there to keep.
  TFieldSet Held;

  // The text of Cost, BuildTime or Health.
  const std::string& Text(TField field) const;
  // A text field takes the text, Speed its whole number; the field then holds a value.
  void Set(TField field, std::string_view text);
  void SetSpeed(std::int32_t speed);
  // The field the change names takes its value, or holds none; the change's unit is not looked at.
  void Set(const TValueChange& change);

  bool operator==(const TUnit&) const = default;
};

// The change that gives a field of unit index what this record holds for it, a value or none.
TValueChange ValueOf(const TUnit& unit, int index, TField field);

inline TComparedValue Compared(const TUnit& unit, TField field) {
  if (field == TField::Speed) return {field, {}, unit.Speed};
  return {field, unit.Text(field), std::nullopt};
}

using TUnits = std::vector<TUnit>;

// Both record arrays; element i of each belongs to catalog row i.
struct TUnitRecords {
  TUnits CurrentUnits;  // as edited; what the writer puts into a file
  TUnits LoadedUnits;   // as last read from any rules file; what "Default" brings back
};

// Sizes both arrays to the catalog, every record empty and every speed 0.
void SizeRecords(TUnitRecords& records, const TUnitCatalog& catalog);

inline bool IsLoaded(const TUnit& unit) { return !unit.Key.empty(); }

// Whether a file has a line for the field of a unit, given the unit's record as read from that file (a
// loaded record for the file last read): its section was read and a line there held the field. A save
// changes lines and adds none, so a value has a place in the file only where this holds.
inline bool HasLine(const TUnit& read, TField field) { return IsLoaded(read) && read.Held.Has(field); }

// The index in the page's range whose current record is loaded under the caption, or nothing.
std::optional<int> FindUnit(const TUnitRecords& records, char houseLetter, std::string_view caption);

// Makes each change in the current record of its unit, in order; the loaded records are untouched. The
// one way the current records change besides a read.
void StoreUnit(TUnitRecords& records, const TValueChanges& changes);

// The changes that make current record i a copy of loaded record i.
TValueChanges RestoreChanges(const TUnitRecords& records, int index);
// Current record i becomes a copy of loaded record i.
void RestoreUnit(TUnitRecords& records, int index);

// The unit's section was found: both records take the catalog row's key.
void RecordSectionFound(TUnitRecords& records, const TUnitCatalog& catalog, int index);

// Sets one text field (Cost, BuildTime or Health) of current record i and then of loaded record i; both
// then hold a value for it.
void RecordValue(TUnitRecords& records, int index, TField field, std::string_view text);
// Sets the speed of current record i and then of loaded record i.
void RecordValue(TUnitRecords& records, int index, std::int32_t speed);

}  // namespace klvr
