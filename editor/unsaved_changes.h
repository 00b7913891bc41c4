// What counts as unsaved: a unit whose record differs from what this run last read from or wrote to a
// file for it, compared as a save compares them (speeds as whole numbers, texts byte for byte).
#pragma once

#include "rules/records.h"

namespace klvr {

// True when a save would write a value of current that saved does not hold: a field current holds with
// another value, or one that saved holds none for. A unit not loaded has nothing to save.
bool UnitChanged(const TUnit& current, const TUnit& saved);

// After a read, whole or broken off: every field the read gave a unit (those whose current or loaded
// value it changed) is saved as it now stands; the others keep what saved held.
void TakeReadValues(TUnit& saved, const TUnitRecords& before, const TUnitRecords& after, int index);

}  // namespace klvr
