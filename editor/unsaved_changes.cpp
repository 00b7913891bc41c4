#include "editor/unsaved_changes.h"

namespace klvr {
namespace {

bool SameValue(const TUnit& a, const TUnit& b, TField field) {
  return field == TField::Speed ? a.Speed == b.Speed : TextField(a, field) == TextField(b, field);
}

void CopyField(TUnit& to, const TUnit& from, TField field) {
  switch (field) {
    case TField::Cost: to.Cost = from.Cost; break;
    case TField::BuildTime: to.BuildTime = from.BuildTime; break;
    case TField::Speed: to.Speed = from.Speed; break;
    case TField::Health: to.Health = from.Health; break;
  }
  if (from.Held.Has(field)) to.Held.Add(field);
}

}  // namespace

bool UnitChanged(const TUnit& current, const TUnit& saved) {
  if (!IsLoaded(current)) return false;
  for (const TFieldKey& key : kFieldKeys) {
    const TField field = key.Field;
    if (!current.Held.Has(field)) continue;
    if (!saved.Held.Has(field) || !SameValue(current, saved, field)) return true;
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
    if (field == TField::Speed) {
      RecordValue(records, index, unit.Speed);
    } else {
      RecordValue(records, index, field, TextField(unit, field));
    }
    CopyField(saved, unit, field);
  }
}

}  // namespace klvr
