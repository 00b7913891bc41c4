// The buffering of TOutputFile, the same on every platform; the platform files hold the calls that reach
// the disk.
#include <cstring>

#include "rules/file_io.h"

namespace klvr {

void TOutputFile::WriteLong(std::string_view bytes) {
  Flush();
  // A long piece, as the unchanged stretches between catalog sections are, goes out from where it
  // stands: copying it into the buffer first would cost a pass over it and gain no call.
  if (bytes.size() >= kDirectWriteSize) return WriteAll(bytes.data(), bytes.size());
  std::memcpy(buffer_.data(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void TOutputFile::Flush() {
  WriteAll(buffer_.data(), used_);
  used_ = 0;
}

}  // namespace klvr
