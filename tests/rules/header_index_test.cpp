// The header index finds a catalog row by its exact header line, also among headers that share a slot.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "rules/header_index.h"

namespace klvr::test {
namespace {

TEST(HeaderIndex, FindsEveryCatalogHeaderAsItStands) {
  TUnitCatalog catalog;
  BuildCatalog(catalog);
  const THeaderIndex index(catalog);
  for (int row = 0; row < static_cast<int>(catalog.size()); ++row) {
    EXPECT_EQ(index.Find(catalog[row].Header), row) << catalog[row].Header;
  }
  const std::string misses[] = {
      "[ATMongoose]",                                      // the catalog's header starts with a blank
      "  [ATMongoose]",
      "[GUNIABTank]",                                      // without its comment
      "[GUNIABTank] //this unit needs to be spectacular!!!!!!!",
      "[ATScout] ",
      "[atscout]",
      "[ATScoux]",
      "[ATScout",
      "[",
      " [",
      "[Other]",
  };
  for (const std::string& line : misses) EXPECT_EQ(index.Find(line), std::nullopt) << '"' << line << '"';
}

// Headers alike in their length and their first and last eight bytes hash alike, so they are found by
// probing past each other.
TEST(HeaderIndex, TellsHeadersApartThatShareASlot) {
  TUnitCatalog catalog;
  for (int i = 0; i < 200; ++i) {
    catalog.push_back({"[Section" + std::to_string(1000 + i) + "Section]", "K" + std::to_string(i)});
  }
  catalog.push_back({"[Section1000Section]", "a repeated header"});  // keeps its first row
  const THeaderIndex index(catalog);
  for (int row = 0; row < 200; ++row) EXPECT_EQ(index.Find(catalog[row].Header), row) << catalog[row].Header;
  EXPECT_EQ(index.Find("[Section1200Section]"), std::nullopt);
  EXPECT_EQ(index.Find("[Section0999Section]"), std::nullopt);
}

// The index kept for the last catalog answers for that catalog only: another catalog, or the same one
// changed in place, gets its own, and an index held stays whole after the next call.
TEST(HeaderIndex, KeptIndexFollowsTheCatalogItIsAskedFor) {
  TUnitCatalog catalog;
  BuildCatalog(catalog);
  const std::shared_ptr<const THeaderIndex> held = HeaderIndexOf(catalog);
  EXPECT_EQ(held, HeaderIndexOf(catalog));

  TUnitCatalog other = {{"[First]", "AFirst"}, {catalog[0].Header, "ASecond"}};
  const std::shared_ptr<const THeaderIndex> otherIndex = HeaderIndexOf(other);
  EXPECT_EQ(otherIndex->Find("[First]"), 0);
  EXPECT_EQ(otherIndex->Find(catalog[0].Header), 1);
  EXPECT_EQ(held->Find(catalog[0].Header), 0);  // still the first catalog's, though no longer kept

  other[0].Header = "[Renamed]";
  const std::shared_ptr<const THeaderIndex> renamed = HeaderIndexOf(other);
  EXPECT_EQ(renamed->Find("[Renamed]"), 0);
  EXPECT_EQ(renamed->Find("[First]"), std::nullopt);
  EXPECT_EQ(HeaderIndexOf(catalog)->Find(catalog.back().Header), static_cast<int>(catalog.size()) - 1);
}

}  // namespace
}  // namespace klvr::test
