// Calls that may hang or that change the process (a limit on file size), run in a child of their own.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace klvr::test {

// Runs call in a forked child and gives back the text it returned; nothing when the child did not finish
// within bound, which it is then killed for, or died otherwise.
std::optional<std::string> TextFromChild(const std::function<std::string()>& call,
                                         std::chrono::seconds bound = std::chrono::seconds(10));

}  // namespace klvr::test
