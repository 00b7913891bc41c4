// The balance patch as its reader takes it: the changes of units' fields its lines make, and the lines it
// refuses. Its lines are spelt in rules/patch_line.h.
#pragma once

#include <string>
#include <vector>

#include "rules/value_change.h"

namespace klvr {

struct TPatchChange {
  int Line = 0;  // counted from 1
  TValueChange New;
  std::string Old;
};

// A line of a patch that is not taken, and why.
struct TRefusal {
  int Line = 0;
  std::string Reason;
  // Refused only because the old value is not the one the target holds: a user who wants the new value
  // anyway may take the change all the same.
  bool StaleOldValue = false;
};

struct TPatch {
  std::vector<TPatchChange> Changes;
  std::vector<TRefusal> Refusals;  // in line order
};

}  // namespace klvr
