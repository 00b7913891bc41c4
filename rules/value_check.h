// The check of a value that is to be written into a value line.
#pragma once

#include <string_view>

namespace klvr {

// Refuses a value that would not come back as the same one value line: a CR or an LF would end the
// line, a Ctrl-Z the whole file, and a NUL byte is no character of a text file. The error, an
// EValueTextError, names the field as fieldName gives it.
void CheckValueText(std::string_view value, std::string_view fieldName);

}  // namespace klvr
