// The values a user gives for a unit's fields, on a command line or in a patch: the unit and the field
// named, each value checked as a rules file can hold it, and the lines a save needs to store it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rules/catalog.h"
#include "rules/records.h"
#include "rules/value_change.h"

namespace klvr {

// The catalog index of a unit key such as "HBuzzsaw"; an ERefusal for any other text.
int CatalogIndexOf(const TUnitCatalog& catalog, std::string_view key);

// The field a key name ("Cost", "BuildTime", "Speed", "Health") names; an ERefusal for any other.
TField FieldNamed(std::string_view name);

// A speed as the reader takes it, but only a whole number and nothing after it; an ERefusal otherwise.
std::int32_t ParseWholeNumber(std::string_view text);

// A new value for a field of unit index, refused with an ERefusal when no value line could hold it.
TValueChange ParseValue(int index, TField field, std::string_view value);

// The value text a field holds, as a patch and a message show it (the speed in decimal).
std::string ValueText(const TUnit& unit, TField field);

// Refuses a field that a unit of file holds no value for: it has no line there, and a save changes lines
// but adds none. The unit must be loaded, or it is refused too. command names who adds no line.
void RequireLine(const TUnit& unit, const TUnitIni& row, TField field, std::string_view file,
                 std::string_view command);

}  // namespace klvr
