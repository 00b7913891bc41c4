// What every part of the editor's fuzz target shares: a failed check ends the run with its message, a
// core call that may throw runs as the windows run it, and texts are folded and narrowed for messages.
#pragma once

#include <string>
#include <string_view>

namespace klvr::fuzz {

[[noreturn]] void Fail(const std::string& what);

inline void Check(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

// Runs work as a control event runs it: an error shows in the error box and the program goes on.
// Returns whether work finished.
template <class F>
bool Guarded(F work) {
  try {
    work();
    return true;
  } catch (const std::exception&) {
    return false;  // shown in the error box; the program goes on
  }
}

// A text for a message: what ASCII does not hold shows as "?".
std::string Narrow(std::u16string_view text);

// A text in (ASCII) lower case: a file's name in any case (a path takes the spelling of the file there
// when it is told, which may be gone since), or a unit's name as the table's filter finds it.
std::u16string Folded(std::u16string text);

// The page of a unit's key, by its house letter.
int PageOf(char letter);

}  // namespace klvr::fuzz
