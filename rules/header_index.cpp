#include "rules/header_index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace klvr {

// A cheap hash of the length and the first and last eight bytes: the catalog's headers differ there.
std::size_t THeaderIndex::SlotOf(std::string_view line) {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  const std::size_t n = std::min<std::size_t>(line.size(), 8);
  std::memcpy(&first, line.data(), n);
  std::memcpy(&last, line.data() + line.size() - n, n);
  std::uint64_t hash = (first * 0x9E3779B97F4A7C15ull) ^ (last * 0xC2B2AE3D27D4EB4Full) ^ line.size();
  hash ^= hash >> 29;
  return static_cast<std::size_t>(hash ^ (hash >> 32)) & (kSlots - 1);
}

THeaderIndex::THeaderIndex(const TUnitCatalog& catalog) {
  for (int row = 0; row < static_cast<int>(catalog.size()); ++row) {
    const std::string_view header = catalog[row].Header;
    starts_.Add(header);
    std::size_t slot = SlotOf(header);
    while (slots_[slot].Row >= 0 && slots_[slot].Header != header) slot = (slot + 1) & (kSlots - 1);
    if (slots_[slot].Row < 0) slots_[slot] = {header, row};  // a repeated header keeps its first row
  }
}

std::optional<int> THeaderIndex::Find(std::string_view line) const {
  for (std::size_t slot = SlotOf(line); slots_[slot].Row >= 0; slot = (slot + 1) & (kSlots - 1)) {
    if (slots_[slot].Header == line) return slots_[slot].Row;
  }
  return std::nullopt;
}

}  // namespace klvr
