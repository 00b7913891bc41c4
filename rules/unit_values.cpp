#include "rules/unit_values.h"

#include <optional>

#include "rules/errors.h"
#include "rules/line_kinds.h"
#include "rules/refusal.h"

namespace klvr {

int CatalogIndexOf(const TUnitCatalog& catalog, std::string_view key) {
  for (int i = 0; i < static_cast<int>(catalog.size()); ++i) {
    if (catalog[i].Key == key) return i;
  }
  throw ERefusal("unknown unit key '" + std::string(key) + "'");
}

TField FieldNamed(std::string_view name) {
  for (const TField field : {TField::Cost, TField::BuildTime, TField::Speed, TField::Health}) {
    if (name == KeyName(field)) return field;
  }
  throw ERefusal("unknown field '" + std::string(name) + "' (Cost, BuildTime, Speed or Health)");
}

std::int32_t ParseWholeNumber(std::string_view text) {
  const std::optional<std::int32_t> number =
      text.find_first_of(". \t") == std::string_view::npos ? TryParseSpeed(text) : std::nullopt;
  if (!number) throw ERefusal("Speed must be a whole number, not '" + std::string(text) + "'");
  return *number;
}

TValueChange ParseValue(int index, TField field, std::string_view value) {
  if (field == TField::Speed) return {index, field, {}, ParseWholeNumber(value)};
  try {
    CheckValueText(value, KeyName(field));
  } catch (const EValueTextError& error) {
    throw ERefusal(error.what());
  }
  return {index, field, std::string(value)};
}

std::string ValueText(const TUnit& unit, TField field) {
  return field == TField::Speed ? std::to_string(unit.Speed) : TextField(unit, field);
}

void RequireLine(const TUnit& unit, const TUnitIni& row, TField field, std::string_view file,
                 std::string_view command) {
  if (!IsLoaded(unit)) throw ERefusal(Concerning(file, "no section " + row.Header + " for " + row.Key));
  if (unit.Held.Has(field)) return;
  throw ERefusal(Concerning(file, "no " + std::string(KeyName(field)) + " line for " + row.Key + " in its section " +
                                      row.Header + "; " + std::string(command) + " changes lines but adds none"));
}

void StoreChange(TUnitRecords& records, const TValueChange& change) {
  if (change.Field == TField::Speed) {
    StoreUnit(records, change.Unit, std::nullopt, std::nullopt, change.Speed, std::nullopt);
    return;
  }
  std::optional<std::string> texts[3];
  texts[change.Field == TField::Cost ? 0 : change.Field == TField::BuildTime ? 1 : 2] = change.Text;
  StoreUnit(records, change.Unit, std::move(texts[0]), std::move(texts[1]), std::nullopt, std::move(texts[2]));
}

}  // namespace klvr
