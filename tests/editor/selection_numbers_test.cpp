// The foot's figures of a selection: exact sums of any 64-bit values, the average to one decimal, the least
// and greatest, and the compared sum and change while comparing.
#include "editor/selection_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "editor/field_text.h"

namespace klvr {
namespace {

// The two ends of the 64-bit range. Adding kMost twice, or kLeast twice, already leaves that
// range, so a sum kept in 64 bits would fail these cases.
constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();

// One selected number and the number it is compared with. Compared defaults to none, so {7} is a
// value without a counterpart, which is not the same as a counterpart of 0.
struct TValue {
  std::int64_t Value;
  std::optional<std::int64_t> Compared = std::nullopt;
};

// Comparing goes to the constructor, Values are added in the order written, and Text is the whole
// line expected, separators included.
struct TCase {
  bool Comparing;
  std::vector<TValue> Values;
  std::u16string Text;
};

// Averages are rounded from the exact quotient: 5 / 3 = 1.67 gives 1.7, and -1 / 3 = -0.33 gives
// -0.3. The percentage keeps its decimal even when it is zero, as in 0.0 %, while an average drops
// it. The change covers only values that have a counterpart: with {10, 8} and {20} the sum is 30,
// but the change is 10 - 8 = +2, which is 25 % of 8. The percentage divides by the compared sum
// without its sign, so 5 against -10 is +15 and +150.0 %. A compared sum of 0 leaves the
// percentage out.
TEST(SelectionNumbers, TheFootSaysTheCountSumAverageLeastAndGreatestAndWhileComparingTheChange) {
  // The cases go from plain figures through rounding and sums past 64 bits to comparisons. The
  // last one joins the last two: 18446744073709551614 less -18446744073709551616 is
  // 36893488147419103230, which rounds to 200.0 % of the compared sum's size.
  for (const TCase& selection : {
           TCase{false, {}, u"No whole numbers selected"},
           TCase{false, {{7}}, u"1 value \u00B7 sum 7 \u00B7 average 7 \u00B7 min 7 \u00B7 max 7"},
           TCase{false,
                 {{540}, {495}, {1575}, {900}, {630}, {900}},
                 u"6 values \u00B7 sum 5040 \u00B7 average 840 \u00B7 min 495 \u00B7 max 1575"},
           // The average to one decimal, half away from zero, without a ".0".
           TCase{false, {{1}, {2}}, u"2 values \u00B7 sum 3 \u00B7 average 1.5 \u00B7 min 1 \u00B7 max 2"},
           TCase{false, {{1}, {2}, {2}}, u"3 values \u00B7 sum 5 \u00B7 average 1.7 \u00B7 min 1 \u00B7 max 2"},
           TCase{false, {{-1}, {-2}}, u"2 values \u00B7 sum -3 \u00B7 average -1.5 \u00B7 min -2 \u00B7 max -1"},
           TCase{false, {{0}, {0}, {-1}}, u"3 values \u00B7 sum -1 \u00B7 average -0.3 \u00B7 min -1 \u00B7 max 0"},
           TCase{false,
                 {{1000}, {1000}, {1001}, {1000}, {1000}, {1000}, {1000}, {1000}, {1000}, {1000}, {1000}, {1000},
                  {1000}, {1000}, {1000}, {1000}, {1000}, {1000}, {1000}, {1000}, {1000}, {1000}, {1000}, {1000}},
                 u"24 values \u00B7 sum 24001 \u00B7 average 1000 \u00B7 min 1000 \u00B7 max 1001"},  // 1000.04
           // Exact past 64 bits, either way.
           TCase{false,
                 {{kMost}, {kMost}, {kMost}},
                 u"3 values \u00B7 sum 27670116110564327421 \u00B7 average 9223372036854775807 \u00B7 "
                 u"min 9223372036854775807 \u00B7 max 9223372036854775807"},
           TCase{false,
                 {{kLeast}, {kLeast}},
                 u"2 values \u00B7 sum -18446744073709551616 \u00B7 average -9223372036854775808 \u00B7 "
                 u"min -9223372036854775808 \u00B7 max -9223372036854775808"},
           TCase{false,
                 {{kMost}, {kLeast}},
                 u"2 values \u00B7 sum -1 \u00B7 average -0.5 \u00B7 min -9223372036854775808 \u00B7 "
                 u"max 9223372036854775807"},
           TCase{false,
                 {{kMost}, {1}},
                 u"2 values \u00B7 sum 9223372036854775808 \u00B7 average 4611686018427387904 \u00B7 min 1 \u00B7 "
                 u"max 9223372036854775807"},
           // Comparing: the compared sum and the change, in percent of it.
           TCase{true,
                 {{540, 600}, {495, 550}, {1575, 1750}, {900, 1000}, {630, 700}, {900, 1000}},
                 u"6 values \u00B7 sum 5040 \u00B7 average 840 \u00B7 min 495 \u00B7 max 1575 \u00B7 compared 5600 "
                 u"\u00B7 change -560 (-10.0 %)"},
           TCase{true,
                 {{3, 2}},
                 u"1 value \u00B7 sum 3 \u00B7 average 3 \u00B7 min 3 \u00B7 max 3 \u00B7 compared 2 \u00B7 "
                 u"change +1 (+50.0 %)"},
           TCase{true,
                 {{2001, 2000}},
                 u"1 value \u00B7 sum 2001 \u00B7 average 2001 \u00B7 min 2001 \u00B7 max 2001 \u00B7 compared 2000 "
                 u"\u00B7 change +1 (+0.1 %)"},  // 0.05 rounds away from zero
           TCase{true,
                 {{5, 5}},
                 u"1 value \u00B7 sum 5 \u00B7 average 5 \u00B7 min 5 \u00B7 max 5 \u00B7 compared 5 \u00B7 "
                 u"change 0 (0.0 %)"},
           TCase{true,
                 {{5, -10}},
                 u"1 value \u00B7 sum 5 \u00B7 average 5 \u00B7 min 5 \u00B7 max 5 \u00B7 compared -10 \u00B7 "
                 u"change +15 (+150.0 %)"},  // of the compared sum's size
           TCase{true,
                 {{5, 0}},
                 u"1 value \u00B7 sum 5 \u00B7 average 5 \u00B7 min 5 \u00B7 max 5 \u00B7 compared 0 \u00B7 change +5"},
           TCase{true,
                 {{10, 8}, {20}},
                 u"2 values \u00B7 sum 30 \u00B7 average 15 \u00B7 min 10 \u00B7 max 20 \u00B7 compared 8 of 1 value "
                 u"\u00B7 change +2 (+25.0 %)"},
           TCase{true, {{10}}, u"1 value \u00B7 sum 10 \u00B7 average 10 \u00B7 min 10 \u00B7 max 10 \u00B7 no compared values"},
           TCase{true,
                 {{kMost, kLeast}, {kMost, kLeast}},
                 u"2 values \u00B7 sum 18446744073709551614 \u00B7 average 9223372036854775807 \u00B7 "
                 u"min 9223372036854775807 \u00B7 max 9223372036854775807 \u00B7 compared -18446744073709551616 "
                 u"\u00B7 change +36893488147419103230 (+200.0 %)"},
       }) {
    // A fresh object for each case, as the figures build up with every Add and would carry over
    // into the next one.
    TSelectionNumbers numbers(selection.Comparing);
    // An empty selection adds nothing, so its text comes from an object that was never given a
    // value.
    for (const TValue& value : selection.Values) numbers.Add(value.Value, value.Compared);
    // Both sides go through the same conversion, so a mismatch is reported as plain byte strings.
    EXPECT_EQ(FieldBytes(numbers.Text(), ""), FieldBytes(selection.Text, ""));
  }
}

}  // namespace
}  // namespace klvr
