/*
 * Turns the unit keys, field names and values that a user types into catalog indexes, TField
 * values and TValueChange records. Each function throws an ERefusal at the first text it cannot
 * take, so a change that comes back has passed its checks. RequireLine is the separate check
 * against the loaded unit, since ParseValue sees only the value and the index it is given.
 */
#include "rules/unit_values.h"

#include <optional>
#include <string>

#include "rules/errors.h"
#include "rules/fields.h"
#include "rules/patch_line.h"
#include "rules/refusal.h"
#include "rules/speed.h"
#include "rules/value_check.h"

namespace klvr {

int CatalogIndexOf(const TUnitCatalog& catalog, std::string_view key) {
  for (int i = 0; i < static_cast<int>(catalog.size()); ++i) {
    if (catalog[i].Key == key) return i;
  }
  throw ERefusal("unknown unit key " + Quoted(key));
}

namespace {

// "Cost, BuildTime, Speed or Health".
std::string EveryKeyName() {
  std::string names;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    // The last name gets " or " and those between get ", ": with four fields, i = 1 and 2 take the
    // comma and i = 3 the "or".
    if (i > 0) names += i + 1 < kFieldCount ? ", " : " or ";
    names += kFieldKeys[i].Name;
  }
  return names;
}

}  // namespace

TField FieldNamed(std::string_view name) {
  for (const TFieldKey& field : kFieldKeys) {
    if (name == field.Name) return field.Field;
  }
  throw ERefusal("unknown field " + Quoted(name) + " (" + EveryKeyName() + ")");
}

std::int32_t ParseWholeNumber(std::string_view text) {
  // TryParseSpeed stops at a ".", blank or tab, so "12.5" would pass as 12; such texts are turned
  // away before it sees them.
  const std::optional<std::int32_t> number =
      text.find_first_of(". \t") == std::string_view::npos ? TryParseSpeed(text) : std::nullopt;
  if (!number) throw ERefusal("Speed must be a whole number, not " + Quoted(text));
  return *number;
}

TValueChange ParseValue(int index, TField field, std::string_view value) {
  if (field == TField::Speed) return {index, field, {}, ParseWholeNumber(value)};
  try {
    CheckValueText(value, KeyName(field));
  } catch (const EValueTextError& error) {
    // The reason is kept and only the type changes, so callers get an ERefusal for a bad text as
    // for a bad speed.
    throw ERefusal(error.what());
  }
  return {index, field, std::string(value)};
}

std::string ValueText(const TUnit& unit, TField field) {
  return field == TField::Speed ? std::to_string(unit.Speed) : unit.Text(field);
}

void RequireLine(const TUnit& unit, const TUnitIni& row, TField field, std::string_view file,
                 std::string_view command) {
  // This comes before the line check so that a unit without a section is refused for that, not for
  // a missing line.
  if (!IsLoaded(unit)) throw ERefusal(Concerning(file, "no section " + row.Header + " for " + row.Key));
  if (HasLine(unit, field)) return;
  throw ERefusal(Concerning(file, "no " + std::string(KeyName(field)) + " line for " + row.Key + " in its section " +
                                      row.Header + "; " + std::string(command) + " changes lines but adds none"));
}

}  // namespace klvr
