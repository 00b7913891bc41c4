#include "rules/speed.h"

#include <charconv>
#include <string>
#include <system_error>

#include "rules/errors.h"
#include "rules/value_line.h"

namespace klvr {
namespace {

std::string_view SpeedNumberText(std::string_view value) {
  std::size_t end = 0;
  while (end < value.size() && value[end] != '.' && !IsBlank(value[end])) ++end;
  return value.substr(0, end);
}

// The common speed, a digit or two and then the end, a "." or a blank, told without the general parse.
std::optional<std::int32_t> TryParseShortSpeed(std::string_view value) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto endsNumber = [&](std::size_t at) { return at == value.size() || value[at] == '.' || IsBlank(value[at]); };
  if (value.empty() || !isDigit(value[0])) return std::nullopt;
  if (endsNumber(1)) return value[0] - '0';
  if (isDigit(value[1]) && endsNumber(2)) return (value[0] - '0') * 10 + (value[1] - '0');
  return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> TryParseSpeed(std::string_view value) {
  if (const std::optional<std::int32_t> speed = TryParseShortSpeed(value)) return speed;
  std::string_view text = SpeedNumberText(value);
  if (text.starts_with('+') && !text.substr(1).starts_with('-')) text.remove_prefix(1);
  std::int32_t speed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), speed);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return speed;
}

std::int32_t ParseSpeed(std::string_view value) {
  const std::optional<std::int32_t> speed = TryParseSpeed(value);
  if (!speed) ThrowNotAnInteger(std::string(SpeedNumberText(value)));
  return *speed;
}

}  // namespace klvr
