// The line source and its searches for line ends: the portable search, which a build for processors
// without SSE2 runs, gives what the SSE2 one gives, and the line source splits and passes over lines alike
// with each, across refills of its buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <utility>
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

// The lines of a text as they are meant to be split: at CR LF, a CR alone or an LF alone, up to the first
// Ctrl-Z; a last line without a line end only when it holds something.
std::vector<std::string> ExpectedLines(std::string_view text) {
  text = text.substr(0, text.find(kCtrlZ));
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t stop = std::min(text.find_first_of("\r\n"), text.size());
    const std::size_t endLength = stop == text.size() ? 0 : text.substr(stop).starts_with("\r\n") ? 2 : 1;
    lines.push_back(std::string(text.substr(0, stop)) + "|" + std::string(text.substr(stop, endLength)));
    text.remove_prefix(stop + endLength);
  }
  return lines;
}

std::vector<std::string> LinesOf(const std::filesystem::path& file, const TLineBuffering& buffering) {
  TInputFile in(file);
  TLineSource source(in, buffering);
  std::vector<std::string> lines;
  for (TLine line; source.Next(line);) lines.push_back(std::string(line.Text) + "|" + std::string(line.End));
  return lines;
}

// A walk as the section scan makes one: the lines up to the next section line passed over, then a few lines
// split, and so on; then the rest after a Ctrl-Z. Each step is one entry, the pieces of a step joined.
std::vector<std::string> WalkOf(const std::filesystem::path& file, const TLineBuffering& buffering,
                                std::string& reassembled) {
  TInputFile in(file);
  TLineSource source(in, buffering);
  std::vector<std::string> steps;
  for (bool more = true; more;) {
    std::string skipped;
    source.SkipToNextSectionLine([&](std::string_view piece) { skipped += piece; });
    steps.push_back("skip " + skipped);
    reassembled += skipped;
    TLine line;
    for (int i = 0; i < 2 && (more = source.Next(line)); ++i) {
      steps.push_back("line " + std::string(line.Text) + "|" + std::string(line.End));
      reassembled += std::string(line.Text) + std::string(line.End);
    }
  }
  std::string rest;
  source.ForEachRestPiece([&](std::string_view piece) { rest += piece; });
  steps.push_back("rest " + rest);
  reassembled += rest;
  return steps;
}

// Texts where the line ends fall on the edges that matter: either side of a 64-byte block and of a
// buffer's end, a CR LF split between two reads, a Ctrl-Z or a NUL at such a place, lines far longer
// than the buffer, and nothing at all.
std::vector<std::string> EdgeTexts() {
  std::vector<std::string> texts = {"", "\r", "\n", "\r\n", "\n\r", "\x1a", "x", "\r\r\n\n\r", std::string(1, '\0'),
                                    std::string(5000, 'z') + "\r\n" + std::string(3000, 'w'),
                                    std::string(200, '\r'), std::string(200, '\n'), "[A]\r\n [B]\r\n ["};
  const std::string ends[] = {"\r\n", "\r", "\n", std::string(1, kCtrlZ), std::string(1, '\0')};
  for (std::size_t at = 0; at < 140; ++at) {
    const std::string before(at, 'a');
    for (const std::string& end : ends) {
      texts.push_back(before + end + "b\r\nc");
    }
    texts.push_back(before + " [X]\r\n" + before + "\r\n");
  }
  return texts;
}

std::vector<std::string> RandomTexts() {
  std::mt19937 random(20261217);
  const std::string pieces[] = {"\r", "\n", "\r\n", "x", "Cost = 5", std::string(70, 'y'), "\x8d", "\r\r\n\n",
                                std::string(1, '\0'), "[A]", " [B]", " ", std::string(300, 'q')};
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::vector<std::string> texts;
  for (int file = 0; file < 24; ++file) {
    std::string text;
    while (text.size() < 3000) text += pieces[piece(random)];
    if (file % 4 == 3) text += std::string(1, kCtrlZ) + "after the end\r\n";
    texts.push_back(text);
  }
  return texts;
}

std::vector<std::string> EveryText() {
  std::vector<std::string> texts = EdgeTexts();
  for (std::string& text : RandomTexts()) texts.push_back(std::move(text));
  return texts;
}

// Whether bytes passed over, which start at a line start, hold a line that starts with "[" or " [".
bool HoldsASectionLine(std::string_view skipped) {
  for (std::size_t at = 0; at < skipped.size(); ++at) {
    const bool lineStart = at == 0 || skipped[at - 1] == '\r' || skipped[at - 1] == '\n';
    if (lineStart && skipped.substr(at).starts_with("[")) return true;
    if (lineStart && skipped.substr(at).starts_with(" [")) return true;
  }
  return false;
}

// Every search splits every text as it is meant to be split, with every buffering, down to a byte a read.
// A walk hands on every byte once, in order, passes over no section line, and goes alike with each search.
// (Where a read ends just after a blank that starts a line, the pass may stop at that line, as it may
// start " ["; the scan then takes it as a line and finds it is none.)
TEST(StopSearch, TheLineSourceSplitsAlikeWithEachSearch) {
  TTempDir dir;
  const TLineBuffering bufferings[] = {{}, {1, 1}, {1, 2}, {2, 3}, {3, 4}, {7, 5}, {63, 65}, {64, 64}, {100, 130}};
  const std::vector<std::string> texts = EveryText();
  for (std::size_t t = 0; t < texts.size(); ++t) {
    const std::string& text = texts[t];
    WriteBytes(dir / "lines.txt", text);
    const std::vector<std::string> expected = ExpectedLines(text);
    for (TLineBuffering buffering : bufferings) {
      buffering.StopSearch = StopsOneByOne;
      std::string unused;
      const std::vector<std::string> expectedWalk = WalkOf(dir / "lines.txt", buffering, unused);
      for (const TNamedSearch& search : EverySearch()) {
        buffering.StopSearch = search.Search;
        const std::string where = std::string(search.Name) + ", text " + std::to_string(t) + ", read size " +
                                  std::to_string(buffering.ReadSize) + ", buffer " +
                                  std::to_string(buffering.InitialBufferSize);
        ASSERT_EQ(LinesOf(dir / "lines.txt", buffering), expected) << where;
        std::string reassembled;
        const std::vector<std::string> walk = WalkOf(dir / "lines.txt", buffering, reassembled);
        ASSERT_EQ(walk, expectedWalk) << where;
        ASSERT_TRUE(reassembled == text) << where;
        for (const std::string& step : walk) {
          ASSERT_FALSE(step.starts_with("skip ") && HoldsASectionLine(std::string_view(step).substr(5))) << where;
        }
      }
    }
  }
}

// A line longer than the limit it is asked for within comes as its start and stays where it is: asked for
// again without a limit it comes whole, and passed over it reaches the sink in pieces, its line end and
// all, while the buffer holds no more than the limit and a read of the line.
TEST(LineSource, TakesALineLongerThanItsLimitLaterOrPassesOverItInBoundedMemory) {
  TTempDir dir;
  const TLineBuffering bufferings[] = {{1, 1}, {3, 4}, {64, 64}};
  const std::vector<std::string> texts = EveryText();
  for (std::size_t t = 0; t < texts.size(); ++t) {
    const std::string& text = texts[t];
    WriteBytes(dir / "lines.txt", text);
    const std::vector<std::string> expected = ExpectedLines(text);
    for (const TLineBuffering& buffering : bufferings) {
      for (const std::size_t limit : {std::size_t{1}, std::size_t{70}}) {
        const std::string where = "text " + std::to_string(t) + ", read size " + std::to_string(buffering.ReadSize) +
                                  ", limit " + std::to_string(limit);
        TInputFile taken(dir / "lines.txt");
        TLineSource later(taken, buffering);
        std::vector<std::string> lines;
        for (TLine line; later.Next(line, limit);) {
          if (!line.Whole) {
            ASSERT_LT(lines.size(), expected.size()) << where;
            ASSERT_TRUE(expected[lines.size()].starts_with(line.Text)) << where;
            ASSERT_EQ(line.Text.size(), limit) << where;
            ASSERT_TRUE(line.End.empty()) << where;
            ASSERT_TRUE(later.Next(line)) << where;
          }
          lines.push_back(std::string(line.Text) + "|" + std::string(line.End));
        }
        ASSERT_EQ(lines, expected) << where;

        TInputFile passed(dir / "lines.txt");
        TLineSource over(passed, buffering);
        const std::size_t bound = std::max(buffering.InitialBufferSize, 2 * (limit + 1 + buffering.ReadSize));
        std::string reassembled;
        std::size_t count = 0;
        for (TLine line; over.Next(line, limit); ++count) {
          ASSERT_LE(over.BufferSize(), bound) << where;
          if (line.Whole) {
            ASSERT_LE(line.Text.size(), limit) << where;
            reassembled += std::string(line.Text) + std::string(line.End);
            continue;
          }
          const std::string start(line.Text);  // the view lasts only up to the next refill
          std::string pieces;
          over.SkipLine([&](std::string_view piece) { pieces += piece; });
          ASSERT_LE(over.BufferSize(), bound) << where;
          ASSERT_EQ(pieces.substr(0, limit), start) << where;
          reassembled += pieces;
        }
        ASSERT_EQ(count, expected.size()) << where;
        ASSERT_TRUE(reassembled == text.substr(0, std::min(text.find(kCtrlZ), text.size()))) << where;
      }
    }
  }
}

}  // namespace
}  // namespace klvr::test
