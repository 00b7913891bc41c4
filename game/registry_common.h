// What both registry back ends share: how a key path is given and the errors for a value of another type
// and for one too long.
#pragma once

#include <cstddef>
#include <string>

namespace klvr {

// The most UTF-16 characters of a string value taken: Windows takes no longer path.
inline constexpr std::size_t kMaxRegistryText = 32767;

// The key path below the root key: without leading backslashes, which name the root itself.
std::string SubkeyPath(const std::string& keyPath);

[[noreturn]] void ThrowInvalidDataType(const std::string& valueName);
// A string value longer than any Windows path, which the game's folder cannot be in.
[[noreturn]] void ThrowTextTooLong(const std::string& valueName);

}  // namespace klvr
