// The line that sets one of a unit's values: the key name, optional blanks, "=", then the value. The
// reader and the writer both tell such a line through ParseValueLine, so they never disagree about what a
// Cost line is. It runs for every line of a catalog section, so it stands here to be inlined.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "rules/fields.h"

namespace klvr {

struct TValueLine {
  TField Field;
  std::string_view Value;  // after the "=" and the blanks that follow it, verbatim to the line end
};

// The longest value a line may give. No rules file holds one of nearly that length: a longer one is
// refused rather than held.
inline constexpr std::size_t kMaxValueSize = std::size_t{16} << 20;

// The blanks of a value line: around its "=", and where a speed's number ends.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

namespace value_line_detail {

inline constexpr std::int8_t kNoField = -1;

// The key is told by its first letter before it is compared; the first letters of the key names differ.
inline constexpr std::array<std::int8_t, 256> kFieldByFirstLetter = [] {
  std::array<std::int8_t, 256> table{};
  table.fill(kNoField);
  for (const TFieldKey& field : kFieldKeys) {
    table[static_cast<unsigned char>(field.Name.front())] = static_cast<std::int8_t>(field.Field);
  }
  return table;
}();

static_assert([] {
  int found = 0;
  for (const int field : kFieldByFirstLetter) found += field != kNoField;
  return found == static_cast<int>(kFieldCount);
}(), "the key names start with letters of their own");

inline std::size_t SkipBlanks(std::string_view text, std::size_t i) {
  while (i < text.size() && IsBlank(text[i])) ++i;
  return i;
}

// Whether the line is "key [blanks] =" and a value, which value then takes. The key's length is a
// constant, so the comparison is a load or two. The result goes straight into the caller's value rather
// than back through an optional: the scan reads it at once, and a copy of it would wait on the stores.
template <TField Field>
[[gnu::always_inline]] inline bool ValueAfterKey(std::string_view line, TValueLine& value) {
  constexpr std::string_view key = KeyName(Field);
  if (line.size() < key.size() || std::memcmp(line.data(), key.data(), key.size()) != 0) return false;
  std::size_t start = key.size() + 3;
  // Most value lines spell it "Key = value": told without a loop.
  const bool spelledAsMost =
      line.size() > start && std::memcmp(line.data() + key.size(), " = ", 3) == 0 && !IsBlank(line[start]);
  if (!spelledAsMost) {
    const std::size_t equals = SkipBlanks(line, key.size());
    if (equals == line.size() || line[equals] != '=') return false;
    start = SkipBlanks(line, equals + 1);
  }
  value.Field = Field;
  value.Value = line.substr(start);
  return true;
}

}  // namespace value_line_detail

// Whether the line is a value line, which value then describes.
[[gnu::always_inline]] inline bool ParseValueLine(std::string_view line, TValueLine& value) {
  using namespace value_line_detail;
  static_assert(kFieldCount == 4, "a case for each field");
  if (line.empty()) return false;
  switch (kFieldByFirstLetter[static_cast<unsigned char>(line.front())]) {
    case static_cast<int>(TField::Cost): return ValueAfterKey<TField::Cost>(line, value);
    case static_cast<int>(TField::BuildTime): return ValueAfterKey<TField::BuildTime>(line, value);
    case static_cast<int>(TField::Speed): return ValueAfterKey<TField::Speed>(line, value);
    case static_cast<int>(TField::Health): return ValueAfterKey<TField::Health>(line, value);
    default: return false;
  }
}

// The same, as an optional.
inline std::optional<TValueLine> ParseValueLine(std::string_view line) {
  TValueLine value{};
  if (!ParseValueLine(line, value)) return std::nullopt;
  return value;
}

// The field of the value line that a line starting with head may be, for a line too long to take whole:
// head is the field's key name and blanks, maybe followed by "=" and more.
inline std::optional<TField> FieldOfValueLineStart(std::string_view head) {
  using namespace value_line_detail;
  if (head.empty()) return std::nullopt;
  const std::int8_t field = kFieldByFirstLetter[static_cast<unsigned char>(head.front())];
  if (field == kNoField) return std::nullopt;
  const std::string_view key = KeyName(static_cast<TField>(field));
  if (!head.starts_with(key)) return std::nullopt;
  const std::size_t equals = SkipBlanks(head, key.size());
  if (equals != head.size() && head[equals] != '=') return std::nullopt;
  return static_cast<TField>(field);
}

// Whether a line that starts with c may be a value line.
inline bool MayStartValueLine(char c) {
  return value_line_detail::kFieldByFirstLetter[static_cast<unsigned char>(c)] != value_line_detail::kNoField;
}

}  // namespace klvr
