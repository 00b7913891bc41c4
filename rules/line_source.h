// Splits a rules file into lines without decoding a byte. CR LF, a CR alone and an LF alone each end a
// line; a Ctrl-Z ends the text. Memory is bounded by the longest line that is taken whole, not by the
// file: a line may be taken within a limit, and passed over in pieces however long it is.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/byte_buffer.h"
#include "rules/file_io.h"
#include "rules/section_starts.h"

namespace klvr {

struct TLine {
  std::string_view Text;  // without its line end
  std::string_view End;   // "\r\n", "\r", "\n", or empty for a last line without one
  bool Whole = true;      // false: Text is the start of a longer line, and End is empty
};

inline constexpr char kCtrlZ = 26;

// A search for the stops (CR, LF, Ctrl-Z) among the 64 bytes from p: one bit a byte, lowest bit first.
using TStopSearch = std::uint64_t (*)(const char* p);

std::uint64_t StopsIn64BytesPortably(const char* p);
#if defined(__i386__) || defined(__x86_64__)
#define KLVR_SSE2_STOP_SEARCH 1
// With SSE2, also in a build for x86 processors without it: only FastestStopSearch decides to call it.
std::uint64_t StopsIn64BytesWithSse2(const char* p);
#endif
// The SSE2 search where the processor runs it (chosen at run time where the build may run on processors
// without it, as the 32-bit Windows build may), else the portable one.
TStopSearch FastestStopSearch();

// The least room the line source keeps for one read of the file, and the buffer it starts with; the
// buffer grows to hold the longest line. And the buffer a save writes its new file through. Tests give
// small sizes so that line ends and a Ctrl-Z fall across refills, and each search in turn; fuzz targets,
// so that an input costs no large allocation.
struct TLineBuffering {
  std::size_t ReadSize = 1 << 20;
  std::size_t InitialBufferSize = (1 << 20) + (1 << 16);
  TStopSearch StopSearch = nullptr;  // nothing: FastestStopSearch()
  std::size_t OutputBufferSize = TOutputFile::kBufferSize;
};

class TLineSource {
 public:
  explicit TLineSource(TReadStream& file, const TLineBuffering& buffering = {});

  static constexpr std::size_t kAnyLength = ~std::size_t{0};

  // The next line, valid until the next call; false at the end of the text. A line longer than limit
  // comes as its first limit bytes, not Whole, and stays where it is: Next may take it again within a
  // larger limit, or SkipLine pass over it. So the buffer never holds more than limit bytes of one line.
  bool Next(TLine& line, std::size_t limit = kAnyLength) {
    if (pos_ == end_ && !Fill()) return false;
    if (buffer_[pos_] == kCtrlZ) return false;

    std::size_t stop = FindStop(pos_);
    if (stop + 1 >= end_) stop = FindStopAfterFill(stop, limit);

    const char* data = buffer_.data();
    if (stop - pos_ > limit) {
      line.Text = std::string_view(data + pos_, limit);
      line.End = {};
      line.Whole = false;
      return true;
    }
    line.Whole = true;
    std::size_t endLength = 0;
    if (stop + 1 < end_) {  // as for all but the last line: the byte after the stop is there to look at
      endLength = data[stop] == kCtrlZ ? 0 : 1 + (data[stop] == '\r' && data[stop + 1] == '\n');
    } else if (stop < end_) {
      endLength = data[stop] == kCtrlZ ? 0 : 1;
    }
    line.Text = std::string_view(data + pos_, stop - pos_);
    line.End = std::string_view(data + stop, endLength);
    pos_ = stop + endLength;
    return true;
  }

  // Passes over the lines up to the next one that starts with "[" or " [" and that starts may start, or
  // up to a Ctrl-Z or the end, handing their bytes to sink in pieces without splitting them into lines.
  // Far faster than Next where nothing but the next section of interest matters. Call it where a line
  // starts.
  template <class Sink>
  void SkipToNextSectionLine(Sink&& sink, const TSectionStarts& starts = AnySectionStart()) {
    bool atLineStart = true;  // whether pos_ starts a line
    for (;;) {
      if (end_ - pos_ < 2 && !atEof_) {
        Fill();
        continue;
      }
      const std::size_t found = FindSectionLine(atLineStart, starts);
      const char* data = buffer_.data();
      const void* ctrlZ = std::memchr(data + pos_, kCtrlZ, found - pos_);
      const std::size_t stop = ctrlZ ? static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - data) : found;
      // Two bytes stay when nothing was found, so that a line start across the refill is still seen.
      const std::size_t handed = stop < end_ || atEof_ ? stop : std::max(pos_, end_ - 2);
      if (handed > pos_) {
        sink(std::string_view(data + pos_, handed - pos_));
        atLineStart = data[handed - 1] == '\r' || data[handed - 1] == '\n';
        pos_ = handed;
      }
      if (stop < end_ || atEof_) return;
      Fill();
    }
  }

  // Passes over the lines whose first byte mayMatter does not hold, handing them to sink as they are,
  // up to a line whose first byte it holds, which NextByte then gives; false at the end of the file.
  template <class Sink>
  bool SkipLinesThatCannotMatter(const std::array<bool, 256>& mayMatter, Sink&& sink) {
    for (;;) {
      if (pos_ == end_ && !Fill()) return false;
      // The lines that the buffer holds whole, one stop search each.
      std::size_t at = pos_;
      while (at < end_ && !mayMatter[static_cast<unsigned char>(buffer_[at])]) {
        const std::size_t stop = FindStop(at);
        if (stop + 1 >= end_ || buffer_[stop] == kCtrlZ) break;
        at = stop + 1 + (buffer_[stop] == '\r' && buffer_[stop + 1] == '\n');
      }
      if (at > pos_) {
        sink(std::string_view(buffer_.data() + pos_, at - pos_));
        pos_ = at;
      }
      if (pos_ == end_) continue;
      if (mayMatter[static_cast<unsigned char>(buffer_[pos_])]) return true;
      SkipLine(sink);
    }
  }

  // The first byte of the next line, where SkipLinesThatCannotMatter has just found one.
  char NextByte() const { return buffer_[pos_]; }

  // Passes over the next line and its line end, handing them to sink in pieces, however long it is; a
  // Ctrl-Z ends it as it ends the text.
  template <class Sink>
  void SkipLine(Sink&& sink) {
    for (;;) {
      if (pos_ == end_ && !Fill()) return;
      const std::size_t stop = FindStop(pos_);
      // A CR at the end of what is buffered may be followed by an LF that belongs to the line end.
      const bool mayGoOn = stop == end_ || (stop + 1 == end_ && buffer_[stop] == '\r' && !atEof_);
      std::size_t handed = stop;
      if (!mayGoOn && buffer_[stop] != kCtrlZ) {
        handed = stop + 1 + (buffer_[stop] == '\r' && stop + 1 < end_ && buffer_[stop + 1] == '\n');
      }
      if (handed > pos_) sink(std::string_view(buffer_.data() + pos_, handed - pos_));
      pos_ = handed;
      if (!mayGoOn) return;
      Fill();
    }
  }

  // The number of the line that line (as the last call of Next gave it) is, counting from 1. It reads the
  // file from its start again: what is to be read after it cannot be read.
  std::uint64_t LineNumberOf(const TLine& line);

  // After the end of the text: hands the bytes from a Ctrl-Z to the end of the file to sink, in pieces.
  template <class Sink>
  void ForEachRestPiece(Sink&& sink) {
    for (;;) {
      if (pos_ < end_) sink(std::string_view(buffer_.data() + pos_, end_ - pos_));
      dropped_ += end_;
      pos_ = end_ = 0;
      if (!Fill()) return;
    }
  }

  // Where the first line from pos_ that starts with "[" or " [" and that starts may start starts, or end_.
  std::size_t FindSectionLine(bool atLineStart, const TSectionStarts& starts) const;

  static const TSectionStarts& AnySectionStart();

  // Reads more of the file after the unconsumed bytes; false when the file has nothing more.
  bool Fill();
  // Calls hook before the buffered bytes move or make room, while the views into them still hold, until
  // it is popped again; the last pushed is popped first.
  void PushBeforeRefill(std::function<void()> hook) { beforeRefill_.push_back(std::move(hook)); }
  void PopBeforeRefill() { beforeRefill_.pop_back(); }
  static constexpr bool IsStop(char c) { return c == '\r' || c == '\n' || c == kCtrlZ; }
  // The room the buffer takes now: what reading costs in memory beyond the values kept.
  std::size_t BufferSize() const { return buffer_.size(); }

 private:
  static constexpr std::size_t kBlock = 64;

  // Position of the first CR, LF or Ctrl-Z from a position, or end_. The stops of a block of 64 bytes
  // are found at once as a bit mask, so a line costs little more than a bit scan.
  std::size_t FindStop(std::size_t from) {
    for (;;) {
      // One unsigned comparison tells whether from lies in the block; never for kNoBlock.
      const std::size_t offset = from - blockStart_;
      if (offset >= kBlock) {
        if (from + kBlock > end_) return FindStopByteByByte(from);
        blockStart_ = from;
        blockStops_ = stopsIn64Bytes_(buffer_.data() + from);
        continue;
      }
      const std::uint64_t ahead = blockStops_ >> offset;
      if (ahead != 0) return from + static_cast<std::size_t>(std::countr_zero(ahead));
      from = blockStart_ + kBlock;
    }
  }

  std::size_t FindStopByteByByte(std::size_t from) const {
    const char* data = buffer_.data();
    while (from < end_ && !IsStop(data[from])) ++from;
    return from;
  }

  // FindStop when the stop may lie beyond what is buffered, as far as limit bytes of the line.
  std::size_t FindStopAfterFill(std::size_t stop, std::size_t limit);

  TReadStream& file_;
  TStopSearch stopsIn64Bytes_;
  std::size_t readSize_;
  TByteBuffer buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::uint64_t dropped_ = 0;  // the bytes of the file before the buffer's first
  bool atEof_ = false;
  // blockStops_ holds the stops of the 64 bytes from blockStart_, unless blockStart_ is kNoBlock, which no
  // position of a buffer reaches.
  static constexpr std::size_t kNoBlock = ~std::size_t{0} - kBlock + 1;
  std::size_t blockStart_ = kNoBlock;
  std::uint64_t blockStops_ = 0;
  std::vector<std::function<void()>> beforeRefill_;
};

}  // namespace klvr
