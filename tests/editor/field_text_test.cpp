/*
 * Checks both directions between a file's bytes and the UTF-16 text of an editor field, and the
 * error for text the code page cannot hold.
 */
#include "editor/field_text.h"

#include <gtest/gtest.h>

namespace klvr {
namespace {

TEST(FieldText, EveryByteComesBackAsItWas) {
  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  const std::u16string shown = FieldText(everyByte);
  EXPECT_EQ(shown.size(), everyByte.size());
  EXPECT_EQ(FieldBytes(shown, "Cost"), everyByte);
  // These two follow Windows-1252; Latin-1 would give control characters here.
  EXPECT_EQ(FieldText("\x80\x9f"), u"\u20ac\u0178");
}

TEST(FieldText, ACharacterTheCodePageLacksNamesItselfAndTheField) {
  // The emoji is a surrogate pair yet is reported as one code point, and the storable '?' before
  // U+4E00 is passed over.
  const struct {
    std::u16string Typed;
    std::string Message;
  } cases[] = {
      {u"12\u0141", "The Cost field holds the character U+0141, which a rules file cannot store"},
      {u"\U0001F600", "The Cost field holds the character U+1F600, which a rules file cannot store"},
      {u"?\u4E00", "The Cost field holds the character U+4E00, which a rules file cannot store"},
  };
  for (const auto& c : cases) {
    try {
      FieldBytes(c.Typed, "Cost");
      ADD_FAILURE() << c.Message;
    } catch (const EAnsiTextError& error) {
      EXPECT_EQ(error.what(), c.Message);
    }
  }
}

}  // namespace
}  // namespace klvr
