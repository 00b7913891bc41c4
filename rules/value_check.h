// The check of a value that is to be written into a value line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace klvr {

// Why a value would not come back from a later read as it was written into its value line, or nothing
// when it would: a CR or an LF would end the line, a Ctrl-Z the whole file, a blank or a tab at its start
// would be passed over with the blanks after "=", a NUL byte is no character of a text file, and a read
// refuses a value longer than kMaxValueSize. The
// reason names the field as fieldName gives it.
std::optional<std::string> ValueTextFault(std::string_view value, std::string_view fieldName);

// Refuses such a value with an EValueTextError whose message is the reason.
void CheckValueText(std::string_view value, std::string_view fieldName);

}  // namespace klvr
