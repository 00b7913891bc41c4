// Finds the catalog row whose header is exactly a given next-section line. Header-like lines are
// frequent in a rules file, so the lookup is a small open-addressed table with a cheap hash.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "rules/catalog.h"
#include "rules/section_starts.h"

namespace klvr {

class THeaderIndex {
 public:
  explicit THeaderIndex(const TUnitCatalog& catalog);
  std::optional<int> Find(std::string_view line) const;
  // The first bytes of the catalog's headers, to pass over other section lines by.
  const TSectionStarts& Starts() const { return starts_; }

 private:
  struct TSlot {
    std::string_view Header;
    int Row = -1;
  };
  static constexpr std::size_t kSlots = 512;  // a power of two, well above the catalog's size

  static std::size_t SlotOf(std::string_view line);

  std::array<TSlot, kSlots> slots_{};
  TSectionStarts starts_;
};

}  // namespace klvr
