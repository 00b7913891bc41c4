// What klvr-rules reports to its user: a refusal, with the file untouched, and trouble with a file.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace klvr {

// A mistake in the command line or in a patch; nothing has been written.
struct TUsageError {
  std::string Message;
};

// A file could not be read or written. Message keeps the system's own words; the report names File
// before them, as "klvr-rules: mine.txt: File not found".
struct TFileError {
  std::string File;
  std::string Message;
};

// "FILE: text", the form of every message that concerns one file.
inline std::string Concerning(std::string_view file, std::string_view text) {
  return std::string(file) + ": " + std::string(text);
}

// Runs work and turns every error it raises into trouble with file.
template <class F>
decltype(auto) ForFile(const std::string& file, F&& work) {
  try {
    return work();
  } catch (const std::exception& error) {
    throw TFileError{file, error.what()};
  }
}

}  // namespace klvr
