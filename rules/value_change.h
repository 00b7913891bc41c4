// A change of one field of one unit: what "Set", "Default", an applied patch and `klvr-rules set` make of
// the user's values, and the one form in which the current records change besides a read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/fields.h"

namespace klvr {

struct TValueChange {
  int Unit;                // catalog index
  TField Field;
  std::string Text;        // for Cost, BuildTime and Health
  std::int32_t Speed = 0;  // for Speed
  // The field is to hold no value, as one that no file gave: a save then keeps the file's own line.
  bool HoldsNone = false;
};

using TValueChanges = std::vector<TValueChange>;

}  // namespace klvr
