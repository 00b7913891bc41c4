// The arithmetic of "Change by...", in 64-bit whole numbers checked at every step, exact for every
// result that fits them.
#include "editor/bulk_change.h"

#include <algorithm>
#include <limits>

namespace klvr {
namespace {

// A checked sum and product: nothing where the result would not fit.
std::optional<std::int64_t> Sum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
  return sum;
}

std::optional<std::int64_t> Product(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
  return product;
}

// n / d rounded half away from zero, for d > 0.
std::int64_t RoundedQuotient(std::int64_t n, std::int64_t d) {
  const std::int64_t quotient = n / d, remainder = n % d;
  const std::int64_t rest = remainder < 0 ? -remainder : remainder;
  if (rest >= d - rest) return quotient + (n < 0 ? -1 : 1);
  return quotient;
}

// A whole number as Whole·h + Part, both of the number's sign (or zero), for h > 0.
struct TSplit {
  std::int64_t Whole, Part;
};

TSplit Split(std::int64_t n, std::int64_t h) { return {n / h, n % h}; }

// The factor 1 + n/h, split by h, without the overflow of h + n near the largest n.
TSplit FactorSplit(std::int64_t n, std::int64_t h) {
  TSplit factor = Split(n, h);
  ++factor.Whole;
  if (factor.Whole > 0 && factor.Part < 0) {  // -h < n < 0: a factor between 0 and 1
    --factor.Whole;
    factor.Part += h;
  }
  return factor;
}

// a·b/h rounded half away from zero, of a and b split by h. The four terms of (wa·h + pa)(wb·h + pb)/h
// share one sign, so a sum that overflows only does where the result would: no wider product is needed,
// on 32-bit targets neither.
std::optional<std::int64_t> SplitProduct(TSplit a, TSplit b, std::int64_t h) {
  const std::optional<std::int64_t> wholes = Product(a.Whole, b.Whole);
  std::optional<std::int64_t> sum = wholes ? Product(*wholes, h) : std::nullopt;
  for (const std::optional<std::int64_t> term :
       {Product(a.Whole, b.Part), Product(a.Part, b.Whole),
        std::optional<std::int64_t>(RoundedQuotient(a.Part * b.Part, h))}) {  // each part below h ≤ 10^8
    sum = sum && term ? Sum(*sum, *term) : std::nullopt;
  }
  return sum;
}

constexpr std::size_t kMostDecimals = 6;

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<TBulkAmount> ParsedAmount(const TBulkChange& change) {
  std::u16string_view text = Trimmed(change.Amount);
  if (change.Kind == TBulkKind::Percent && text.ends_with(u'%')) text = Trimmed(text.substr(0, text.size() - 1));
  if (text.starts_with(u'+')) {
    text.remove_prefix(1);
    if (text.starts_with(u'+') || text.starts_with(u'-')) return std::nullopt;  // one sign: "+-5" is no number
  }
  std::u16string shown(text);
  std::u16string digits(text);
  std::int64_t denominator = 1;
  const std::size_t point = digits.find_first_of(u".,");
  if (change.Kind == TBulkKind::Percent && point != std::u16string::npos && digits.size() - point - 1 <= kMostDecimals) {
    for (std::size_t i = point + 1; i < digits.size(); ++i) denominator *= 10;
    digits.erase(point, 1);
    shown[point] = u'.';
  }
  // A point with no digits after it is no number; nor is a character beyond ASCII.
  const bool ascii = std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c < 0x80; });
  const std::optional<std::int64_t> numerator =
      point + 1 == shown.size() || !ascii ? std::nullopt
                                          : ParsedWholeNumber<std::int64_t>(std::string(digits.begin(), digits.end()));
  if (!numerator) return std::nullopt;
  if (change.Kind != TBulkKind::SetTo && !shown.starts_with(u'-')) shown.insert(0, u"+");
  return TBulkAmount{*numerator, denominator, shown};
}

std::u16string AmountRefusal(const TBulkChange& change) {
  return u"The amount \"" + change.Amount + u"\" is " +
         (change.Kind == TBulkKind::Percent ? u"no number" : u"no whole number");
}

std::optional<std::int64_t> Changed(std::int64_t old, TBulkKind kind, const TBulkAmount& amount) {
  switch (kind) {
    case TBulkKind::SetTo: return amount.Numerator;
    case TBulkKind::Add: return Sum(old, amount.Numerator);
    case TBulkKind::Percent: break;
  }
  const std::int64_t hundreds = 100 * amount.Denominator;  // at most 10^8: six decimals
  return SplitProduct(Split(old, hundreds), FactorSplit(amount.Numerator, hundreds), hundreds);
}

bool FitsSpeed(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

std::u16string AmountText(TBulkKind kind, const TBulkAmount& amount) {
  switch (kind) {
    case TBulkKind::Percent: return u"by " + amount.Text + u" %";
    case TBulkKind::Add: return u"by " + amount.Text;
    case TBulkKind::SetTo: break;
  }
  return u"to " + amount.Text;
}

}  // namespace klvr
