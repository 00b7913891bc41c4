/*
 * Compares two sets of records unit by unit and field by field, gathering change lines and notes
 * into one text, and saves such a text through a scratch file. Both sets are indexed like the
 * catalog, so position i must mean the same unit in all three. Differences a change line cannot
 * express become notes, which the patch reader skips.
 */
#include "rules/patch_writer.h"

#include <optional>
#include <string>

#include "rules/fields.h"
#include "rules/file_io.h"
#include "rules/patch_line.h"
#include "rules/rules_save_lock.h"
#include "rules/unit_values.h"
#include "rules/value_check.h"

namespace klvr {
namespace {

// A change line, or a note where apply would refuse the new value (a NUL byte, which a read keeps).
std::string ChangeOrNote(const TUnit& oldUnit, std::string_view oldName, const TUnit& newUnit, std::string_view newName,
                         TField field) {
  const std::string_view name = KeyName(field);
  const std::string oldText = ValueText(oldUnit, field), newText = ValueText(newUnit, field);
  // Equal values give an empty string, which DiffUnit appends without effect.
  if (oldText == newText) return {};
  // The new value is checked as text before a change line is made of it. NoteLine escapes what it
  // is given, so a NUL in the value shows as "\x00" in the note.
  if (const std::optional<std::string> fault = ValueTextFault(newText, name)) {
    return NoteLine(oldUnit.Key + " " + std::string(name) + ": " + oldText + " in " + std::string(oldName) + "; " +
                    newText + " in " + std::string(newName) + ", which no change can carry: " + *fault);
  }
  return ChangeLine({oldUnit.Key, name, oldText, newText});
}

void DiffUnit(std::string& out, const TUnit& oldUnit, std::string_view oldName, const TUnit& newUnit,
              std::string_view newName) {
  for (const auto& [field, name] : kFieldKeys) {
    const bool oldHeld = oldUnit.Held.Has(field), newHeld = newUnit.Held.Has(field);
    if (!oldHeld && !newHeld) continue;
    if (oldHeld && newHeld) {
      out += ChangeOrNote(oldUnit, oldName, newUnit, newName, field);
      continue;
    }
    // Exactly one side holds the field here, so holder is the side with a value to show, and the
    // two names follow the same choice.
    const TUnit& holder = oldHeld ? oldUnit : newUnit;
    const std::string holderName(oldHeld ? oldName : newName), otherName(oldHeld ? newName : oldName);
    out += NoteLine(oldUnit.Key + " " + std::string(name) + ": no value in " + otherName + "; " +
                    ValueText(holder, field) + " in " + holderName);
  }
}

}  // namespace

std::string DiffUnits(const TUnitCatalog& catalog, const TUnits& oldUnits, std::string_view oldName,
                      const TUnits& newUnits, std::string_view newName) {
  std::string out;
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    // A unit loaded on neither side falls through both branches and leaves no trace in the text.
    const bool inOld = IsLoaded(oldUnits[i]), inNew = IsLoaded(newUnits[i]);
    if (inOld && inNew) {
      DiffUnit(out, oldUnits[i], oldName, newUnits[i], newName);
    } else if (inOld || inNew) {
      out += NoteLine(catalog[i].Key + ": only in " + std::string(inOld ? oldName : newName));
    }
  }
  return out;
}

void SavePatch(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::path scratch = path.filename();
  // The += joins without a separator, so "balance.txt" gives the scratch name "balance.txt.tmp".
  const TRulesSaveLock held(path, scratch += ".tmp");
  // Declared after the lock, so it is destroyed first: the lock is still held while the output is
  // closed or abandoned, on an exception too.
  TOutputFile out(held.Scratch());
  out.Write(text);
  std::error_code error;
  if (std::filesystem::exists(held.Target(), error)) {
    out.ReplaceTarget(held.Target());
  } else {
    out.CreateTarget(held.Target());
  }
}

}  // namespace klvr
