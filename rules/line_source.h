// Splits a rules file into lines without decoding a byte. CR LF, a CR alone and an LF alone each end a
// line; a Ctrl-Z ends the text. Memory is bounded by the longest line, not by the file.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "rules/byte_buffer.h"
#include "rules/file_io.h"

namespace klvr {

struct TLine {
  std::string_view Text;  // without its line end
  std::string_view End;   // "\r\n", "\r", "\n", or empty for a last line without one
};

inline constexpr char kCtrlZ = 26;

// The least room the line source keeps for one read of the file, and the buffer it starts with; the
// buffer grows to hold the longest line. Tests give small sizes so that line ends and a Ctrl-Z fall across refills.
struct TLineBuffering {
  std::size_t ReadSize = 1 << 16;
  std::size_t InitialBufferSize = 1 << 18;
};

class TLineSource {
 public:
  explicit TLineSource(TInputFile& file, const TLineBuffering& buffering = {});

  // The next line, valid until the next call; false at the end of the text.
  bool Next(TLine& line) {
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

  // After the end of the text: hands the bytes from a Ctrl-Z to the end of the file to sink, in pieces.
  template <class Sink>
  void ForEachRestPiece(Sink&& sink) {
    for (;;) {
      if (pos_ < end_) sink(std::string_view(buffer_.data() + pos_, end_ - pos_));
      pos_ = end_ = 0;
      if (!Fill()) return;
    }
  }

 private:
  // Reads more of the file after the unconsumed bytes; false when the file has nothing more.
  bool Fill();
  static constexpr bool IsStop(char c) { return c == '\r' || c == '\n' || c == kCtrlZ; }

  static constexpr std::uint64_t Repeated(char c) {
    return 0x0101010101010101ull * static_cast<unsigned char>(c);
  }

  // Marks the bytes of a word that equal the byte repeated in pattern. The lowest mark is always
  // exact; marks above it may be false, so only the lowest one is used.
  static constexpr std::uint64_t MarkEqualBytes(std::uint64_t word, std::uint64_t pattern) {
    const std::uint64_t v = word ^ pattern;
    return (v - Repeated(1)) & ~v & Repeated('\x80');
  }

  // Whether any byte of a word is below kCtrlZ + 1, as every stop byte is: a cheap first test that
  // passes over most words of text.
  static constexpr bool MayHoldStop(std::uint64_t word) {
    return ((word - Repeated(kCtrlZ + 1)) & ~word & Repeated('\x80')) != 0;
  }

  // Position of the first CR, LF or Ctrl-Z from a position, or end_. Lines are short, so it goes
  // eight bytes at a time to keep the cost per line low.
  std::size_t FindStop(std::size_t from) const {
    const char* data = buffer_.data();
    if constexpr (std::endian::native == std::endian::little) {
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

  // FindStop when the stop may lie beyond what is buffered.
  std::size_t FindStopAfterFill(std::size_t stop);

  TInputFile& file_;
  std::size_t readSize_;
  TByteBuffer buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool atEof_ = false;
};

}  // namespace klvr
