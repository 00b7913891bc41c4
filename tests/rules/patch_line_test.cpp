// The balance patch's texts: every byte escaped and back, and only the four escapes taken.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "rules/patch.h"
#include "tests/rules/rules_fixture.h"

namespace klvr::test {
namespace {

TEST(PatchText, EveryByteComesBackAndOnlyTheFourEscapesAreTaken) {
  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  const std::string escaped = EscapePatchText(everyByte);
  EXPECT_EQ(escaped.find_first_of("\t\r\n"), std::string::npos);
  EXPECT_EQ(UnescapePatchText(escaped), everyByte);
  for (const std::string_view text : {"1\\", "\\q", "a\\0"}) {
    EXPECT_EQ(ErrorOf([&] { UnescapePatchText(text); }),
              "a backslash must begin \\t (a tab), \\\\ (a backslash), \\r or \\n")
        << text;
  }
}

}  // namespace
}  // namespace klvr::test
