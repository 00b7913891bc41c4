// The line that ends a section: "[" or " [" at its start, and nothing else.
#include <gtest/gtest.h>

#include <string_view>

#include "rules/section_line.h"

namespace klvr::test {
namespace {

TEST(SectionLine, StartsWithABracketOrABlankAndABracket) {
  const struct {
    std::string_view Line;
    bool EndsASection;
  } cases[] = {
      {"[ATScout]", true}, {" [ATMongoose]", true}, {"[", true},        {" [", true},
      {"[x] ; note", true}, {"", false},            {" ", false},       {"  [ATScout]", false},
      {"\t[ATScout]", false}, {"; [ATScout]", false}, {"x[ATScout]", false}, {"]", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNextSectionLine(c.Line), c.EndsASection) << '"' << c.Line << '"';
}

}  // namespace
}  // namespace klvr::test
