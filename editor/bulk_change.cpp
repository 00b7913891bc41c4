// The arithmetic of "Change by...", in 64-bit whole numbers checked at every step.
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
  if (text.starts_with(u'+')) text.remove_prefix(1);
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
  const std::optional<std::int64_t> hundreds = Product(100, amount.Denominator);
  const std::optional<std::int64_t> factor = hundreds ? Sum(*hundreds, amount.Numerator) : std::nullopt;
  const std::optional<std::int64_t> scaled = factor ? Product(old, *factor) : std::nullopt;
  if (!scaled) return std::nullopt;
  return RoundedQuotient(*scaled, *hundreds);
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
