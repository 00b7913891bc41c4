#include "rules/header_index.h"

#include <algorithm>

namespace klvr {

THeaderIndex::THeaderIndex(const TUnitCatalog& catalog) {
  for (int row = 0; row < static_cast<int>(catalog.size()); ++row) {
    const std::string_view header = catalog[row].Header;
    starts_.Add(header);
    longest_ = std::max(longest_, header.size());
    std::size_t slot = SlotOf(header);
    while (slots_[slot].Row >= 0 && slots_[slot].Header != header) slot = (slot + 1) & (kSlots - 1);
    if (slots_[slot].Row < 0) slots_[slot] = {header, row};  // a repeated header keeps its first row
  }
}

}  // namespace klvr
