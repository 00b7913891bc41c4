/*
 * Builds texts by drawing a length and then characters from small fixed sets, or by picking whole
 * values from a list. RandomCellText filters what RandomTyping gives, while RandomValue makes the
 * bytes of a file's value. Once the input runs out, each ranged draw gives its lowest value, so
 * texts come out empty.
 */
#include "random_input.h"

#include <algorithm>
#include <iterator>

namespace klvr::fuzz {

std::u16string RandomTyping(FuzzedDataProvider& input) {
  static constexpr char16_t kCharacters[] = {u'0', u'7', u'x', u' ', u'.', u'\u00e9', u'\u20ac', u'\u0081',
                                             u'\u03a9', u'\r', static_cast<char16_t>(0xD83D), static_cast<char16_t>(0xDE00), u'4'};
  std::u16string text;
  const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, 24);
  // The two halves of the surrogate pair are drawn separately, so a half can also stand alone.
  for (std::size_t i = 0; i < length; ++i) {
    text += kCharacters[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kCharacters) - 1)];
  }
  return text;
}

std::string RandomValue(FuzzedDataProvider& input, TField field) {
  if (field == TField::Speed) {
    if (input.ConsumeIntegralInRange(0, 15) == 0) return "fast";  // no number: the read fails here
    std::string speed = std::to_string(input.ConsumeIntegralInRange(-3, 40));
    // Gives values such as "-3.5" besides whole numbers.
    if (input.ConsumeBool()) speed += ".5";
    return speed;
  }
  static constexpr char kBytes[] = "0123456789 abcXYZ\x80\x81\xe9\xff;=[";
  std::string text;
  const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, 20);
  // The array's size counts the closing zero, so the last index drawn is two less, that of "[".
  for (std::size_t i = 0; i < length; ++i) text += kBytes[input.ConsumeIntegralInRange<std::size_t>(0, sizeof kBytes - 2)];
  return text;
}

std::u16string RandomCellText(FuzzedDataProvider& input, TField field) {
  if (field == TField::Speed && input.ConsumeBool()) {
    // 2147483648 is one more than 32 signed bits hold.
    static const char16_t* const kSpeeds[] = {u"0", u"-3", u"99", u"2147483647", u"-2147483648", u"2147483648", u"1.5"};
    return kSpeeds[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kSpeeds) - 1)];
  }
  std::u16string text = RandomTyping(input);
  std::erase_if(text, [](char16_t c) { return c == u'\r'; });  // a line end would end the pasted row
  return text;
}

TField RandomTextField(FuzzedDataProvider& input) { return kTextFields[input.ConsumeIntegralInRange(0, 2)]; }

}  // namespace klvr::fuzz
