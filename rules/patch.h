// The balance patch: a change of one unit's field a line, "KEY<TAB>FIELD<TAB>OLD<TAB>NEW", its texts as
// raw bytes except that a tab is written "\t", a backslash "\\", and a CR or LF (which only a note can
// hold) "\r" and "\n". A line whose first character other than blanks and tabs is "#" is a note for the
// reader, and a line of only blanks and tabs is blank; both stand for nothing. A line may end in LF or
// CR LF, and a UTF-8 byte order mark may begin the patch, as editors on Windows save it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/value_change.h"

namespace klvr {

struct TPatchChange {
  int Line = 0;  // counted from 1
  TValueChange New;
  std::string Old;
};

// A line of a patch that is not taken, and why.
struct TRefusal {
  int Line = 0;
  std::string Reason;
  // Refused only because the old value is not the one the target holds: a user who wants the new value
  // anyway may take the change all the same.
  bool StaleOldValue = false;
};

struct TPatch {
  std::vector<TPatchChange> Changes;
  std::vector<TRefusal> Refusals;  // in line order
};

std::string EscapePatchText(std::string_view text);
// The bytes an escaped text stands for; an ERefusal for a backslash that begins no escape.
std::string UnescapePatchText(std::string_view text);

}  // namespace klvr
