// The whole-number speed that a Speed line's value gives, as the reader takes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace klvr {

// The text up to the value's first ".", blank or end, as a signed 32-bit decimal. Nothing for any other
// text.
std::optional<std::int32_t> TryParseSpeed(std::string_view value);
// As TryParseSpeed, but a text that is no whole number is the conversion error.
std::int32_t ParseSpeed(std::string_view value);

}  // namespace klvr
