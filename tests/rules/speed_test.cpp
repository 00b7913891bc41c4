// The speed of a Speed line's value: the whole number before its first dot or blank, or the conversion
// error that names the text taken for the number.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "rules/speed.h"
#include "tests/rules/rules_fixture.h"

namespace klvr::test {
namespace {

struct TSpeedCase {
  std::string Value;
  std::optional<std::int32_t> Speed;
  std::string Error;
};

TEST(Speed, IsTheNumberBeforeTheFirstDotOrBlank) {
  const TSpeedCase cases[] = {
      {"2.5", 2, ""},
      {"12.75", 12, ""},
      {"0.5", 0, ""},
      {"7 ; slow", 7, ""},
      {"100", 100, ""},
      {"5", 5, ""},
      {"07", 7, ""},
      {"99 ", 99, ""},
      {"123.5", 123, ""},
      {"12x", std::nullopt, "'12x' is not a valid integer value"},
      {"7x", std::nullopt, "'7x' is not a valid integer value"},
      {"-3", -3, ""},
      {"7\t", 7, ""},
      {"+4", 4, ""},
      {"2147483647", 2147483647, ""},
      {"-2147483648", -2147483647 - 1, ""},
      {"", std::nullopt, "'' is not a valid integer value"},
      {".5", std::nullopt, "'' is not a valid integer value"},
      {"x", std::nullopt, "'x' is not a valid integer value"},
      {"7;slow", std::nullopt, "'7;slow' is not a valid integer value"},
      {"+-3", std::nullopt, "'+-3' is not a valid integer value"},
      {"2147483648", std::nullopt, "'2147483648' is not a valid integer value"},
      {"-99999999999", std::nullopt, "'-99999999999' is not a valid integer value"},
      // The message keeps its end: a NUL byte would cut it short.
      {std::string("1\0", 2), std::nullopt, "'1\\x00' is not a valid integer value"},
      {"1\x1b\\", std::nullopt, "'1\\x1B\\\\' is not a valid integer value"},
  };
  for (const TSpeedCase& c : cases) {
    EXPECT_EQ(TryParseSpeed(c.Value), c.Speed) << '"' << c.Value << '"';
    EXPECT_EQ(ErrorOf([&] { ParseSpeed(c.Value); }), c.Error) << '"' << c.Value << '"';
    if (c.Speed) {
      EXPECT_EQ(ParseSpeed(c.Value), *c.Speed) << '"' << c.Value << '"';
    }
  }
}

}  // namespace
}  // namespace klvr::test
