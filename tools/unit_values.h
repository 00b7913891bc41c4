// The values that klvr-rules is given for a unit's fields, on its command line or in a patch: each checked
// as a rules file can hold it, then stored into the records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/catalog.h"
#include "rules/records.h"
#include "rules/rules_file.h"

namespace klvr {

// The catalog index of a unit key such as "HBuzzsaw"; a TUsageError for any other text.
int CatalogIndexOf(const TUnitCatalog& catalog, std::string_view key);

// The field a key name ("Cost", "BuildTime", "Speed", "Health") names; a TUsageError for any other.
TField FieldNamed(std::string_view name);

// A speed as the reader takes it, but only a whole number and nothing after it; a TUsageError otherwise.
std::int32_t ParseWholeNumber(std::string_view text);

// A new value for a field of unit index, refused with a TUsageError when no value line could hold it.
TValueChange ParseValue(int index, TField field, std::string_view value);

// The value text a field holds, as a patch and a message show it (the speed in decimal).
std::string ValueText(const TUnit& unit, TField field);

// Refuses a field that a unit of file holds no value for: it has no line there, and a save changes lines
// but adds none. The unit must be loaded, or it is refused too. command names who adds no line.
void RequireLine(const TUnit& unit, const TUnitIni& row, TField field, const std::string& file,
                 std::string_view command);


}  // namespace klvr
