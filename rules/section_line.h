// The line that ends a section: it starts with "[" or " [". Every catalog header is such a line.
#pragma once

#include <string_view>

namespace klvr {

inline bool IsNextSectionLine(std::string_view line) {
  return !line.empty() && (line[0] == '[' || (line[0] == ' ' && line.size() > 1 && line[1] == '['));
}

}  // namespace klvr
