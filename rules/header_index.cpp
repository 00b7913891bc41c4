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

std::shared_ptr<const THeaderIndex> HeaderIndexOf(const TUnitCatalog& catalog) {
  // The index points into the headers: it is built over a copy of its own, kept with it.
  struct TIndexed {
    explicit TIndexed(const TUnitCatalog& catalog) : Catalog(catalog), Index(Catalog) {}
    TUnitCatalog Catalog;
    THeaderIndex Index;
  };
  thread_local std::shared_ptr<const TIndexed> last;
  const auto sameHeaders = [&] {
    return std::equal(catalog.begin(), catalog.end(), last->Catalog.begin(), last->Catalog.end(),
                      [](const TUnitIni& a, const TUnitIni& b) { return a.Header == b.Header; });
  };
  if (!last || !sameHeaders()) last = std::make_shared<const TIndexed>(catalog);
  return {last, &last->Index};
}

}  // namespace klvr
