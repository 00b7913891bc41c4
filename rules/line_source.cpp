#include "rules/line_source.h"

#include <algorithm>
#include <cstring>

namespace klvr {

TLineSource::TLineSource(TInputFile& file, const TLineBuffering& buffering)
    : file_(file), readSize_(std::max<std::size_t>(buffering.ReadSize, 1)),
      buffer_(std::max<std::size_t>(buffering.InitialBufferSize, 1)) {}

bool TLineSource::Fill() {
  if (atEof_) return false;
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  if (buffer_.size() - end_ < readSize_) buffer_.Grow(std::max(2 * buffer_.size(), end_ + readSize_), end_);
  const std::size_t got = file_.Read(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) atEof_ = true;
  end_ += got;
  return got > 0;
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

}  // namespace klvr
