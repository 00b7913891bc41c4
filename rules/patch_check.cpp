/*
 * Divides a parsed patch's changes into those the target file can take and those it cannot. A
 * mismatched old value is pushed as a refusal directly, other failures arrive as a caught
 * ERefusal, and both join the refusals that parsing left in the patch.
 */
#include "rules/patch_check.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "rules/fields.h"
#include "rules/patch_line.h"
#include "rules/refusal.h"
#include "rules/same_value.h"
#include "rules/unit_values.h"

namespace klvr {
namespace {


// An old speed must be a whole number, as a new one must.
bool HoldsTheOldValue(const TPatchChange& change, const TUnit& unit) {
  const TField field = change.New.Field;
  // The result is dropped: the call is made for its refusal, which CheckAgainst catches.
  if (field == TField::Speed) ParseWholeNumber(change.Old);
  return SameValue(ComparedText(field, change.Old), Compared(unit, field));
}

std::string StaleOldValue(const TPatchChange& change, const TUnit& unit, const std::string& file) {
  const TField field = change.New.Field;
  return Concerning(file, unit.Key + " " + std::string(KeyName(field)) + " is " + Quoted(ValueText(unit, field)) +
                              ", not " + Quoted(change.Old) + " as the patch expects");
}

}  // namespace

void CheckAgainst(TPatch& patch, const TUnitCatalog& catalog, const TPatchTarget& target, bool force) {
  std::vector<TPatchChange> taken;
  for (TPatchChange& change : patch.Changes) {
    const int unit = change.New.Unit;
    try {
      RequireLine(target.Lines[unit], catalog[unit], change.New.Field, target.Name, "apply");
      // force skips the old value altogether, its whole number check included, but not the line
      // check above.
      if (!force && !HoldsTheOldValue(change, target.Values[unit])) {
        patch.Refusals.push_back({change.Line, StaleOldValue(change, target.Values[unit], target.Name), true});
        continue;
      }
      taken.push_back(std::move(change));
    } catch (const ERefusal& refusal) {
      patch.Refusals.push_back({change.Line, refusal.what()});
    }
  }
  patch.Changes = std::move(taken);
  // Refusals from parsing stand first, so 2 and 9 followed by a new one at 5 become 2, 5, 9.
  std::stable_sort(patch.Refusals.begin(), patch.Refusals.end(),
                   [](const TRefusal& a, const TRefusal& b) { return a.Line < b.Line; });
}

}  // namespace klvr
