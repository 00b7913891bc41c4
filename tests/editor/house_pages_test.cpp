#include <gtest/gtest.h>

#include <set>
#include <string>

#include "editor/house_pages.h"
#include "rules/catalog.h"

namespace klvr {
namespace {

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
