/*
 * Checks the built unit catalog that the rules tests index by position: its size, its page ranges
 * and the spelling of its headers. Every test builds a catalog of its own, so none depends on what
 * another did.
 */
#include <gtest/gtest.h>

#include <set>

#include "rules/catalog.h"

namespace klvr {
namespace {

TUnitCatalog Catalog() {
  TUnitCatalog catalog;
  BuildCatalog(catalog);
  return catalog;
}

TEST(Catalog, HasItsRowsWithDistinctHeaders) {
  const TUnitCatalog catalog = Catalog();
  ASSERT_EQ(catalog.size(), 88u);
  // A set drops duplicates, so its size equals the catalog's only if no two rows share a header.
  std::set<std::string> headers;
  for (const TUnitIni& row : catalog) headers.insert(row.Header);
  EXPECT_EQ(headers.size(), catalog.size());
}

TEST(Catalog, PageRangesCoverTheCatalogAndKeysCarryTheirPageLetter) {
  const TUnitCatalog catalog = Catalog();
  // The first row that no page has covered yet; each page must start there, so a gap or an overlap
  // fails at the page where it occurs.
  int next = 0;
  for (char letter : kHouseLetters) {
    const auto range = PageRange(letter);
    ASSERT_TRUE(range) << letter;
    EXPECT_EQ(range->First, next) << letter;
    // Made anew for each page: a key must be unique within its page only.
    std::set<std::string> keys;
    for (int i = range->First; i <= range->Last; ++i) {
      EXPECT_EQ(catalog[i].Key.front(), letter) << i;
      EXPECT_TRUE(keys.insert(catalog[i].Key).second) << catalog[i].Key;
    }
    next = range->Last + 1;
  }
  EXPECT_EQ(next, 88);
  EXPECT_FALSE(PageRange('X'));
}

TEST(Catalog, KeepsLeadingSpacesAndTheCommentOfItsHeaders) {
  const TUnitCatalog catalog = Catalog();
  std::set<int> withLeadingSpace;
  for (int i = 0; i < 88; ++i) {
    if (catalog[i].Header.starts_with(" [")) withLeadingSpace.insert(i);
  }
  // These are row positions, so a row added or moved before any of them changes this set.
  EXPECT_EQ(withLeadingSpace, (std::set<int>{6, 7, 27, 32, 41, 47, 53, 57, 67}));
  EXPECT_EQ(catalog[6].Header, " [ATMongoose]");
  EXPECT_EQ(catalog[81].Header, "[GUNIABTank] //this unit needs to be spectacular!!!!!!!!");
  EXPECT_EQ(catalog[81].Key, "SNIAB tank");
  EXPECT_EQ(catalog[86].Header, "[Harvester]");
  EXPECT_EQ(catalog[86].Key, "GHarvester");
  EXPECT_EQ(catalog[87].Header, "[Carryall]");
  EXPECT_EQ(catalog[87].Key, "GCarryall");
}

}  // namespace
}  // namespace klvr
