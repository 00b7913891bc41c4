// The whole-number speed that a Speed line's value gives, as the reader takes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "rules/value_line.h"

namespace klvr {

// The general case of TryParseSpeed.
std::optional<std::int32_t> TryParseAnySpeed(std::string_view value);

// The text up to the value's first ".", blank or end, as a signed 32-bit decimal. Nothing for any other
// text. The common speed, a digit or two and then the end, a "." or a blank, is told here, inline: every
// Speed line of a file is parsed when it is read and again when it is saved.
inline std::optional<std::int32_t> TryParseSpeed(std::string_view value) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto endsNumber = [&](std::size_t at) {
    return at == value.size() || value[at] == '.' || IsBlank(value[at]);
  };
  if (!value.empty() && isDigit(value[0])) {
    if (endsNumber(1)) return value[0] - '0';
    if (isDigit(value[1]) && endsNumber(2)) return (value[0] - '0') * 10 + (value[1] - '0');
  }
  return TryParseAnySpeed(value);
}
// The conversion error for a speed value that is no whole number.
[[noreturn]] void ThrowNotASpeed(std::string_view value);

// As TryParseSpeed, but a text that is no whole number is the conversion error.
inline std::int32_t ParseSpeed(std::string_view value) {
  if (const std::optional<std::int32_t> speed = TryParseSpeed(value)) return *speed;
  ThrowNotASpeed(value);
}

}  // namespace klvr
