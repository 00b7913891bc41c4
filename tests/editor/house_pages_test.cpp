#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "editor/house_pages.h"
#include "rules/catalog.h"

namespace klvr {
namespace {

// The category bars of a page offer each unit of its catalog range once, and no other.
TEST(HousePages, EachPagesBarsOfferExactlyTheUnitsOfItsRange) {
  TUnitCatalog catalog;
  BuildCatalog(catalog);
  ASSERT_EQ(HousePages().size(), std::size(kHouseLetters));
  for (std::size_t page = 0; page < HousePages().size(); ++page) {
    const THousePageRow& row = HousePages()[page];
    EXPECT_EQ(row.Letter, kHouseLetters[page]);
    std::multiset<std::string> offered;
    for (const TBarCategoryRow& category : row.Categories) {
      for (const std::string_view item : category.Items) offered.insert(row.Letter + std::string(item));
    }
    std::multiset<std::string> range;
    for (int i = PageRange(row.Letter)->First; i <= PageRange(row.Letter)->Last; ++i) range.insert(catalog[i].Key);
    EXPECT_EQ(offered, range) << row.Caption;
  }
}

// Every unit a bar shows has an icon of its own, and only those units have one.
TEST(HousePages, EveryBarItemHasAnIconOfItsOwn) {
  std::set<std::string_view> icons;
  for (const THousePageRow& page : HousePages()) {
    for (const TBarCategoryRow& category : page.Categories) {
      for (const std::string_view item : category.Items) {
        const std::string key = page.Letter + std::string(item);
        const std::optional<std::string_view> icon = UnitIconName(key);
        ASSERT_TRUE(icon) << key;
        EXPECT_TRUE(icons.insert(*icon).second) << *icon;
      }
    }
  }
  EXPECT_EQ(icons.size(), kCatalogSize);
  for (const std::string_view key : {"", "Scout", "AScout ", "aScout", "HSniper", "AConstruction yard!"}) {
    EXPECT_FALSE(UnitIconName(key)) << key;
  }
  EXPECT_EQ(UnitIconName("AKindjal infantry"), "akindjal-infantry");
}

}  // namespace
}  // namespace klvr
