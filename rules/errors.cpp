/*
 * Turns failures into user-facing text: a file error's message is fixed when the exception is
 * built, and ErrorMessage later reads it back.
 */
#include "rules/errors.h"

#include <new>

#include "rules/patch_line.h"

namespace klvr {

std::string IoErrorMessage(TIoCause cause, int platformCode) {
  switch (cause) {
    case TIoCause::FileNotFound: return "File not found";
    case TIoCause::InvalidFilename: return "Invalid filename";
    case TIoCause::TooManyOpenFiles: return "Too many open files";
    case TIoCause::AccessDenied: return "File access denied";
    case TIoCause::DiskFull: return "Disk full";
    case TIoCause::Other: break;
  }
  // Other ends here, so a platform code of 5 gives "I/O error 5".
  return "I/O error " + std::to_string(platformCode);
}

std::string ErrorMessage(const std::exception& error) {
  // Also matches classes derived from bad_alloc, such as std::bad_array_new_length.
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return "Out of memory";
  return error.what();
}

EInOutError::EInOutError(TIoCause cause, int platformCode)
    : EError(IoErrorMessage(cause, platformCode)), cause_(cause), platformCode_(platformCode) {}

void ThrowNotAnInteger(const std::string& text) { throw EConvertError(Quoted(text) + " is not a valid integer value"); }

}  // namespace klvr
