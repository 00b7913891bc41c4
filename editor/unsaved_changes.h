// What counts as unsaved: a unit whose record differs from what this run last read from or wrote to a
// file for it, compared as a save compares them (speeds as whole numbers, texts byte for byte).
#pragma once

#include <string>
#include <vector>

#include "rules/records.h"

namespace klvr {

// True when a save would write a value of current that saved does not hold: a field current holds with
// another value, or one that saved holds none for. A unit not loaded has nothing to save.
bool UnitChanged(const TUnit& current, const TUnit& saved);
// The same for one field: the bar marks a unit, the table of all units a field.
bool FieldChanged(const TUnit& current, const TUnit& saved, TField field);

// A field that a save would change in its target file, though nobody changed it in this run: the field is
// not marked (it holds what this run last read or saved), nor changed since it was read.
struct TUnmarkedChange {
  int Unit;
  TField Field;
  std::string Old;  // in the target, as a message shows it
  std::string New;  // in the records
  bool operator==(const TUnmarkedChange&) const = default;
};

// Each field of the current records that a save into target (as read) would change, and that neither
// differs from saved (a mark) nor from loaded (the values last read), in catalog and field order.
std::vector<TUnmarkedChange> UnmarkedChanges(const TUnitRecords& records, const TUnits& saved, const TUnits& target);

// A marked value that a save cannot write into its target: the target has no line for it.
struct TLinelessValue {
  int Unit;
  TField Field;
  std::string Value;  // in the records, as a message shows it
  bool operator==(const TLinelessValue&) const = default;
};

// Each field of current that differs from saved (a mark) and that the target file has no line for, as
// lines (the target's records as read) tells them, in catalog and field order: a save changes lines and
// adds none, so those stay unsaved.
std::vector<TLinelessValue> LinelessValues(const TUnits& current, const TUnits& saved, const TUnits& lines);

// A read into empty records, whole or broken off, holds exactly what the file gave: the unit's section
// (its key) and each field it held. Those go into the records, as a read straight into them would have
// set them, and count as saved; the other fields keep what they held.
void TakeRead(TUnitRecords& records, TUnit& saved, const TUnitCatalog& catalog, const TUnitRecords& read, int index);

}  // namespace klvr
