// A growable run of bytes that is not zero-filled: the file buffers are written before they are read,
// and filling them first would cost a pass over memory for every small file.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

namespace klvr {

class TByteBuffer {
 public:
  explicit TByteBuffer(std::size_t size);
  ~TByteBuffer();
  TByteBuffer(const TByteBuffer&) = delete;
  TByteBuffer& operator=(const TByteBuffer&) = delete;

  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  char operator[](std::size_t i) const { return bytes_[i]; }

  // Grows to at least size bytes, keeping the first kept bytes.
  void Grow(std::size_t size, std::size_t kept);

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_;
  std::size_t capacity_;  // the bytes allocated, of which the first size_ are the buffer's
};

}  // namespace klvr
