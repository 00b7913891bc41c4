// A growable run of bytes that is not zero-filled: the file buffers are written before they are read,
// and filling them first would cost a pass over memory for every small file.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

namespace klvr {

class TByteBuffer {
 public:
  explicit TByteBuffer(std::size_t size) : bytes_(std::make_unique_for_overwrite<char[]>(size)), size_(size) {}

  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  char operator[](std::size_t i) const { return bytes_[i]; }

  // Grows to at least size bytes, keeping the first kept bytes.
  void Grow(std::size_t size, std::size_t kept) {
    if (size <= size_) return;
    auto grown = std::make_unique_for_overwrite<char[]>(size);
    std::memcpy(grown.get(), bytes_.get(), kept);
    bytes_ = std::move(grown);
    size_ = size;
  }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_;
};

}  // namespace klvr
