// The checks of a patch's changes against the records of the rules file they are meant for.
#pragma once

#include <string>

#include "rules/catalog.h"
#include "rules/patch.h"
#include "rules/records.h"

namespace klvr {

// What a patch is checked against. Values are the file's units as they stand; Lines say which units have
// a section in the file and which of their fields a line there (a unit loaded, a field held), as a save
// changes lines and adds none. Units read from the file into empty records serve as both.
struct TPatchTarget {
  const TUnits& Values;
  const TUnits& Lines;
  std::string Name;  // as the messages name the file
};

// Moves to the refusals, in line order, every change that the target cannot take: a unit or a field
// without a line there, or, unless force, an old value other than the one it holds (a refusal marked
// StaleOldValue, whose reason leaves it to the caller to say how to take the change all the same).
void CheckAgainst(TPatch& patch, const TUnitCatalog& catalog, const TPatchTarget& target, bool force);

}  // namespace klvr
