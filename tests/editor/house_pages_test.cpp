#include "editor/house_pages.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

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

}  // namespace
}  // namespace klvr
