// The check of a value to be written: what would end its line or the file, and a NUL byte, are refused.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "rules/value_check.h"
#include "tests/rules/rules_fixture.h"

namespace klvr::test {
namespace {

TEST(ValueText, RefusesWhatWouldEndTheLineOrTheFileAndNul) {
  for (const std::string_view value : {"1\r", "\n", "1\r\n2", "\x1a", "12\x1a"}) {
    EXPECT_EQ(ErrorOf([&] { CheckValueText(value, "Health"); }),
              "The Health field holds a line break or Ctrl-Z, which a rules file cannot store")
        << testing::PrintToString(value);
  }
  for (const std::string_view value : {std::string_view("\0", 1), std::string_view("6\0 0", 4)}) {
    EXPECT_EQ(ErrorOf([&] { CheckValueText(value, "Cost"); }),
              "The Cost field holds a NUL byte, which a rules file cannot store")
        << testing::PrintToString(value);
  }
  std::string everyOtherByte;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n' && byte != 26) everyOtherByte += static_cast<char>(byte);
  }
  EXPECT_EQ(ErrorOf([&] { CheckValueText(everyOtherByte, "Cost"); }), "");
}

}  // namespace
}  // namespace klvr::test
