// The header index finds a catalog row by its exact header line, also among headers that share a slot.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace klvr::test
