// A second, plain implementation of the rules file format, written from its documentation and sharing no
// code with the rules engine, which the tests and a fuzz target hold the engine's reader and writers to.
// It is as simple as it can be and knows nothing of buffers or speed: the whole file is split into lines
// first, and each line is looked at in turn.
//
// The format as documented:
// - The text of a file is its bytes up to the first Ctrl-Z (code 26). A line ends at CR LF, at a CR alone
//   or at an LF alone; the end of the text ends the last line.
// - A line equal to a catalog section's header line starts that unit's section, wherever it stands. In a
//   section, a line that starts with "[" or " [" and is no catalog header ends the section; a value line
//   gives the unit a value; a Health line gives its value and ends the section.
// - A value line is a key name (Cost, BuildTime, Speed, Health), then any blanks (spaces and tabs), "=",
//   any blanks, and then the value: the rest of the line, as it stands.
// - A speed is the whole number that the value's text up to its first ".", blank or end spells: an
//   optional "+" (not before a "-"), an optional "-" and decimal digits, in 32 bits. Anything else is the
//   error "'TEXT' is not a valid integer value" (TEXT with a backslash, a tab, a CR, an LF and the other
//   control bytes escaped), which ends the read; what was read before it stays.
// - A save keeps every byte of the file, the bytes from a Ctrl-Z on included, but for the value lines of
//   loaded units whose record holds a value other than the line's: such a line becomes "Key = value"
//   with its own line end. Speeds are compared as numbers, a speed line of no number differing from any.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace klvr::model {

// One unit's record: whether its section was read, and each value that a file gave or an edit stored.
struct TModelUnit {
  bool Loaded = false;
  std::optional<std::string> Cost;
  std::optional<std::string> BuildTime;
  std::optional<std::int32_t> Speed;
  std::optional<std::string> Health;

  bool operator==(const TModelUnit&) const = default;
};

// The catalog's header lines, one for each unit, in catalog order.
using THeaders = std::vector<std::string>;

// Reads file into units (one for each header; values the file does not give stay as they were). Returns
// the error that ended the read, or nothing.
std::optional<std::string> ModelRead(std::string_view file, const THeaders& headers, std::vector<TModelUnit>& units);

// The bytes a save of units into file writes.
std::string ModelSave(std::string_view file, const THeaders& headers, const std::vector<TModelUnit>& units);

}  // namespace klvr::model
