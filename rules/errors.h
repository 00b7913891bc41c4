// The errors of rules-file input and output and of number conversion. Their texts are the messages the
// user sees.
#pragma once

#include <stdexcept>
#include <string>

namespace klvr {

// What went wrong with a file, independent of the platform's own error codes.
enum class TIoCause { FileNotFound, InvalidFilename, TooManyOpenFiles, AccessDenied, DiskFull, Other };

class EInOutError : public std::runtime_error {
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
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value that no line of a rules file can hold.
class EValueTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A save that found another save of the same folder still running, and waited for it in vain.
class ESaveBusyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string IoErrorMessage(TIoCause cause, int platformCode);
[[noreturn]] void ThrowNotAnInteger(const std::string& text);

}  // namespace klvr
