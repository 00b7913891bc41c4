// The value line: the key name, blanks, "=", then the value, verbatim to the line end.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "rules/value_line.h"

namespace klvr::test {
namespace {

// Feeds single lines, without their line ends, to ParseValueLine and compares the field and the
// value it finds. A case without a field stands for a line that must not be taken as a value line,
// and its empty value is then not looked at.
struct TKeyLineCase {
  std::string Line;
  std::optional<TField> Field;
  std::string Value;
};

TEST(ValueLine, NeedsTheKeyNameThenBlanksAndAnEqualsSign) {
  // Blanks and tabs around "=" are dropped but those at the end stay, so "Cost \t=\t 5  " gives "5
  // ". A line with nothing after "=" still counts, with an empty value. The name must start the
  // line in its exact case and be followed by a blank, a tab or "=", which rules out "CostX = 7"
  // and " Cost = 7".
  const TKeyLineCase cases[] = {
      {"Cost = 1200 ;comment", TField::Cost, "1200 ;comment"},
      {"Cost=5", TField::Cost, "5"},
      {"Cost \t=\t 5  ", TField::Cost, "5  "},
      {"Cost =", TField::Cost, ""},
      {"Cost = ", TField::Cost, ""},
      {"Cost =  5", TField::Cost, "5"},
      {"Cost = \t5", TField::Cost, "5"},
      {"Cost = 5", TField::Cost, "5"},
      {"Cost =1200", TField::Cost, "1200"},
      {"Health =90", TField::Health, "90"},
      {"Speed =12", TField::Speed, "12"},
      {"BuildTime =8", TField::BuildTime, "8"},
      {"Cost   =   7", TField::Cost, "7"},
      {"Cost =  x", TField::Cost, "x"},
      {"Health\t=\t", TField::Health, ""},
      {"Speed= 2.5 ; \xe9", TField::Speed, "2.5 ; \xe9"},
      {"BuildTime = 40", TField::BuildTime, "40"},
      {"Speed = 3", TField::Speed, "3"},
      {"Health = 700 // tough", TField::Health, "700 // tough"},
      {"CostX = 7", std::nullopt, ""},
      {"SpeedType = Foot", std::nullopt, ""},
      {"HealthBar = 1", std::nullopt, ""},
      {" Cost = 7", std::nullopt, ""},
      {"cost = 7", std::nullopt, ""},
      {"Cost 7", std::nullopt, ""},
      {"Cost", std::nullopt, ""},
      {"Build = 4", std::nullopt, ""},
      {"S = 1", std::nullopt, ""},
      {"\xc3" "Cost = 1", std::nullopt, ""},
      {"", std::nullopt, ""},
  };
  for (const TKeyLineCase& c : cases) {
    const std::optional<TValueLine> line = ParseValueLine(c.Line);
    // Stops the test on a mismatch, because the comparison below dereferences the expected field
    // and needs both to be present.
    ASSERT_EQ(line.has_value(), c.Field.has_value()) << c.Line;
    if (line) {
      EXPECT_EQ(line->Field, *c.Field) << c.Line;
      EXPECT_EQ(line->Value, c.Value) << c.Line;
    }
  }
}

}  // namespace
}  // namespace klvr::test
