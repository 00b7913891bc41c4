// The text of the error box, the one route by which errors reach the user.
#pragma once

#include <string>
#include <string_view>

namespace klvr {

// An exception's message (ANSI bytes) with a full stop appended when its last character sorts after ".".
std::string ErrorBoxText(std::string_view message);

}  // namespace klvr
