// The table's columns as the model knows them, from the core's table of column descriptors: the three
// names (house, category, unit), then each field's value and, while comparing, the value last read.
#pragma once

#include <optional>

#include "editor/units_table.h"
#include "rules/fields.h"

namespace klvr::fuzz {

// What a column shows: one of the three names, or a field's value, the compared one or the record's.
struct TColumnModel {
  std::optional<int> Name;  // 0 the house, 1 the category, 2 the unit
  std::optional<TField> Field;
  bool Compared = false;
  bool operator==(const TColumnModel&) const = default;
};

inline constexpr int kNameCount = 3;  // the house, the category, the unit

int ColumnCount(bool comparing);
TColumnModel ColumnAt(int column, bool comparing);

// Whether the core's table has the columns the model has.
bool HasModelColumns(const TUnitsTable& table, bool comparing);

}  // namespace klvr::fuzz
