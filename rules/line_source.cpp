#include "rules/line_source.h"

#include <cstring>

namespace klvr {
namespace {

constexpr std::size_t kReadSize = 1 << 18;

constexpr bool IsStop(char c) { return c == '\r' || c == '\n' || c == kCtrlZ; }

}  // namespace

TLineSource::TLineSource(TInputFile& file) : file_(file), buffer_(kReadSize) {}

bool TLineSource::Fill() {
  if (atEof_) return false;
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  if (buffer_.size() - end_ < kReadSize) buffer_.resize(end_ + kReadSize);
  const std::size_t got = file_.Read(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) atEof_ = true;
  end_ += got;
  return got > 0;
}

std::size_t TLineSource::FindStop(std::size_t from) const {
  const char* data = buffer_.data();
  while (from < end_ && !IsStop(data[from])) ++from;
  return from;
}

bool TLineSource::Next(TLine& line) {
  if (pos_ == end_ && !Fill()) return false;
  if (buffer_[pos_] == kCtrlZ) return false;

  std::size_t scanned = pos_;
  std::size_t stop;
  for (;;) {
    stop = FindStop(scanned);
    // A CR at the end of what is buffered may be the first half of CR LF.
    const bool complete = stop < end_ && !(buffer_[stop] == '\r' && stop + 1 == end_);
    if (complete || atEof_) break;
    scanned = stop - pos_;
    if (!Fill()) {
      stop = FindStop(scanned);
      break;
    }
    scanned += pos_;
  }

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
