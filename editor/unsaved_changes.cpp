#include "editor/unsaved_changes.h"

namespace klvr {

bool UnitChanged(const TUnit& current, const TUnit& saved) {
  if (!IsLoaded(current)) return false;
  for (const TFieldKey& key : kFieldKeys) {
    const TField field = key.Field;
    if (!current.Held.Has(field)) continue;
    if (!saved.Held.Has(field) || !SameValue(Compared(current, field), Compared(saved, field))) return true;
  }
  return false;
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
    for (TUnit* into : {&records.CurrentUnits.at(index), &records.LoadedUnits.at(index), &saved}) into->Set(value);
  }
}

}  // namespace klvr
