// The catalog rows, from rules/catalog.json. Headers are matched byte for byte against rules-file lines,
// so the leading spaces of some rows and the comment of the GUNIABTank row are part of the data.
#include "rules/catalog.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace klvr {
namespace {

struct TCatalogRow {
  std::string_view Header;
  std::string_view Key;
};

constexpr auto kRows = std::to_array<TCatalogRow>({
#include "catalog_rows.inc"
});
static_assert(kRows.size() == kCatalogSize);

// A page's range holds the rows whose key starts with its house letter, which stand together.
constexpr std::optional<TPageRange> RangeOfLetter(char houseLetter) {
  std::optional<TPageRange> range;
  for (int i = 0; i < static_cast<int>(kRows.size()); ++i) {
    if (kRows[i].Key.front() != houseLetter) continue;
    if (range && range->Last != i - 1) return std::nullopt;
    if (!range) range = TPageRange{i, i};
    range->Last = i;
  }
  return range;
}

constexpr bool EveryPageStandsTogether() {
  return std::all_of(std::begin(kHouseLetters), std::end(kHouseLetters),
                     [](char letter) { return RangeOfLetter(letter).has_value(); });
}
static_assert(EveryPageStandsTogether(), "the rows of each house letter stand together in the catalog");

}  // namespace

void BuildCatalog(TUnitCatalog& catalog) {
  catalog.clear();
  catalog.reserve(kRows.size());
  for (const TCatalogRow& row : kRows) {
    catalog.push_back({std::string(row.Header), std::string(row.Key)});
  }
}

std::optional<TPageRange> PageRange(char houseLetter) { return RangeOfLetter(houseLetter); }

}  // namespace klvr
