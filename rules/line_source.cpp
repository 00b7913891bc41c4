/*
 * Keeps the unread part of the file in buffer_ from pos_ to end_ and finds where lines and
 * sections stop in it. Fill adds bytes from the file, and may move the unread ones to the front,
 * so a position kept across it must be counted from pos_. The stop searches turn 64 bytes into a
 * bit mask each, and must agree bit for bit, since any of them may be chosen. LineNumberOf rewinds
 * the shared stream, which ends ordinary reading.
 */
#include "rules/line_source.h"

#include <algorithm>
#include <cstring>
#if defined(KLVR_SSE2_STOP_SEARCH)
#include <emmintrin.h>
#endif

namespace klvr {
namespace {

constexpr std::uint64_t Repeated(unsigned char c) { return 0x0101010101010101ull * c; }

// The high bit of every byte of word that equals c, exactly.
constexpr std::uint64_t HighBitsWhereEqual(std::uint64_t word, unsigned char c) {
  // A byte equal to c becomes zero. Adding 0x7f to the low seven bits sets the high bit for any
  // other value (1 gives 0x80, 0 gives 0x7f) and never carries into the next byte, so a neighbour
  // cannot cause a false hit.
  const std::uint64_t v = word ^ Repeated(c);
  const std::uint64_t low7 = Repeated(0x7f);
  return ~(((v & low7) + low7) | v) & Repeated(0x80);
}

}  // namespace

#if defined(KLVR_SSE2_STOP_SEARCH)
__attribute__((target("sse2"))) std::uint64_t StopsIn64BytesWithSse2(const char* p) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  std::uint64_t stops = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
                                      _mm_cmpeq_epi8(bytes, ctrlZ));
    // Each round gives 16 bits, the second landing in bits 16 to 31. They are widened before the
    // shift, which reaches 48.
    stops |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(hits))) << (16 * i);
  }
  return stops;
}
#endif

std::uint64_t StopsIn64BytesPortably(const char* p) {
  std::uint64_t stops = 0;
  for (int i = 0; i < 8; ++i) {
    std::uint64_t word = 0;
    // Built byte by byte so that p[8 * i] is lowest on a processor of either byte order; the bit
    // order of the mask depends on it.
    for (int b = 0; b < 8; ++b) word |= std::uint64_t{static_cast<unsigned char>(p[8 * i + b])} << (8 * b);
    const std::uint64_t high = HighBitsWhereEqual(word, '\r') | HighBitsWhereEqual(word, '\n') |
                               HighBitsWhereEqual(word, kCtrlZ);
    // Gathers the eight high bits into one byte, lowest byte first.
    stops |= (((high >> 7) * 0x0102040810204080ull) >> 56) << (8 * i);
  }
  return stops;
}

TStopSearch FastestStopSearch() {
#if defined(__SSE2__)
  return StopsIn64BytesWithSse2;
#elif defined(KLVR_SSE2_STOP_SEARCH)
  static const TStopSearch chosen = [] {
    __builtin_cpu_init();  // as it may run before the run-time's own initialisers
    return __builtin_cpu_supports("sse2") ? StopsIn64BytesWithSse2 : StopsIn64BytesPortably;
  }();
  return chosen;
#else
  return StopsIn64BytesPortably;
#endif
}

// Sizes are at least 1: a read of no bytes would return 0, which Fill takes for the end of the
// file.
TLineSource::TLineSource(TReadStream& file, const TLineBuffering& buffering)
    : file_(file), stopsIn64Bytes_(buffering.StopSearch ? buffering.StopSearch : FastestStopSearch()),
      readSize_(std::max<std::size_t>(buffering.ReadSize, 1)),
      buffer_(std::max<std::size_t>(buffering.InitialBufferSize, 1)) {}

bool TLineSource::Fill() {
  if (atEof_) return false;
  for (const std::function<void()>& hook : beforeRefill_) hook();
  // The mask belongs to buffer positions, which the move below changes, so it is dropped before
  // any new search.
  blockStart_ = kNoBlock;
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    dropped_ += pos_;
    pos_ = 0;
  }
  // Doubling keeps the copying low for a long line. The other bound serves small buffers: with 4
  // bytes held in a buffer of 4 and a read size of 16, room is made for 20, not 8.
  if (buffer_.size() - end_ < readSize_) buffer_.Grow(std::max(2 * buffer_.size(), end_ + readSize_), end_);
  const std::size_t got = file_.Read(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) atEof_ = true;
  end_ += got;
  return got > 0;
}

const TSectionStarts& TLineSource::AnySectionStart() {
  static TSectionStarts any;  // not const, so that it takes no room in the program file
  return any;
}

std::size_t TLineSource::FindSectionLine(bool atLineStart, const TSectionStarts& starts) const {
  const char* data = buffer_.data();
  const auto startsLine = [&](std::size_t at) {
    // The byte before pos_ may already be gone from the buffer, so the caller has to say whether a
    // line starts there.
    return at == pos_ ? atLineStart : data[at - 1] == '\r' || data[at - 1] == '\n';
  };
  for (std::size_t from = pos_; from < end_;) {
    const void* bracket = std::memchr(data + from, '[', end_ - from);
    if (!bracket) break;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(bracket) - data);
    from = at + 1;
    std::size_t lineStart = at;
    if (!startsLine(at)) {
      // A bracket inside a line, as in "a[b", is passed over; only a single blank at a line start
      // may stand before it.
      if (!(at > pos_ && data[at - 1] == ' ' && startsLine(at - 1))) continue;
      lineStart = at - 1;
    }
    if (starts.MayStart(std::string_view(data + lineStart, end_ - lineStart))) return lineStart;
  }
  // A blank at the very end may start " [" with the next byte read.
  if (end_ > pos_ && data[end_ - 1] == ' ' && startsLine(end_ - 1) && !atEof_) return end_ - 1;
  return end_;
}

std::size_t TLineSource::FindStopAfterFill(std::size_t stop, std::size_t limit) {
  // The stop was not found, or is the last byte buffered and so may be the CR of a CR LF.
  while (stop + 1 >= end_ && !atEof_ && stop - pos_ <= limit) {
    // Fill moves pos_ to 0, so the distance is kept: with pos_ 100 and stop 130, the search goes
    // on at 30 and does not scan the line's start again.
    const std::size_t scanned = stop - pos_;
    Fill();
    stop = FindStop(pos_ + scanned);
  }
  return stop;
}

std::uint64_t TLineSource::LineNumberOf(const TLine& line) {
  // Uses the view's place in the buffer, so it must be taken before another read moves the bytes.
  const std::uint64_t offset = dropped_ + static_cast<std::uint64_t>(line.Text.data() - buffer_.data());
  file_.Rewind();
  std::vector<char> chunk(1 << 16);
  std::uint64_t number = 1;
  bool afterCr = false;
  for (std::uint64_t left = offset; left > 0;) {
    const std::size_t got = file_.Read(chunk.data(), static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size())));
    if (got == 0) break;  // the file was cut short meanwhile
    for (std::size_t i = 0; i < got; ++i) {
      number += chunk[i] == '\r' || (chunk[i] == '\n' && !afterCr);
      afterCr = chunk[i] == '\r';
    }
    left -= got;
  }
  return number;
}

}  // namespace klvr
