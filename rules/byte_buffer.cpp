// The buffers of reads and saves come and go with every file. Each thread keeps the last two given back,
// up to a size, for its next buffers of at most their size: a process that reads and saves many files
// (the editor reads a file before it saves it; a fuzz target handles thousands a minute) allocates them
// once, where a large allocation would map fresh memory each time.
#include "rules/byte_buffer.h"

#include <array>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define KLVR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KLVR_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef KLVR_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace klvr {
namespace {

constexpr std::size_t kLargestSpare = 4 << 20;

struct TSpare {
  std::unique_ptr<char[]> Bytes;
  std::size_t Capacity = 0;
};

thread_local std::array<TSpare, 2> spares;

// The room past a buffer's end is out of bounds for AddressSanitizer, as it would be in an allocation of
// the buffer's own size.
void MarkInBounds([[maybe_unused]] const char* bytes, [[maybe_unused]] std::size_t size) {
#ifdef KLVR_ADDRESS_SANITIZER
  ASAN_UNPOISON_MEMORY_REGION(bytes, size);
#endif
}

void MarkOutOfBounds([[maybe_unused]] const char* bytes, [[maybe_unused]] std::size_t size) {
#ifdef KLVR_ADDRESS_SANITIZER
  ASAN_POISON_MEMORY_REGION(bytes, size);
#endif
}

// The smallest spare that holds size bytes and not twice as many, or a new allocation of size: a small
// buffer, quick to allocate, leaves the large spares to the large buffers.
TSpare Take(std::size_t size) {
  TSpare* best = nullptr;
  for (TSpare& spare : spares) {
    const bool fits = spare.Capacity >= size && spare.Capacity / 2 <= size;
    if (spare.Bytes && fits && (!best || spare.Capacity < best->Capacity)) best = &spare;
  }
  if (!best) return {std::make_unique_for_overwrite<char[]>(size), size};
  return std::exchange(*best, {});
}

// Kept in place of an empty slot or of a smaller spare; otherwise freed. Its first size bytes are in
// bounds.
void GiveBack(std::unique_ptr<char[]> bytes, std::size_t size, std::size_t capacity) {
  if (!bytes || capacity > kLargestSpare) return;
  MarkInBounds(bytes.get() + size, capacity - size);
  TSpare* smallest = &spares[0];
  for (TSpare& spare : spares) {
    if (spare.Capacity < smallest->Capacity) smallest = &spare;
  }
  if (smallest->Capacity < capacity) *smallest = {std::move(bytes), capacity};
}

}  // namespace

TByteBuffer::TByteBuffer(std::size_t size) : size_(size) {
  TSpare spare = Take(size);
  bytes_ = std::move(spare.Bytes);
  capacity_ = spare.Capacity;
  MarkOutOfBounds(bytes_.get() + size_, capacity_ - size_);
}

TByteBuffer::~TByteBuffer() { GiveBack(std::move(bytes_), size_, capacity_); }

void TByteBuffer::Grow(std::size_t size, std::size_t kept) {
  if (size <= size_) return;
  if (size <= capacity_) {
    MarkInBounds(bytes_.get() + size_, size - size_);
    size_ = size;
    return;
  }
  TSpare grown = Take(size);
  MarkOutOfBounds(grown.Bytes.get() + size, grown.Capacity - size);
  std::memcpy(grown.Bytes.get(), bytes_.get(), kept);
  GiveBack(std::exchange(bytes_, std::move(grown.Bytes)), size_, capacity_);
  size_ = size;
  capacity_ = grown.Capacity;
}

}  // namespace klvr
