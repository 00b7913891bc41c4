// The value fields of a unit and the key names their lines start with: the one list that the reader, the
// writer, the patches and klvr-rules all go through.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace klvr {

enum class TField { Cost, BuildTime, Speed, Health };

struct TFieldKey {
  TField Field;
  std::string_view Name;  // as a value line spells it
};

// Every field, in the order of the enumeration, which is also the order of a dump's columns.
inline constexpr TFieldKey kFieldKeys[] = {
    {TField::Cost, "Cost"},
    {TField::BuildTime, "BuildTime"},
    {TField::Speed, "Speed"},
    {TField::Health, "Health"},
};
inline constexpr std::size_t kFieldCount = std::size(kFieldKeys);

static_assert([] {
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (static_cast<std::size_t>(kFieldKeys[i].Field) != i) return false;
  }
  return true;
}(), "kFieldKeys lists the fields in the order of TField");

// Where a unit's field stands in a table that holds every field of every unit, unit by unit.
constexpr std::size_t FieldSlot(int unit, TField field) {
  return static_cast<std::size_t>(unit) * kFieldCount + static_cast<std::size_t>(field);
}

// The key name of a field's lines: "Cost", "BuildTime", "Speed" or "Health".
constexpr std::string_view KeyName(TField field) { return kFieldKeys[static_cast<std::size_t>(field)].Name; }

}  // namespace klvr
