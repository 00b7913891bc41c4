// The first bytes that a catalog header can start with, for passing over other sections' header lines
// without reading them whole. A foreign section starts at every few lines of a real rules file, and all
// but a handful of them are told apart from the catalog's by the two bytes after the bracket.
#pragma once

#include <bitset>
#include <cstddef>
#include <string_view>

namespace klvr {

// Until a header is added, every line goes through.
class TSectionStarts {
 public:
  // Lets through the lines that may begin with header, which starts with "[" or " [".
  void Add(std::string_view header);

  // Whether a line starting with "[" or " [", of which start holds the first bytes, may be one of the
  // added headers. Too few bytes to tell, up to the line end, let the line through.
  bool MayStart(std::string_view start) const {
    if (!knowsAHeader_ || knowsAShortHeader_) return true;
    const std::size_t bracket = BracketAt(start);
    if (start.size() < bracket + 3) return true;
    return pairs_.test(PairAfterBracket(start, bracket));
  }

 private:
  static constexpr std::size_t kPairs = 1 << 16;

  static std::size_t BracketAt(std::string_view line) { return line.front() == '[' ? 0 : 1; }
  static std::size_t PairAfterBracket(std::string_view line, std::size_t bracket) {
    return static_cast<unsigned char>(line[bracket + 1]) << 8 | static_cast<unsigned char>(line[bracket + 2]);
  }

  std::bitset<kPairs> pairs_;  // the two bytes after the bracket of each header
  bool knowsAHeader_ = false;
  bool knowsAShortHeader_ = false;  // one with no two bytes after its bracket
};

}  // namespace klvr
