// The arithmetic of "Change by...": the amount as typed, each kind's result rounded half away from zero,
// and what does not fit refused; no editor and no file.
#include "editor/bulk_change.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "editor/field_text.h"

namespace klvr {
namespace {

// The largest value the results may take; a change that would pass it gives no value. Doubling
// kMost / 2 gives kMost - 1 and fits, while doubling kMost / 2 + 1 gives 2^63, one above kMost.
constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
// There is one more negative value than positive ones, so -200 % turns kMost into -kMost but has
// no answer for kLeast, whose opposite is 2^63.
constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();

// One change traced from the typed text to its result and its name. Amount goes through
// ParsedAmount first, so a row checks the reading of the text as well as the arithmetic.
struct TCase {
  TBulkKind Kind;
  std::u16string Amount;
  std::int64_t Old;
  std::optional<std::int64_t> New;  // nothing: too large
  std::u16string Named;             // as the step names the change
};

TEST(BulkChange, EachKindComputesItsWholeNumberRoundedHalfAwayFromZero) {
  for (const TCase& change : {
           // A percentage is added to the old value: -250 % of 10 is -25, and 10 - 25 gives -15.
           // Spaces, a decimal comma and a trailing % are accepted, and the name shows them in one
           // form, " +12,5 % " as "+12.5 %". 2^62 plus 10 % fits in 64 bits although 2^62 times
           // 110 does not, so an overflow on the way must not count as a refusal. Add and Percent
           // name a positive amount with its plus sign; SetTo drops it, "+7" becoming "to 7".
           TCase{TBulkKind::Percent, u"-10", 15, 14, u"by -10 %"},  // 13.5 rounds away from zero
           TCase{TBulkKind::Percent, u"-10", -15, -14, u"by -10 %"},
           TCase{TBulkKind::Percent, u"10", 25, 28, u"by +10 %"},  // 27.5
           TCase{TBulkKind::Percent, u"10", -25, -28, u"by +10 %"},
           TCase{TBulkKind::Percent, u"10", 24, 26, u"by +10 %"},  // 26.4
           TCase{TBulkKind::Percent, u" +12,5 % ", 100, 113, u"by +12.5 %"},  // 112.5
           TCase{TBulkKind::Percent, u"0.000001", 1000000, 1000000, u"by +0.000001 %"},
           TCase{TBulkKind::Percent, u"-100", 77, 0, u"by -100 %"},
           TCase{TBulkKind::Percent, u"-250", 10, -15, u"by -250 %"},
           TCase{TBulkKind::Percent, u"100", kMost / 2 + 1, std::nullopt, u"by +100 %"},
           TCase{TBulkKind::Percent, u"100", kMost / 2, kMost - 1, u"by +100 %"},
           // Exact wherever the result fits, whatever the product on the way.
           TCase{TBulkKind::Percent, u"0.000001", 1000000000000, 1000000010000, u"by +0.000001 %"},
           TCase{TBulkKind::Percent, u"10", std::int64_t{1} << 62, 5072854620270126694, u"by +10 %"},
           TCase{TBulkKind::Percent, u"-1.234567", kMost, 9109503329400538907, u"by -1.234567 %"},
           TCase{TBulkKind::Percent, u"-0.005", kLeast, -9222910868252933069, u"by -0.005 %"},
           TCase{TBulkKind::Percent, u"-200", kMost, -kMost, u"by -200 %"},
           TCase{TBulkKind::Percent, u"-200", kLeast, std::nullopt, u"by -200 %"},
           TCase{TBulkKind::Percent, u"-50", kLeast, kLeast / 2, u"by -50 %"},
           TCase{TBulkKind::Percent, u"-100", kLeast, 0, u"by -100 %"},
           TCase{TBulkKind::Percent, u"9223372036854775807", 1, 92233720368547759, u"by +9223372036854775807 %"},
           TCase{TBulkKind::Percent, u"9223372036854775807", -1, -92233720368547759, u"by +9223372036854775807 %"},
           TCase{TBulkKind::Percent, u"9223372036854775807", 101, std::nullopt, u"by +9223372036854775807 %"},
           TCase{TBulkKind::Percent, u"-0.5", 1, 1, u"by -0.5 %"},  // 0.995
           TCase{TBulkKind::Percent, u"-0.5", -100, -100, u"by -0.5 %"},  // -99.5 rounds away from zero
           TCase{TBulkKind::Add, u"5", 15, 20, u"by +5"},
           TCase{TBulkKind::Add, u"-5", -15, -20, u"by -5"},
           TCase{TBulkKind::Add, u"+1", kMost, std::nullopt, u"by +1"},
           TCase{TBulkKind::Add, u"-1", kLeast, std::nullopt, u"by -1"},
           TCase{TBulkKind::Add, u"-9223372036854775808", 0, kLeast, u"by -9223372036854775808"},
           TCase{TBulkKind::SetTo, u"-7", 40, -7, u"to -7"},
           TCase{TBulkKind::SetTo, u"+7", 40, 7, u"to 7"},
       }) {
    // Built for each row, passing or not, so every amount in the table must consist of characters
    // FieldBytes can convert; it throws on others.
    const std::string shown = FieldBytes(change.Amount, "") + " of " + std::to_string(change.Old);
    const std::optional<TBulkAmount> amount = ParsedAmount({change.Kind, change.Amount});
    // Has to stop the test here, since the next lines dereference the amount.
    ASSERT_TRUE(amount) << shown;
    EXPECT_EQ(Changed(change.Old, change.Kind, *amount), change.New) << shown;
    EXPECT_EQ(AmountText(change.Kind, *amount), change.Named) << shown;
  }
}

TEST(BulkChange, AnAmountThatIsNoNumberIsRefusedInTheUsersWords) {
  struct TRefused {
    TBulkKind Kind;
    std::u16string Amount;
  };
  // The last rows hold characters whose low byte is an ASCII digit: U+0131 ends in 0x31, "1", and
  // U+0137 in 0x37, "7". Code that narrowed them to char would read "1", "10" and "777" instead of
  // refusing.
  for (const TRefused& refused : {
           TRefused{TBulkKind::Add, u""}, TRefused{TBulkKind::Add, u"ten"}, TRefused{TBulkKind::Add, u"1.5"},
           TRefused{TBulkKind::Add, u"%"}, TRefused{TBulkKind::Add, u"1e3"},
           TRefused{TBulkKind::Add, u"99999999999999999999"},  // beyond 64 bits
           TRefused{TBulkKind::SetTo, u"5 %"}, TRefused{TBulkKind::Percent, u"x%"}, TRefused{TBulkKind::Percent, u"5."},
           TRefused{TBulkKind::Percent, u"1.0000001"},  // more decimals than a percentage takes
           TRefused{TBulkKind::Percent, u"--5"}, TRefused{TBulkKind::Add, u"\u0131"},  // no digit beyond ASCII
           TRefused{TBulkKind::Add, u"+-5"}, TRefused{TBulkKind::Add, u"++5"}, TRefused{TBulkKind::SetTo, u"-+5"},
           TRefused{TBulkKind::Percent, u"\u0131\u0130"}, TRefused{TBulkKind::SetTo, u"\u0137\u0137\u0137"},
       }) {
    // The text after << is evaluated only when the check fails, so the amounts with characters
    // beyond ASCII are not converted in a passing run.
    EXPECT_FALSE(ParsedAmount({refused.Kind, refused.Amount})) << FieldBytes(refused.Amount, "");
  }
  // The wording follows the kind: Add asks for a whole number, Percent for a number, since it
  // takes decimals. The text is quoted as typed, the % included.
  EXPECT_EQ(AmountRefusal({TBulkKind::Add, u"ten"}), u"The amount \"ten\" is no whole number");
  EXPECT_EQ(AmountRefusal({TBulkKind::Percent, u"x%"}), u"The amount \"x%\" is no number");
}

TEST(BulkChange, ASpeedTakesWhatItsThirtyTwoBitsHold) {
  // Both ends of the signed 32-bit range are allowed, and the first value past each is refused. LL
  // makes the constants 64 bits wide, so they reach FitsSpeed unwrapped.
  EXPECT_TRUE(FitsSpeed(2147483647));
  EXPECT_TRUE(FitsSpeed(-2147483648LL));
  EXPECT_FALSE(FitsSpeed(2147483648LL));
  EXPECT_FALSE(FitsSpeed(-2147483649LL));
}

}  // namespace
}  // namespace klvr
