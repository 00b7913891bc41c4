// What klvr-ie answers on its command line before any window opens: its version, and a short usage.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace klvr {

// The text to print for the program's only argument, "--version" or "--help"; nothing for any other
// command line, which starts the window.
std::optional<std::string> CommandLineAnswer(int argumentCount, std::string_view onlyArgument);

}  // namespace klvr
