#include "rules/value_line.h"

#include <array>

namespace klvr {
namespace {

constexpr int kNoField = -1;

// ParseValueLine runs for every line of a section, so the key is told by its first letter before it is
// compared; the first letters of the key names differ.
constexpr std::array<int, 256> kFieldByFirstLetter = [] {
  std::array<int, 256> table{};
  table.fill(kNoField);
  for (const TFieldKey& field : kFieldKeys) {
    table[static_cast<unsigned char>(field.Name.front())] = static_cast<int>(field.Field);
  }
  return table;
}();

static_assert([] {
  int found = 0;
  for (const int field : kFieldByFirstLetter) found += field != kNoField;
  return found == static_cast<int>(kFieldCount);
}(), "the key names start with letters of their own");

std::string_view SkipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.substr(i);
}

// The value after "key [blanks] =" when the line is such a line.
std::optional<std::string_view> ValueAfterKey(std::string_view line, std::string_view key) {
  if (!line.starts_with(key)) return std::nullopt;
  const std::string_view rest = SkipBlanks(line.substr(key.size()));
  if (rest.empty() || rest.front() != '=') return std::nullopt;
  return SkipBlanks(rest.substr(1));
}

}  // namespace

std::optional<TValueLine> ParseValueLine(std::string_view line) {
  if (line.empty()) return std::nullopt;
  const int found = kFieldByFirstLetter[static_cast<unsigned char>(line.front())];
  if (found == kNoField) return std::nullopt;
  const TField field = static_cast<TField>(found);
  const std::optional<std::string_view> value = ValueAfterKey(line, KeyName(field));
  if (!value) return std::nullopt;
  return TValueLine{field, *value};
}

}  // namespace klvr
