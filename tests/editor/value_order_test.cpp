// The order of the table's values and names: whole numbers by value however long, then other texts by
// their bytes, then empty; names in any case.
#include "editor/value_order.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace klvr {
namespace {

struct TValueCase {
  std::optional<std::string> Before, After;
};

TEST(ValueOrder, WholeNumbersByValueThenTextsByBytesThenEmpty) {
  const std::string longer = "1" + std::string(40, '0');  // beyond any machine number
  const std::string padded = std::string(300, '0') + "7";
  for (const TValueCase& order : {
           TValueCase{"-40", "-5"},       // negative numbers by value, not by magnitude
           TValueCase{"-5", "0"},
           TValueCase{"-1" + std::string(30, '0'), "-40"},
           TValueCase{"9", "40"},          // not by their bytes
           TValueCase{padded, "9"},        // leading zeros count for nothing
           TValueCase{"40", longer},
           TValueCase{longer, "-"},        // a minus sign alone is a text
           TValueCase{"99", "4.5"},        // numbers before texts
           TValueCase{"ABC", "abc"},       // texts by their bytes
           TValueCase{"1200 ;c", "ABC"},
           TValueCase{"zzz", std::nullopt},  // empty last, held or not
           TValueCase{"zzz", ""},
       }) {
    EXPECT_LT(CompareValues(order.Before, order.After), 0) << order.Before.value_or("(none)") << " < "
                                                           << order.After.value_or("(none)");
    EXPECT_GT(CompareValues(order.After, order.Before), 0) << order.After.value_or("(none)");
  }
  for (const TValueCase& same : {TValueCase{"7", padded}, TValueCase{"-0", "0"}, TValueCase{"", std::nullopt},
                                 TValueCase{"abc", "abc"}}) {
    EXPECT_EQ(CompareValues(same.Before, same.After), 0) << same.Before.value_or("(none)");
  }
}

TEST(ValueOrder, NamesInAnyCaseThenByTheirExactText) {
  struct TNameCase {
    std::u16string Before, After;
  };
  for (const TNameCase& order : {TNameCase{u"apple", u"Banana"}, TNameCase{u"AA mine", u"ab"},
                                 TNameCase{u"Scout", u"scout"},  // the same in any case: by the exact text
                                 TNameCase{u"\u00C9ta", u"\u00E9tb"},  // Latin-1 letters fold too
                                 TNameCase{u"Sand", u"Sand bike"}}) {
    EXPECT_LT(CompareNames(order.Before, order.After), 0);
    EXPECT_GT(CompareNames(order.After, order.Before), 0);
  }
  EXPECT_EQ(CompareNames(u"Scout", u"Scout"), 0);
  EXPECT_TRUE(ContainsFolded(u"Imperial sardaukar elite", u"SARD"));
  EXPECT_TRUE(ContainsFolded(u"\u00C9lite", u"\u00E9l"));
  EXPECT_TRUE(ContainsFolded(u"Scout", u""));
  EXPECT_FALSE(ContainsFolded(u"\u00D7", u"\u00F7"));  // the multiplication sign is no letter
  EXPECT_FALSE(ContainsFolded(u"Scout", u"Scouts"));
}

}  // namespace
}  // namespace klvr
