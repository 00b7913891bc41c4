#include "rules/section_starts.h"

namespace klvr {

std::size_t TSectionStarts::PairAfterBracket(std::string_view line, std::size_t bracket) {
  return static_cast<unsigned char>(line[bracket + 1]) << 8 | static_cast<unsigned char>(line[bracket + 2]);
}

void TSectionStarts::Add(std::string_view header) {
  knowsAHeader_ = true;
  const std::size_t bracket = BracketAt(header);
  if (header.size() < bracket + 3) {
    knowsAShortHeader_ = true;
    return;
  }
  pairs_.set(PairAfterBracket(header, bracket));
}

bool TSectionStarts::MayStart(std::string_view start) const {
  if (!knowsAHeader_ || knowsAShortHeader_) return true;
  const std::size_t bracket = BracketAt(start);
  if (start.size() < bracket + 3) return true;
  return pairs_.test(PairAfterBracket(start, bracket));
}

}  // namespace klvr
