// The line that sets one of a unit's values: the key name, optional blanks, "=", then the value. The
// reader and the writer both tell such a line through ParseValueLine, so they never disagree about what a
// Cost line is.
#pragma once

#include <optional>
#include <string_view>

#include "rules/fields.h"

namespace klvr {

struct TValueLine {
  TField Field;
  std::string_view Value;  // after the "=" and the blanks that follow it, verbatim to the line end
};

// The blanks of a value line: around its "=", and where a speed's number ends.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::optional<TValueLine> ParseValueLine(std::string_view line);

}  // namespace klvr
