// Finds the catalog row whose header is exactly a given next-section line. Header-like lines are
// frequent in a rules file, so the lookup is a small open-addressed table with a cheap hash.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "rules/catalog.h"
#include "rules/section_starts.h"

namespace klvr {

class THeaderIndex {
 public:
  explicit THeaderIndex(const TUnitCatalog& catalog);
  // Runs for every line that may start a catalog section, so it stands here to be inlined.
  std::optional<int> Find(std::string_view line) const {
    for (std::size_t slot = SlotOf(line); slots_[slot].Row >= 0; slot = (slot + 1) & (kSlots - 1)) {
      const std::string_view header = slots_[slot].Header;
      if (header.size() == line.size() && std::memcmp(header.data(), line.data(), line.size()) == 0) {
        return slots_[slot].Row;
      }
    }
    return std::nullopt;
  }
  // The first bytes of the catalog's headers, to pass over other section lines by.
  const TSectionStarts& Starts() const { return starts_; }
  // No longer line is a catalog header; never less than the two bytes that tell a next-section line.
  std::size_t LongestHeader() const { return longest_; }

 private:
  struct TSlot {
    std::string_view Header;
    int Row = -1;
  };
  static constexpr std::size_t kSlots = 512;  // a power of two, well above the catalog's size

  // A cheap hash of the length and the first and last eight bytes: the catalog's headers differ there.
  static std::size_t SlotOf(std::string_view line) {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    if (line.size() >= 8) {  // as most headers are: two loads of a constant size
      std::memcpy(&first, line.data(), 8);
      std::memcpy(&last, line.data() + line.size() - 8, 8);
    } else if (!line.empty()) {
      std::memcpy(&first, line.data(), line.size());
      last = first;
    }
    std::uint64_t hash = (first * 0x9E3779B97F4A7C15ull) ^ (last * 0xC2B2AE3D27D4EB4Full) ^ line.size();
    hash ^= hash >> 29;
    return static_cast<std::size_t>(hash ^ (hash >> 32)) & (kSlots - 1);
  }

  std::array<TSlot, kSlots> slots_{};
  TSectionStarts starts_;
  std::size_t longest_ = 2;
};

// The index of the catalog's headers, built once for a catalog in each thread and kept while a holder
// has it: every read and save looks its headers up, and a new index costs more than reading the small
// files of the tests and fuzz targets.
std::shared_ptr<const THeaderIndex> HeaderIndexOf(const TUnitCatalog& catalog);

}  // namespace klvr
