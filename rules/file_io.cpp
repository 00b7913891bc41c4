// The buffering of TOutputFile, the same on every platform; the platform files hold the calls that reach
// the disk.
#include <cstring>

#include "rules/file_io.h"

namespace klvr {

void TOutputFile::Write(std::string_view bytes) {
  if (bytes.size() > buffer_.size() - used_) {
    Flush();
    if (bytes.size() >= buffer_.size()) return WriteAll(bytes.data(), bytes.size());
  }
  std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void TOutputFile::Flush() {
  WriteAll(buffer_.data(), used_);
  used_ = 0;
}

}  // namespace klvr
