// The base of the system's errors, and the errors of rules-file input and output and of number
// conversion. Their texts are the messages the user sees.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace klvr {

// An error of this system: what() is the message the user sees, in the rules files' 8-bit text
// (Windows-1252). The error box shows that message (editor/error_text.h); an error whose box says more
// than its bytes can (a character the code page has no byte for, the path of a file as the windows show
// it) derives from the editor's EBoxError, as only the editor knows the box and its UTF-16.
class EError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What went wrong with a file, independent of the platform's own error codes.
enum class TIoCause { FileNotFound, InvalidFilename, TooManyOpenFiles, AccessDenied, DiskFull, Other };

class EInOutError : public EError {
 public:
  // The platform's code is kept for "I/O error %d", the message of causes without a name of their own.
  EInOutError(TIoCause cause, int platformCode);
  TIoCause Cause() const { return cause_; }
  int PlatformCode() const { return platformCode_; }

 private:
  TIoCause cause_;
  int platformCode_;
};

// A text that should have been a whole number.
class EConvertError : public EError {
 public:
  using EError::EError;
};

// A value that no line of a rules file can hold.
class EValueTextError : public EError {
 public:
  using EError::EError;
};

// A line of a rules file too long for any value, refused rather than held.
class ELongValueError : public EError {
 public:
  using EError::EError;
};

// A save that found another save of the same folder still running, and waited for it in vain.
class ESaveBusyError : public EError {
 public:
  using EError::EError;
};

std::string IoErrorMessage(TIoCause cause, int platformCode);
// The message the user sees for an error: its own text, but "Out of memory" where memory ran out, whose
// exception tells no user anything.
std::string ErrorMessage(const std::exception& error);
[[noreturn]] void ThrowNotAnInteger(const std::string& text);

}  // namespace klvr
