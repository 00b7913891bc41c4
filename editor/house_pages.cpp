/*
 * Answers lookups from two tables compiled in from included rows: house pages, matched by a key's
 * first letter, and unit icons, matched by the whole key.
 */
#include "editor/house_pages.h"

#include "editor/field_text.h"

#include <algorithm>

namespace klvr {
namespace {

struct TUnitIconRow {
  std::string_view Key;
  std::string_view Icon;
};

constexpr auto kUnitIcons = std::to_array<TUnitIconRow>({
#include "unit_icons_table.inc"
});

}  // namespace

const std::array<THousePageRow, kHousePageCount>& HousePages() {
  // Built once, on the first call: rows holding vectors cannot be constexpr as the icon rows are.
  static const std::array<THousePageRow, kHousePageCount> pages = std::to_array<THousePageRow>({
#include "house_pages_table.inc"
  });
  return pages;
}

std::string ControlName(char letter, std::string_view role) { return letter + std::string(role); }

std::optional<std::string_view> UnitIconName(std::string_view key) {
  const auto found = std::find_if(kUnitIcons.begin(), kUnitIcons.end(),
                                  [key](const TUnitIconRow& row) { return row.Key == key; });
  if (found == kUnitIcons.end()) return std::nullopt;
  return found->Icon;
}

std::u16string HouseAndUnitName(std::string_view key) {
  for (const THousePageRow& page : HousePages()) {
    // The empty check must come before key[0]; an empty key, or one with no page's letter, falls
    // through and comes back whole.
    if (!key.empty() && page.Letter == key[0]) return FieldText(page.Caption) + u" " + FieldText(key.substr(1));
  }
  return FieldText(key);
}

}  // namespace klvr
