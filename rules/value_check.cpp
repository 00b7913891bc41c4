#include "rules/value_check.h"

#include <iterator>
#include <string>

#include "rules/errors.h"
#include "rules/line_source.h"

namespace klvr {

void CheckValueText(std::string_view value, std::string_view fieldName) {
  constexpr char kLineAndFileEnds[] = {'\r', '\n', kCtrlZ};
  if (value.find_first_of(std::string_view(kLineAndFileEnds, std::size(kLineAndFileEnds))) != std::string_view::npos) {
    throw EValueTextError("The " + std::string(fieldName) + " field holds a line break or Ctrl-Z, which a rules " +
                          "file cannot store");
  }
  if (value.find('\0') != std::string_view::npos) {
    throw EValueTextError("The " + std::string(fieldName) + " field holds a NUL byte, which a rules file cannot " +
                          "store");
  }
}

}  // namespace klvr
