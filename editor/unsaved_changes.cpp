#include "editor/unsaved_changes.h"

namespace klvr {
namespace {

constexpr TField kFields[] = {TField::Cost, TField::BuildTime, TField::Speed, TField::Health};

bool SameValue(const TUnit& a, const TUnit& b, TField field) {
  return field == TField::Speed ? a.Speed == b.Speed : TextField(a, field) == TextField(b, field);
}

bool SameField(const TUnit& a, const TUnit& b, TField field) {
  return a.Held.Has(field) == b.Held.Has(field) && SameValue(a, b, field);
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
  for (const TField field : kFields) {
    if (!current.Held.Has(field)) continue;
    if (!saved.Held.Has(field) || !SameValue(current, saved, field)) return true;
  }
  return false;
}

void TakeReadValues(TUnit& saved, const TUnitRecords& before, const TUnitRecords& after, int index) {
  const TUnit& current = after.CurrentUnits.at(index);
  saved.Key = current.Key;
  for (const TField field : kFields) {
    const bool read = !SameField(before.CurrentUnits.at(index), current, field) ||
                      !SameField(before.LoadedUnits.at(index), after.LoadedUnits.at(index), field);
    if (read) CopyField(saved, current, field);
  }
}

}  // namespace klvr
