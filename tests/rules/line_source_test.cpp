// The searches for line ends: the portable one, which a build for processors without SSE2 runs, gives
// what the SSE2 one gives, and the line source splits alike with each, across refills of its buffer.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rules/line_source.h"
#include "tests/support/temp_dir.h"

namespace klvr::test {
namespace {

struct TNamedSearch {
  const char* Name;
  TStopSearch Search;
};

std::vector<TNamedSearch> EverySearch() {
  std::vector<TNamedSearch> searches = {{"portable", StopsIn64BytesPortably}};
#if defined(KLVR_SSE2_STOP_SEARCH)
  if (__builtin_cpu_supports("sse2")) searches.push_back({"SSE2", StopsIn64BytesWithSse2});
#endif
  return searches;
}

std::uint64_t StopsOneByOne(const char* p) {
  std::uint64_t stops = 0;
  for (int i = 0; i < 64; ++i) {
    if (TLineSource::IsStop(p[i])) stops |= std::uint64_t{1} << i;
  }
  return stops;
}

// Blocks of random bytes, and a stop at every offset, among plain bytes and among bytes one bit away
// from a stop.
std::vector<std::string> Blocks() {
  std::vector<std::string> blocks;
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 2000; ++i) {
    std::string block(64, '\0');
    for (char& c : block) c = static_cast<char>(byte(random));
    blocks.push_back(block);
  }
  const std::string nearStops = "\x8d\x8a\x9a\x0c\x0e\x0b\x1b\x1e";
  for (const char stop : {'\r', '\n', kCtrlZ}) {
    for (std::size_t at = 0; at < 64; ++at) {
      std::string plain(64, 'x'), near(64, '\0');
      for (std::size_t i = 0; i < 64; ++i) near[i] = nearStops[(i + at) % nearStops.size()];
      plain[at] = near[at] = stop;
      blocks.push_back(plain);
      blocks.push_back(near);
    }
  }
  blocks.push_back(std::string(64, '\r'));
  return blocks;
}

TEST(StopSearch, EverySearchFindsTheStopsOfEachByteAlone) {
  const std::vector<std::string> blocks = Blocks();
  for (const TNamedSearch& search : EverySearch()) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      ASSERT_EQ(search.Search(blocks[i].data()), StopsOneByOne(blocks[i].data())) << search.Name << " block " << i;
    }
  }
}

std::vector<std::string> LinesOf(const std::filesystem::path& file, const TLineBuffering& buffering) {
  TInputFile in(file);
  TLineSource source(in, buffering);
  std::vector<std::string> lines;
  for (TLine line; source.Next(line);) lines.push_back(std::string(line.Text) + "|" + std::string(line.End));
  return lines;
}

TEST(StopSearch, TheLineSourceSplitsAlikeWithEachSearch) {
  TTempDir dir;
  std::mt19937 random(20261217);
  const std::string pieces[] = {"\r", "\n", "\r\n", "x", "Cost = 5", std::string(70, 'y'), "\x8d", "\r\r\n\n"};
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  for (int file = 0; file < 20; ++file) {
    std::string text;
    while (text.size() < 3000) text += pieces[piece(random)];
    if (file % 4 == 3) text += std::string(1, kCtrlZ) + "after the end\r\n";
    WriteBytes(dir / "lines.txt", text);
    const std::vector<std::string> expected = LinesOf(dir / "lines.txt", {1 << 16, 1 << 18, StopsOneByOne});
    for (const TNamedSearch& search : EverySearch()) {
      for (const auto& [readSize, bufferSize] : {std::pair<std::size_t, std::size_t>{1, 1}, {3, 70}, {64, 64}, {100, 130}}) {
        EXPECT_EQ(LinesOf(dir / "lines.txt", {readSize, bufferSize, search.Search}), expected)
            << search.Name << ", file " << file << ", read size " << readSize;
      }
    }
  }
}

}  // namespace
}  // namespace klvr::test
