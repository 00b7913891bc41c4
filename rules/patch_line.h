// The lines of a balance patch, which its writer and its reader both take from here, so that they never
// disagree about a line. A line is one of three kinds:
// - a change of one unit's field, "KEY<TAB>FIELD<TAB>OLD<TAB>NEW", its texts as raw bytes except that a
//   tab is written "\t", a backslash "\\", and a CR or LF (which only a note can hold) "\r" and "\n";
// - a note for the reader, "# " and its text as a message shows it (Escaped); any line whose first
//   character other than blanks and tabs is "#" is a note;
// - a blank line, of nothing but blanks and tabs.
// Notes and blank lines stand for nothing. A line ends in LF, or in CR LF as editors on Windows save it,
// and a UTF-8 byte order mark may begin the patch.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace klvr {

// The four texts of a change line. ChangeLine takes them as bytes; SplitChangeLine gives them as the line
// spells them, still escaped.
struct TChangeLine {
  std::string_view Key;
  std::string_view Field;
  std::string_view Old;
  std::string_view New;
};

// The line of a change, and of a note, each with its line end.
std::string ChangeLine(const TChangeLine& change);
std::string NoteLine(std::string_view note);

// The lines of a patch's text, without their line ends and without the byte order mark.
std::vector<std::string_view> PatchLines(std::string_view text);

// The change that a line holds, its texts as the line spells them: the reader unescapes them one by one,
// so that a line is refused for its first fault. Nothing for a note or a blank line; an ERefusal for any
// other line.
std::optional<TChangeLine> SplitChangeLine(std::string_view line);

// A text as a patch line spells it, and back; an ERefusal for a backslash that begins no escape, a lone
// one at the end included.
std::string EscapePatchText(std::string_view text);
std::string UnescapePatchText(std::string_view text);

// A text the user gave or a file holds, as a message shows it: a backslash and the bytes that are no text
// (NUL, a line break, other control bytes) are escaped, as a patch escapes them where it can and as
// "\\xNN" elsewhere, so that the message shows every byte and keeps its end. Quoted puts it in quotes.
std::string Escaped(std::string_view text);
std::string Quoted(std::string_view text);

}  // namespace klvr
