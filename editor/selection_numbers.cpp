// The figures of a selection in 128-bit whole numbers of two words, so that no sum of 64-bit values
// overflows, and divisions rounded half away from zero.
#include "editor/selection_numbers.h"

#include <algorithm>

namespace klvr {
namespace {

using TWide = TSelectionNumbers::TWide;

constexpr std::u16string_view kDot = u" \u00B7 ";

// Sign extension: a negative value fills High with ones, so -1 becomes two words of all ones, and
// Plus needs no case of its own for signs.
TWide Widened(std::int64_t value) {
  return {value < 0 ? ~std::uint64_t{0} : 0, static_cast<std::uint64_t>(value)};
}

// The words are unsigned, so a low sum that overflows wraps round and ends below either operand.
// That is the carry: a Low of 2^64 - 1 plus 1 gives 0, and High gets the 1.
TWide Plus(TWide a, TWide b) {
  TWide sum{a.High + b.High, a.Low + b.Low};
  if (sum.Low < a.Low) ++sum.High;
  return sum;
}

// Inverts the bits and adds one. The one carries into High only when it turns Low to 0, which
// happens when a.Low was 0.
TWide Negated(TWide a) {
  TWide negated{~a.High, ~a.Low + 1};
  if (negated.Low == 0) ++negated.High;
  return negated;
}

TWide Minus(TWide a, TWide b) { return Plus(a, Negated(b)); }

bool Negative(TWide a) { return (a.High >> 63) != 0; }
bool IsZero(TWide a) { return a.High == 0 && a.Low == 0; }
TWide Magnitude(TWide a) { return Negative(a) ? Negated(a) : a; }

// Of magnitudes, as unsigned numbers.
bool Below(TWide a, TWide b) { return a.High != b.High ? a.High < b.High : a.Low < b.Low; }

// The top bit of Low moves into the bottom of High. The top bit of High is lost, so a magnitude
// must be below 2^127 to double correctly.
TWide Doubled(TWide a) { return {(a.High << 1) | (a.Low >> 63), a.Low << 1}; }

bool Bit(TWide a, int bit) { return ((bit >= 64 ? a.High >> (bit - 64) : a.Low >> bit) & 1) != 0; }

// Adds a doubled copy of a for each set bit of the factor: for 10, binary 1010, it adds 2a and 8a.
// Two's complement makes this hold for a negative a too.
TWide Times(TWide a, std::uint32_t factor) {
  TWide product;
  for (; factor != 0; factor >>= 1, a = Doubled(a)) {
    if ((factor & 1) != 0) product = Plus(product, a);
  }
  return product;
}

struct TDivision {
  TWide Quotient, Remainder;
};

// Magnitudes, by shift and subtract; the divisor is no zero and far below 2^127.
TDivision Divided(TWide dividend, TWide divisor) {
  TDivision division;
  // Long division in binary, highest bit first. The remainder is below the divisor before each
  // step, so after doubling and taking in one bit a single subtraction brings it below again. For
  // 7 / 2 the last three bits leave quotient 3 and remainder 1.
  for (int bit = 127; bit >= 0; --bit) {
    division.Remainder = Doubled(division.Remainder);
    if (Bit(dividend, bit)) division.Remainder.Low |= 1;
    division.Quotient = Doubled(division.Quotient);
    if (!Below(division.Remainder, divisor)) {
      division.Remainder = Minus(division.Remainder, divisor);
      division.Quotient.Low |= 1;
    }
  }
  return division;
}

// a / b for a positive b, rounded half away from zero.
TWide Rounded(TWide a, TWide b) {
  // Works on the magnitude and puts the sign back last, so that halves go away from zero on both
  // sides: 25 / 10 gives 3 and -25 / 10 gives -3.
  const TDivision division = Divided(Magnitude(a), b);
  TWide quotient = division.Quotient;
  // Twice the remainder against the divisor tests for a half without fractions: remainder 5 of 10
  // doubles to 10, which is not below 10, so the quotient goes up.
  if (!Below(Doubled(division.Remainder), b)) quotient = Plus(quotient, Widened(1));
  return Negative(a) ? Negated(quotient) : quotient;
}

std::u16string Digits(TWide magnitude) {
  std::u16string digits;
  // The digits come lowest first and are reversed below. The loop runs at least once, so zero
  // gives "0" and not an empty text.
  do {
    const TDivision division = Divided(magnitude, Widened(10));
    digits.push_back(static_cast<char16_t>(u'0' + division.Remainder.Low));
    magnitude = division.Quotient;
  } while (!IsZero(magnitude));
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::u16string Number(TWide number) { return (Negative(number) ? u"-" : u"") + Digits(Magnitude(number)); }

// A number of tenths: "840.5"; without its ".0" where whole, unless always is asked.
std::u16string Tenths(TWide tenths, bool always) {
  const TDivision division = Divided(Magnitude(tenths), Widened(10));
  // The sign comes from the whole number of tenths, since the quotient may be 0: -5 gives "-0.5".
  std::u16string text = (Negative(tenths) ? u"-" : u"") + Digits(division.Quotient);
  if (always || division.Remainder.Low != 0) text += u"." + Digits(division.Remainder);
  return text;
}

// Knows zero only as "0"; a "0.0" would get a plus, so Text checks for that one itself.
std::u16string Signed(std::u16string text) { return text.starts_with(u'-') || text == u"0" ? text : u"+" + text; }

std::u16string Values(std::uint32_t count) { return Digits(Widened(count)) + (count == 1 ? u" value" : u" values"); }

}  // namespace

TSelectionNumbers::TSelectionNumbers(bool comparing) : comparing_(comparing) {}

void TSelectionNumbers::Add(std::int64_t value, std::optional<std::int64_t> compared) {
  // The first value sets both bounds. Compared with the zeros they start from, 495 alone would
  // show a least value of 0.
  least_ = count_ == 0 ? value : std::min(least_, value);
  greatest_ = count_ == 0 ? value : std::max(greatest_, value);
  ++count_;
  sum_ = Plus(sum_, Widened(value));
  // A value without a compared one counts in the sum, average, least and greatest, but stays out
  // of the paired sums, so the change sets the same cells against each other.
  if (!compared) return;
  ++pairs_;
  pairedSum_ = Plus(pairedSum_, Widened(value));
  comparedSum_ = Plus(comparedSum_, Widened(*compared));
}

std::u16string TSelectionNumbers::Text() const {
  if (count_ == 0) return std::u16string(kNoNumbersSelected);
  std::u16string text = Values(count_) + std::u16string(kDot) + u"sum " + Number(sum_);
  // Ten times the sum gives the average in tenths: 5040 of 6 values is 50400 / 6 = 8400, shown as
  // "840". The return at the top keeps count_ from being a zero divisor.
  text += std::u16string(kDot) + u"average " + Tenths(Rounded(Times(sum_, 10), Widened(count_)), false);
  text += std::u16string(kDot) + u"min " + Number(Widened(least_));
  text += std::u16string(kDot) + u"max " + Number(Widened(greatest_));
  if (!comparing_) return text;
  if (pairs_ == 0) return text + std::u16string(kDot) + u"no compared values";
  text += std::u16string(kDot) + u"compared " + Number(comparedSum_);
  if (pairs_ != count_) text += u" of " + Values(pairs_);
  const TWide change = Minus(pairedSum_, comparedSum_);
  text += std::u16string(kDot) + u"change " + Signed(Number(change));
  // A compared sum of zero has no percentage and would be a zero divisor, so the text ends with
  // the change.
  if (IsZero(comparedSum_)) return text;
  // A factor of 1000 gives tenths of a percent: -560 against 5600 is -560000 / 5600 = -100, shown
  // as "-10.0". Dividing by the magnitude keeps the sign that of the change, even where the
  // compared sum is negative.
  const std::u16string percent = Tenths(Rounded(Times(change, 1000), Magnitude(comparedSum_)), true);
  // A small change may round to nothing, as 1 against 10000 does, and then shows as "0.0" without
  // a sign.
  return text + u" (" + (percent == u"0.0" ? percent : Signed(percent)) + u" %)";
}

}  // namespace klvr
