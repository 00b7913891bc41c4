// The order of the table's cells: values as numbers where they are whole numbers, however long, and
// names in any case. Both the sort and the filter of the window of all units read it.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace klvr {

// A whole number's text: a minus sign or none, then digits only, of any length.
template <class Char>
bool IsWholeNumber(std::basic_string_view<Char> text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](Char c) { return c >= '0' && c <= '9'; });
}

// Whole numbers by value (-5 before 3 before 40), then other texts by their bytes, then empty cells
// (nothing, or an empty text): negative, zero or positive as a is before, with or after b.
int CompareValues(const std::optional<std::string>& a, const std::optional<std::string>& b);

// Case folded for the filter and the sort of names: the letters of ASCII and of the code page's Latin-1 half.
char16_t Folded(char16_t c);

// Whether text holds part in any case.
bool ContainsFolded(std::u16string_view text, std::u16string_view part);

// Names in any case first, then by their exact text; as CompareValues answers.
int CompareNames(std::u16string_view a, std::u16string_view b);

}  // namespace klvr
