/*
 * Compares unit records field by field, pairing them by catalog index, to find changes against the
 * saved values, values a target would have replaced unnoticed, and changed values without a line.
 * TakeRead works the other way, bringing a read unit's values into the records these comparisons
 * use.
 */
#include "editor/unsaved_changes.h"

#include "rules/unit_values.h"

namespace klvr {
namespace {

// The field holds a value that another record holds for it too, as a save compares them.
bool HoldsTheSame(const TUnit& unit, const TUnit& other, TField field) {
  return unit.Held.Has(field) && other.Held.Has(field) && SameValue(Compared(unit, field), Compared(other, field));
}

}  // namespace

bool UnitChanged(const TUnit& current, const TUnit& saved) {
  for (const TFieldKey& key : kFieldKeys) {
    if (FieldChanged(current, saved, key.Field)) return true;
  }
  return false;
}

bool FieldChanged(const TUnit& current, const TUnit& saved, TField field) {
  // A field the current record does not hold is no change, even where the saved record holds a
  // value.
  if (!IsLoaded(current) || !current.Held.Has(field)) return false;
  return !saved.Held.Has(field) || !SameValue(Compared(current, field), Compared(saved, field));
}

std::vector<TUnmarkedChange> UnmarkedChanges(const TUnitRecords& records, const TUnits& saved, const TUnits& target) {
  std::vector<TUnmarkedChange> changes;
  for (int i = 0; i < static_cast<int>(records.CurrentUnits.size()); ++i) {
    const TUnit& unit = records.CurrentUnits[i];
    if (!IsLoaded(unit) || !IsLoaded(target.at(i))) continue;
    for (const TFieldKey& key : kFieldKeys) {
      const TField field = key.Field;
      // HoldsTheSame is also false when either side lacks the value, so both are checked first.
      const bool written = unit.Held.Has(field) && target[i].Held.Has(field) && !HoldsTheSame(unit, target[i], field);
      // With 5 in the current, saved and loaded records and 7 in the target, FieldChanged reports
      // nothing, yet 7 would become 5: listed as 7, then 5.
      if (written && HoldsTheSame(unit, saved.at(i), field) && HoldsTheSame(unit, records.LoadedUnits.at(i), field)) {
        changes.push_back({i, field, ValueText(target[i], field), ValueText(unit, field)});
      }
    }
  }
  return changes;
}

std::vector<TLinelessValue> LinelessValues(const TUnits& current, const TUnits& saved, const TUnits& lines) {
  std::vector<TLinelessValue> values;
  for (int i = 0; i < static_cast<int>(current.size()); ++i) {
    for (const TFieldKey& key : kFieldKeys) {
      if (FieldChanged(current[i], saved.at(i), key.Field) && !HasLine(lines.at(i), key.Field)) {
        values.push_back({i, key.Field, ValueText(current[i], key.Field)});
      }
    }
  }
  return values;
}

void TakeRead(TUnitRecords& records, TUnit& saved, const TUnitCatalog& catalog, const TUnitRecords& read, int index) {
  const TUnit& unit = read.CurrentUnits.at(index);
  if (!IsLoaded(unit)) return;
  RecordSectionFound(records, catalog, index);
  saved.Key = unit.Key;
  for (const TFieldKey& key : kFieldKeys) {
    const TField field = key.Field;
    if (!unit.Held.Has(field)) continue;
    const TValueChange value = ValueOf(unit, index, field);
    // All three records take the value, so the field then compares as unchanged; an edit it held
    // is replaced.
    for (TUnit* into : {&records.CurrentUnits.at(index), &records.LoadedUnits.at(index), &saved}) into->Set(value);
  }
}

}  // namespace klvr
