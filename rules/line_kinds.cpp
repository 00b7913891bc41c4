/*
 * Sorts the lines inside a section by the value they set, and header lines by catalog row, working
 * on views into the caller's text. ParseValueLine guesses a field from the first letter and lets
 * ValueAfterKey confirm it. Both speed parsers cut the number with SpeedNumberText, so an error
 * quotes the very text that failed. The index stores views of the catalog's headers, so the
 * catalog must outlive it.
 */
#include "rules/line_kinds.h"

#include "rules/errors.h"
#include "rules/line_source.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <system_error>

namespace klvr {
namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view SkipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.substr(i);
}

// The value after "key [blanks] =" when the line is such a line.
std::optional<std::string_view> ValueAfterKey(std::string_view line, std::string_view key) {
  // The match is exact from the first byte: "Cost = 700" gives "700", while " Cost=700" and
  // "Costs=700" give nothing.
  if (!line.starts_with(key)) return std::nullopt;
  const std::string_view rest = SkipBlanks(line.substr(key.size()));
  if (rest.empty() || rest.front() != '=') return std::nullopt;
  return SkipBlanks(rest.substr(1));
}

// Cuts without judging: "7.5" gives "7", and ".5" gives an empty text, which TryParseSpeed then
// refuses.
std::string_view SpeedNumberText(std::string_view value) {
  std::size_t end = 0;
  while (end < value.size() && value[end] != '.' && !IsBlank(value[end])) ++end;
  return value.substr(0, end);
}

}  // namespace

std::string_view KeyName(TField field) {
  switch (field) {
    case TField::Cost: return "Cost";
    case TField::BuildTime: return "BuildTime";
    case TField::Speed: return "Speed";
    case TField::Health: return "Health";
  }
  return {};
}

std::optional<TValueLine> ParseValueLine(std::string_view line) {
  // Called for every line of a section, so the key is told by its first letter before it is compared.
  if (line.empty()) return std::nullopt;
  TField field;
  switch (line.front()) {
    case 'C': field = TField::Cost; break;
    case 'B': field = TField::BuildTime; break;
    case 'S': field = TField::Speed; break;
    case 'H': field = TField::Health; break;
    default: return std::nullopt;
  }
  const std::optional<std::string_view> value = ValueAfterKey(line, KeyName(field));
  if (!value) return std::nullopt;
  return TValueLine{field, *value};
}

std::optional<std::int32_t> TryParseSpeed(std::string_view value) {
  std::string_view text = SpeedNumberText(value);
  // from_chars takes a minus but no plus, so one plus is dropped here. "+-5" keeps its plus and
  // fails, where dropping it would read as -5.
  if (text.starts_with('+') && !text.substr(1).starts_with('-')) text.remove_prefix(1);
  std::int32_t speed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), speed);
  // from_chars stops quietly at the first byte that is no digit, so "12x" yields 12 with end short
  // of the text; the second test refuses it. 2147483648 fails by the error code.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return speed;
}

std::int32_t ParseSpeed(std::string_view value) {
  const std::optional<std::int32_t> speed = TryParseSpeed(value);
  if (!speed) ThrowNotAnInteger(std::string(SpeedNumberText(value)));
  return *speed;
}

void CheckValueText(std::string_view value, std::string_view fieldName) {
  // The array has no terminating NUL, so its length must be passed along with it.
  constexpr char kLineAndFileEnds[] = {'\r', '\n', kCtrlZ};
  if (value.find_first_of(std::string_view(kLineAndFileEnds, std::size(kLineAndFileEnds))) != std::string_view::npos) {
    throw EValueTextError("The " + std::string(fieldName) + " field holds a line break or Ctrl-Z, which a rules " +
                          "file cannot store");
  }
  if (value.find('\0') != std::string_view::npos) {
    throw EValueTextError("The " + std::string(fieldName) + " field holds a NUL byte, which a rules file cannot " +
                          "store");
  }
}

// A cheap hash of the length and the first and last eight bytes: the catalog's headers differ there.
std::size_t THeaderIndex::SlotOf(std::string_view line) {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  // The two loads may overlap: 12 bytes give bytes 0-7 and 4-11. A line of 5 bytes is loaded whole
  // both times, its upper bytes left zero.
  const std::size_t n = std::min<std::size_t>(line.size(), 8);
  std::memcpy(&first, line.data(), n);
  std::memcpy(&last, line.data() + line.size() - n, n);
  std::uint64_t hash = (first * 0x9E3779B97F4A7C15ull) ^ (last * 0xC2B2AE3D27D4EB4Full) ^ line.size();
  // The mask below keeps only the low nine bits, so the high bits, where the products mix best,
  // are folded down first.
  hash ^= hash >> 29;
  return static_cast<std::size_t>(hash ^ (hash >> 32)) & (kSlots - 1);
}

THeaderIndex::THeaderIndex(const TUnitCatalog& catalog) {
  for (int row = 0; row < static_cast<int>(catalog.size()); ++row) {
    const std::string_view header = catalog[row].Header;
    std::size_t slot = SlotOf(header);
    while (slots_[slot].Row >= 0 && slots_[slot].Header != header) slot = (slot + 1) & (kSlots - 1);
    if (slots_[slot].Row < 0) slots_[slot] = {header, row};  // a repeated header keeps its first row
  }
}

std::optional<int> THeaderIndex::Find(std::string_view line) const {
  // Follows the constructor's probe order, slot 511 going on to slot 0. A free slot proves the
  // header absent, so at least one must stay free for the loop to end on an unknown line.
  for (std::size_t slot = SlotOf(line); slots_[slot].Row >= 0; slot = (slot + 1) & (kSlots - 1)) {
    if (slots_[slot].Header == line) return slots_[slot].Row;
  }
  return std::nullopt;
}

}  // namespace klvr
