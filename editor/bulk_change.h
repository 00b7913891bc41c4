// The arithmetic of "Change by...": the amount as typed (by N %, by +N / -N, or set to N), the new whole
// number of each value, rounded half away from zero, and a result too large for its field refused.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "editor/value_order.h"

namespace klvr {

enum class TBulkKind { Percent, Add, SetTo };

struct TBulkChange {
  TBulkKind Kind;
  std::u16string Amount;  // as typed; what is no number is refused
};

// The amount as a fraction: "-10", "+5" or, for a percentage, "12.5" or "12,5" (up to six decimals).
struct TBulkAmount {
  std::int64_t Numerator;
  std::int64_t Denominator;
  std::u16string Text;  // as the step names it: "-10", "+12.5"
};

// A whole number in the machine's form, or nothing where the text is none or the number too large.
template <class Number>
std::optional<Number> ParsedWholeNumber(std::string_view text) {
  Number number{};
  if (!IsWholeNumber(text)) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// The amount typed, or nothing where it is no number (no whole number, but for a percentage).
std::optional<TBulkAmount> ParsedAmount(const TBulkChange& change);
// Why an amount that ParsedAmount refuses is refused: "The amount "x" is no number".
std::u16string AmountRefusal(const TBulkChange& change);

// The new whole number of a value, or nothing where it would not fit 64 bits.
std::optional<std::int64_t> Changed(std::int64_t old, TBulkKind kind, const TBulkAmount& amount);

// Whether a result fits a speed's 32 bits.
bool FitsSpeed(std::int64_t value);

// The change as a step names it: "by +10 %", "by -5", "to 7".
std::u16string AmountText(TBulkKind kind, const TBulkAmount& amount);

}  // namespace klvr
