// What both registry back ends share: how a key path is given and the error for a value of another type.
#pragma once

#include <string>

namespace klvr {

// The key path below the root key: without leading backslashes, which name the root itself.
std::string SubkeyPath(const std::string& keyPath);

[[noreturn]] void ThrowInvalidDataType(const std::string& valueName);

}  // namespace klvr
