// What klvr-rules reports to its user besides a refusal (an ERefusal, with the file untouched): trouble
// with a file.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "rules/errors.h"
#include "rules/refusal.h"

namespace klvr {

// A file could not be read or written: the file, as the command line names it, before the system's own
// words, which the report gives as "klvr-rules: mine.txt: File not found".
class TFileError : public EError {
 public:
  TFileError(std::string_view file, std::string_view message) : EError(Concerning(file, message)) {}
};

// Runs work and turns every error it raises into trouble with file (memory that ran out among them),
// except a refusal of what the user gave, which is bad usage, and trouble that names its file already.
template <class F>
decltype(auto) ForFile(const std::string& file, F&& work) {
  try {
    return work();
  } catch (const ERefusal&) {
    throw;
  } catch (const TFileError&) {
    throw;
  } catch (const std::exception& error) {
    throw TFileError(file, ErrorMessage(error));
  }
}

}  // namespace klvr
