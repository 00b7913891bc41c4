/*
 * Finds the first reason why a value could not be written to a value line and read back unchanged.
 * CheckValueText throws that reason as an EValueTextError.
 */
#include "rules/value_check.h"

#include <iterator>

#include "rules/errors.h"
#include "rules/line_source.h"
#include "rules/value_line.h"

namespace klvr {

std::optional<std::string> ValueTextFault(std::string_view value, std::string_view fieldName) {
  // The array has no closing NUL, so the string_view below needs its size given.
  constexpr char kLineAndFileEnds[] = {'\r', '\n', kCtrlZ};
  const std::string field(fieldName);
  if (value.find_first_of(std::string_view(kLineAndFileEnds, std::size(kLineAndFileEnds))) != std::string_view::npos) {
    return "The " + field + " field holds a line break or Ctrl-Z, which a rules file cannot store";
  }
  if (value.find('\0') != std::string_view::npos) {
    return "The " + field + " field holds a NUL byte, which a rules file cannot store";
  }
  // Only the first character counts: blanks inside the value or at its end are read back as they
  // are.
  if (!value.empty() && IsBlank(value.front())) {
    return "The " + field + " value begins with a blank or a tab, which a rules file cannot keep";
  }
  // A value of exactly kMaxValueSize bytes passes, the same limit that SectionScan applies on
  // reading.
  if (value.size() > kMaxValueSize) {
    return "The " + field + " value is longer than " + std::to_string(kMaxValueSize >> 20) + " MiB, which no rules file holds";
  }
  return std::nullopt;
}

void CheckValueText(std::string_view value, std::string_view fieldName) {
  if (std::optional<std::string> fault = ValueTextFault(value, fieldName)) throw EValueTextError(*fault);
}

}  // namespace klvr
