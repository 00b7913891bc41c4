/*
 * Reduces key paths to the form both back ends look up, and words their shared errors.
 */
#include "game/registry_common.h"

#include "game/registry.h"

namespace klvr {

std::string SubkeyPath(const std::string& keyPath) {
  const std::size_t start = keyPath.find_first_not_of('\\');
  // For an empty path or backslashes alone, substr(npos) would throw std::out_of_range.
  return start == std::string::npos ? std::string() : keyPath.substr(start);
}

void ThrowInvalidDataType(const std::string& valueName) {
  throw ERegistryError("Invalid data type for '" + valueName + "'");
}

void ThrowTextTooLong(const std::string& valueName) {
  throw ERegistryError("'" + valueName + "' is longer than " + std::to_string(kMaxRegistryText) +
                       " characters, which no Windows path is");
}

}  // namespace klvr
