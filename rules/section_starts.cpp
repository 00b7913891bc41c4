/*
 * Marks each header's two bytes after the bracket, while a header too short for them makes every
 * line pass.
 */
#include "rules/section_starts.h"

namespace klvr {

void TSectionStarts::Add(std::string_view header) {
  knowsAHeader_ = true;
  const std::size_t bracket = BracketAt(header);
  if (header.size() < bracket + 3) {
    knowsAShortHeader_ = true;
    return;
  }
  pairs_.set(PairAfterBracket(header, bracket));
}

}  // namespace klvr
