/*
 * Parses the speeds that the inline TryParseSpeed leaves over, signed or longer ones, and quotes
 * the same cut of the text in the error.
 */
#include "rules/speed.h"

#include <charconv>
#include <string>
#include <system_error>

#include "rules/errors.h"

namespace klvr {
namespace {

std::string_view SpeedNumberText(std::string_view value) {
  std::size_t end = 0;
  while (end < value.size() && value[end] != '.' && !IsBlank(value[end])) ++end;
  return value.substr(0, end);
}

}  // namespace

std::optional<std::int32_t> TryParseAnySpeed(std::string_view value) {
  std::string_view text = SpeedNumberText(value);
  // from_chars takes a minus but no plus, so one plus is dropped; "+-5" keeps its plus and fails
  // rather than giving -5.
  if (text.starts_with('+') && !text.substr(1).starts_with('-')) text.remove_prefix(1);
  std::int32_t speed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), speed);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return speed;
}

void ThrowNotASpeed(std::string_view value) { ThrowNotAnInteger(std::string(SpeedNumberText(value))); }

}  // namespace klvr
