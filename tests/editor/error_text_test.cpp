/*
 * Checks the text of the error box, both for a plain message and for a caught exception, where a
 * place or a refused character may be added.
 */
#include "editor/error_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "editor/field_text.h"

namespace klvr {
namespace {

TEST(ErrorBoxText, EndsWithAFullStopWhenTheLastCharacterSortsAfterIt) {
  // The full stop is 0x2E: "/" at 0x2F gets one, "-" at 0x2D and "'" at 0x27 do not. Bytes from
  // 0x80 up must count as unsigned, or they would sort before it. An empty message stays empty.
  const std::pair<std::string, std::string> cases[] = {
      {"File not found", "File not found."},
      {"Done.", "Done."},
      {"Stop!", "Stop!"},
      {"a -", "a -"},
      {"C:/", "C:/."},
      {"I/O error 5", "I/O error 5."},
      {"Invalid data type for 'InstallPath'", "Invalid data type for 'InstallPath'"},
      {"", ""},
      {"caf\xE9", "caf\xE9."},
      {"5 \x80", "5 \x80."},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorBoxText(message), shown) << message;
}

// The box shows a refused character itself beside its code, and the file an error concerns below it.
TEST(ErrorBoxText, ShowsTheCharacterAndNamesThePlace) {
  try {
    FieldBytes(u"1\u03A9", "Health");
    ADD_FAILURE();
  } catch (const EAnsiTextError&) {
    EXPECT_EQ(ErrorBoxText(std::current_exception()), u"The Health field holds the character \u03A9, U+03A9, which a rules file cannot store.");
  }
  try {
    // Two UTF-16 units form this character, so the error must join them and name U+1F600, not half
    // of the pair.
    FieldBytes(u"\U0001F600", "Cost");
    ADD_FAILURE();
  } catch (const EAnsiTextError&) {
    EXPECT_EQ(ErrorBoxText(std::current_exception()), u"The Cost field holds the character \U0001F600, U+1F600, which a rules file cannot store.");
  }
  EXPECT_EQ(ErrorBoxText(std::make_exception_ptr(EPlaceError("File access denied", u"C:\\Games\\Kelvar\\Data\\Model\\Rules.txt"))),
            u"File access denied.\nC:\\Games\\Kelvar\\Data\\Model\\Rules.txt");
  EXPECT_EQ(ErrorBoxText(std::make_exception_ptr(std::runtime_error("caf\xE9"))), u"caf\u00E9.");
}

}  // namespace
}  // namespace klvr
