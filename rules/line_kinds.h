// What a rules-file line is to the editor. The reader and the writer both decide through these functions,
// so they can never disagree about what a Cost line is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "rules/catalog.h"
#include "rules/records.h"

namespace klvr {

// A line that sets one of the four values: the key name, optional blanks, "=", then the value.
struct TValueLine {
  TField Field;
  std::string_view Value;  // after the "=" and the blanks that follow it, verbatim to the line end
};

std::optional<TValueLine> ParseValueLine(std::string_view line);

// The key name of a field's lines: "Cost", "BuildTime", "Speed" or "Health".
std::string_view KeyName(TField field);

// A line that ends a section: it starts with "[" or " [". Every catalog header is such a line.
inline bool IsNextSectionLine(std::string_view line) {
  return !line.empty() && (line[0] == '[' || (line[0] == ' ' && line.size() > 1 && line[1] == '['));
}

// The whole-number speed of a Speed line's value: the text up to its first ".", blank or end,
// as a signed 32-bit decimal. Nothing for any other text.
std::optional<std::int32_t> TryParseSpeed(std::string_view value);
// As TryParseSpeed, but a text that is no whole number is the conversion error.
std::int32_t ParseSpeed(std::string_view value);

// Refuses a value that would not come back as the same one value line: a CR or an LF would end the
// line, a Ctrl-Z the whole file, and a NUL byte is no character of a text file. The error names the
// field as fieldName gives it.
void CheckValueText(std::string_view value, std::string_view fieldName);

// Finds the catalog row whose header is exactly a given next-section line. Header-like lines are
// frequent in a rules file, so the lookup is a small open-addressed table with a cheap hash.
class THeaderIndex {
 public:
  explicit THeaderIndex(const TUnitCatalog& catalog);
  std::optional<int> Find(std::string_view line) const;

 private:
  struct TSlot {
    std::string_view Header;
    int Row = -1;
  };
  static constexpr std::size_t kSlots = 512;  // a power of two, well above the catalog's size

  static std::size_t SlotOf(std::string_view line);

  std::array<TSlot, kSlots> slots_{};
};

}  // namespace klvr
