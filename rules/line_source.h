// Splits a rules file into lines without decoding a byte. CR LF, a CR alone and an LF alone each end a
// line; a Ctrl-Z ends the text. Memory is bounded by the longest line, not by the file.
#pragma once

#include <cstddef>
#include <string_view>

#include "rules/byte_buffer.h"
#include "rules/file_io.h"

namespace klvr {

struct TLine {
  std::string_view Text;  // without its line end
  std::string_view End;   // "\r\n", "\r", "\n", or empty for a last line without one
};

inline constexpr char kCtrlZ = 26;

class TLineSource {
 public:
  explicit TLineSource(TInputFile& file);

  // The next line, valid until the next call; false at the end of the text.
  bool Next(TLine& line);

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
  // Position of the first CR, LF or Ctrl-Z from a position, or end_.
  std::size_t FindStop(std::size_t from) const;
  std::size_t FindStopAfterFill(std::size_t stop);

  TInputFile& file_;
  TByteBuffer buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool atEof_ = false;
};

}  // namespace klvr
