#include "table_columns.h"

#include <cstddef>

namespace klvr::fuzz {

int ColumnCount(bool comparing) { return kNameCount + static_cast<int>(kFieldCount) * (comparing ? 2 : 1); }

TColumnModel ColumnAt(int column, bool comparing) {
  if (column < kNameCount) return {column, std::nullopt, false};
  if (column >= ColumnCount(comparing)) return {};
  const int step = comparing ? 2 : 1;
  return {std::nullopt, kFieldKeys[static_cast<std::size_t>((column - kNameCount) / step)].Field,
          (column - kNameCount) % step == 1};
}

bool HasModelColumns(const TUnitsTable& table, bool comparing) {
  return static_cast<int>(table.Columns().size()) == ColumnCount(comparing);
}

}  // namespace klvr::fuzz
