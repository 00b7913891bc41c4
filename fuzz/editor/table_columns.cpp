#include "table_columns.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "editor/units_columns.h"

namespace klvr::fuzz {

namespace {

// The descriptors of the columns shown, in their order.
std::vector<const TColumnDescriptor*> Shown(bool comparing) {
  std::vector<const TColumnDescriptor*> columns;
  for (const TColumnDescriptor& column : kUnitsColumns) {
    if (comparing || column.Kind != TColumnKind::ComparedValue) columns.push_back(&column);
  }
  return columns;
}

}  // namespace

int ColumnCount(bool comparing) { return static_cast<int>(Shown(comparing).size()); }

// A name by its place among the names, which the model's names are kept in.
TColumnModel ColumnAt(int column, bool comparing) {
  const std::vector<const TColumnDescriptor*> columns = Shown(comparing);
  if (column < 0 || column >= static_cast<int>(columns.size())) return {};
  const TColumnDescriptor& shown = *columns[static_cast<std::size_t>(column)];
  if (shown.Kind != TColumnKind::Name) return {std::nullopt, shown.Field, shown.Kind == TColumnKind::ComparedValue};
  constexpr TColumnId kNames[] = {TColumnId::House, TColumnId::Category, TColumnId::Unit};
  return {static_cast<int>(std::find(std::begin(kNames), std::end(kNames), shown.Id) - std::begin(kNames)),
          std::nullopt, false};
}

bool HasModelColumns(const TUnitsTable& table, bool comparing) {
  return static_cast<int>(table.Columns().size()) == ColumnCount(comparing);
}

}  // namespace klvr::fuzz
