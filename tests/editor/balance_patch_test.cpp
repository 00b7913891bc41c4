/*
 * Checks the texts that the editor shows about a balance patch, and the line ends a patch is
 * given. Refusals builds the input and Listed the matching lines of the expected box, both
 * numbering from 1. The list tests go past ten entries to reach the closing count.
 */
#include "editor/balance_patch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/field_text.h"

namespace klvr {
namespace {

// The reason holds the single byte E9, which Listed expects as the character U+00E9, so a box that
// passed bytes on unconverted would fail.
std::vector<TRefusal> Refusals(int count) {
  std::vector<TRefusal> refusals;
  for (int line = 1; line <= count; ++line) refusals.push_back({line, "no unit \"X\xE9\"", false});
  return refusals;
}

// Both ends are included, and each line begins with its own line break, so the result can be
// appended straight to the heading.
std::u16string Listed(int first, int last) {
  std::u16string lines;
  for (int line = first; line <= last; ++line) {
    lines += u"\nfix.patch:" + FieldText(std::to_string(line)) + u": no unit \"X\u00E9\"";
  }
  return lines;
}

// The box lists the first ten refusals, the reasons' ANSI bytes as the characters they stand for, and
// counts the rest.
TEST(BalancePatch, TheRefusalsBoxListsTenAndCountsTheRest) {
  const struct {
    int Count;
    std::u16string Text;
  } cases[] = {
      {1, u"Nothing was applied: 1 line of the patch is refused." + Listed(1, 1)},
      {10, u"Nothing was applied: 10 lines of the patch are refused." + Listed(1, 10)},
      {11, u"Nothing was applied: 11 lines of the patch are refused." + Listed(1, 10) + u"\nand 1 more"},
  };
  for (const auto& c : cases) EXPECT_EQ(RefusalsText(u"fix.patch", Refusals(c.Count)), c.Text) << c.Count;
}

TEST(BalancePatch, TheStaleValuesQuestionListsTheChanges) {
  const TStaleChange scout{u"Atreides Scout", TField::Cost, "40", "45", "50"};
  EXPECT_EQ(StaleValuesQuestion({scout}),
            u"1 change of the patch expects an old value other than the current one:\n"
            u"Atreides Scout Cost is '40', the patch expects '45' and sets '50'\nApply the patch all the same?");
  // Bytes that are no text show escaped, and the quotes close.
  const std::vector<TStaleChange> many(12, TStaleChange{u"Atreides Sand bike", TField::Health, "9\t9", std::string("\0x", 2), "\x81"});
  // The expected value above is built with length 2 because the NUL would otherwise end the
  // literal and lose the "x".
  const std::u16string question = StaleValuesQuestion(many);
  // The tab and the NUL show as backslash escapes, while the byte 81 comes out as the character
  // U+0081.
  EXPECT_TRUE(question.starts_with(u"12 changes of the patch expect old values other than the current ones:\n"
                                   u"Atreides Sand bike Health is '9\\t9', the patch expects '\\x00x' and sets '\u0081'\n"));
  // Of the 12 changes ten are listed, which leaves 2, and the question still closes the text after
  // the count.
  EXPECT_TRUE(question.ends_with(u"\nand 2 more\nApply the patch all the same?"));
}

// The text and the path are kept apart, so neither accessor may return the other's string or a
// joined one.
TEST(BalancePatch, ARefusedPatchCarriesItsBoxTextAndPlace) {
  const EPatchRefused refused(u"Nothing was applied", u"/home/modder/fix.patch");
  EXPECT_EQ(refused.BoxText(), u"Nothing was applied");
  EXPECT_EQ(refused.Place(), u"/home/modder/fix.patch");
}

// The empty line in the middle shows that each LF is converted, even one directly after another,
// and empty text stays empty.
TEST(BalancePatch, APatchTakesThisHostsLineEnds) {
#ifdef _WIN32
  const std::string expected = "AScout\tCost\t40\t41\r\n\r\nAScout\tHealth\t1\t2\r\n";
#else
  const std::string expected = "AScout\tCost\t40\t41\n\nAScout\tHealth\t1\t2\n";
#endif
  EXPECT_EQ(WithHostLineEnds("AScout\tCost\t40\t41\n\nAScout\tHealth\t1\t2\n"), expected);
  EXPECT_EQ(WithHostLineEnds(""), "");
}

}  // namespace
}  // namespace klvr
