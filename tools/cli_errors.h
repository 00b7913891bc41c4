// What klvr-rules reports to its user besides a refusal (an ERefusal, with the file untouched): trouble
// with a file.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "rules/refusal.h"

namespace klvr {

// A file could not be read or written. Message keeps the system's own words; the report names File
// before them, as "klvr-rules: mine.txt: File not found".
struct TFileError {
  std::string File;
  std::string Message;
};

// Runs work and turns every error it raises into trouble with file, except a refusal of what the user
// gave, which is bad usage.
template <class F>
decltype(auto) ForFile(const std::string& file, F&& work) {
  try {
    return work();
  } catch (const ERefusal&) {
    throw;
  } catch (const std::exception& error) {
    throw TFileError{file, error.what()};
  }
}

}  // namespace klvr
