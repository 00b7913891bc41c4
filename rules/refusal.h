// A refusal of what the user gave (a unit key, a field name, a value, a line of a patch): its text is the
// reason the user sees, and nothing has been written.
#pragma once

#include <string>
#include <string_view>

#include "rules/errors.h"

namespace klvr {

class ERefusal : public EError {
 public:
  using EError::EError;
};

// "FILE: text", the form of every message that concerns one file.
inline std::string Concerning(std::string_view file, std::string_view text) {
  return std::string(file) + ": " + std::string(text);
}

}  // namespace klvr
