// The section starts filter passes over other sections' header lines by their first bytes, and never
// over a line that may be a catalog header.
#include <gtest/gtest.h>

#include <string>

#include "rules/catalog.h"
#include "rules/section_starts.h"

namespace klvr::test {
namespace {

TEST(SectionStarts, PassesOverOnlyLinesNoCatalogHeaderStartsLike) {
  TUnitCatalog catalog;
  BuildCatalog(catalog);
  TSectionStarts starts;
  for (const TUnitIni& row : catalog) starts.Add(row.Header);
  for (const TUnitIni& row : catalog) {
    EXPECT_TRUE(starts.MayStart(row.Header)) << row.Header;
    EXPECT_TRUE(starts.MayStart(row.Header + "\r\nCost = 1\r\n")) << row.Header;
  }
  const struct {
    std::string Start;
    bool May;
  } cases[] = {
      {"[ATScoutX]", true},  // told apart later, by the whole line
      {"[Effect12]\r\n", false},
      {" [Effect12]", false},
      {"[at]", false},
      {"[A]\r\n", false},  // a line end where a header has a letter
      {"[A", true},        // too short to tell: the rest is not read yet
      {" [A", true},
      {"[", true},
      {" [", true},
  };
  for (const auto& [start, may] : cases) EXPECT_EQ(starts.MayStart(start), may) << '"' << start << '"';
}

TEST(SectionStarts, LetsEveryLineThroughWhenItCannotTell) {
  TSectionStarts none;
  EXPECT_TRUE(none.MayStart("[Effect12]"));
  TSectionStarts withAShortHeader;
  withAShortHeader.Add("[AT]");
  EXPECT_FALSE(withAShortHeader.MayStart("[Effect12]"));
  withAShortHeader.Add(" [X");
  EXPECT_TRUE(withAShortHeader.MayStart("[Effect12]"));
}

}  // namespace
}  // namespace klvr::test
