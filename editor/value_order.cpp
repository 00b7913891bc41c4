// The order of values and names in the table of all units.
#include "editor/value_order.h"

namespace klvr {
namespace {

int Sign(int order) { return order < 0 ? -1 : order > 0 ? 1 : 0; }

// Two whole numbers' texts by value, however long.
int CompareWholeNumbers(std::string_view a, std::string_view b) {
  // Drops the sign and leading zeros: 007 gives 7, and any zero an empty text. Reading text[0]
  // needs non-empty input, which the rank in CompareValues ensures.
  const auto magnitude = [](std::string_view text) {
    if (text[0] == '-') text.remove_prefix(1);
    const std::size_t first = text.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
  };
  const std::string_view ma = magnitude(a), mb = magnitude(b);
  // -0 has an empty magnitude and so counts as not negative, which makes it equal to 0.
  const bool na = a[0] == '-' && !ma.empty(), nb = b[0] == '-' && !mb.empty();
  if (na != nb) return na ? -1 : 1;
  // Without leading zeros the longer text is the larger number, so no length can overflow. For -5
  // and -40 the magnitudes give -1, turned round to 1: -40 comes first.
  const int order = Sign(ma.size() != mb.size() ? (ma.size() < mb.size() ? -1 : 1) : ma.compare(mb));
  return na ? -order : order;
}

}  // namespace

int CompareValues(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  const auto rank = [](const std::optional<std::string>& value) {
    if (!value || value->empty()) return 2;
    return IsWholeNumber(std::string_view(*value)) ? 0 : 1;
  };
  const int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 2) return 0;
  if (ra == 0) return CompareWholeNumbers(*a, *b);
  return Sign(a->compare(*b));
}

char16_t Folded(char16_t c) {
  // 0xD7 is the multiplication sign, which has no small form; the other capitals stand 32 below
  // their small letters.
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
  return c;
}

bool ContainsFolded(std::u16string_view text, std::u16string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [](char16_t a, char16_t b) { return Folded(a) == Folded(b); }) != text.end();
}

int CompareNames(std::u16string_view a, std::u16string_view b) {
  const auto folded = [](char16_t x, char16_t y) { return Folded(x) < Folded(y); };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded)) return -1;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded)) return 1;
  // Reached only when the folded names are equal: A then comes before a, and 0 is left for
  // identical texts.
  return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace klvr
