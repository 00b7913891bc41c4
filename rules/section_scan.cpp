/*
 * Words the error that ends a scan at an overlong value line; the shift by 20 turns the byte limit
 * into whole MiB.
 */
#include "rules/section_scan.h"

#include <string>

#include "rules/errors.h"

namespace klvr {

void RefuseLongValueLine(TLineSource& source, const TLine& line, TField field) {
  throw ELongValueError("The " + std::string(KeyName(field)) + " value on line " +
                        std::to_string(source.LineNumberOf(line)) + " is longer than " +
                        std::to_string(kMaxValueSize >> 20) + " MiB, which no rules file holds");
}

}  // namespace klvr
