#include "rules/line_source.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace klvr {
namespace {

constexpr std::size_t kReadSize = 1 << 16;
constexpr std::size_t kInitialBufferSize = 1 << 18;

constexpr bool IsStop(char c) { return c == '\r' || c == '\n' || c == kCtrlZ; }

// Marks the bytes of a word that equal the byte repeated in pattern. The lowest mark is always exact;
// marks above it may be false, so only the lowest one is used.
constexpr std::uint64_t MarkEqualBytes(std::uint64_t word, std::uint64_t pattern) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  const std::uint64_t v = word ^ pattern;
  return (v - kOnes) & ~v & kHighs;
}

constexpr std::uint64_t Repeated(char c) { return 0x0101010101010101ull * static_cast<unsigned char>(c); }

// Whether any byte of a word is below kCtrlZ + 1, as every stop byte is: a cheap first test that
// passes over most words of text.
constexpr bool MayHoldStop(std::uint64_t word) {
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  return ((word - Repeated(kCtrlZ + 1)) & ~word & kHighs) != 0;
}

}  // namespace

TLineSource::TLineSource(TInputFile& file) : file_(file), buffer_(kInitialBufferSize) {}

bool TLineSource::Fill() {
  if (atEof_) return false;
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  if (buffer_.size() - end_ < kReadSize) buffer_.Grow(2 * buffer_.size(), end_);
  const std::size_t got = file_.Read(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) atEof_ = true;
  end_ += got;
  return got > 0;
}

std::size_t TLineSource::FindStop(std::size_t from) const {
  const char* data = buffer_.data();
  if constexpr (std::endian::native == std::endian::little) {
    // Eight bytes at a time: lines are short, so the per-line cost matters more than the per-byte one.
    for (; from + 8 <= end_; from += 8) {
      std::uint64_t word;
      std::memcpy(&word, data + from, sizeof word);
      if (!MayHoldStop(word)) continue;
      const std::uint64_t marks = MarkEqualBytes(word, Repeated('\r')) | MarkEqualBytes(word, Repeated('\n')) |
                                  MarkEqualBytes(word, Repeated(kCtrlZ));
      if (marks != 0) return from + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
    }
  }
  while (from < end_ && !IsStop(data[from])) ++from;
  return from;
}

std::size_t TLineSource::FindStopAfterFill(std::size_t stop) {
  // The stop was not found, or is the last byte buffered and so may be the CR of a CR LF.
  while (stop + 1 >= end_ && !atEof_) {
    const std::size_t scanned = stop - pos_;
    Fill();
    stop = FindStop(pos_ + scanned);
  }
  return stop;
}

bool TLineSource::Next(TLine& line) {
  if (pos_ == end_ && !Fill()) return false;
  if (buffer_[pos_] == kCtrlZ) return false;

  std::size_t stop = FindStop(pos_);
  if (stop + 1 >= end_) stop = FindStopAfterFill(stop);

  std::size_t endLength = 0;
  if (stop < end_ && buffer_[stop] != kCtrlZ) {
    endLength = (buffer_[stop] == '\r' && stop + 1 < end_ && buffer_[stop + 1] == '\n') ? 2 : 1;
  }
  line.Text = std::string_view(buffer_.data() + pos_, stop - pos_);
  line.End = std::string_view(buffer_.data() + stop, endLength);
  pos_ = stop + endLength;
  return true;
}

}  // namespace klvr
