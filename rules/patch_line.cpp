#include "rules/patch.h"

#include <algorithm>
#include <iterator>

#include "rules/refusal.h"

namespace klvr {
namespace {

constexpr struct {
  char Byte;
  char Letter;
} kEscapes[] = {{'\t', 't'}, {'\\', '\\'}, {'\r', 'r'}, {'\n', 'n'}};

}  // namespace

std::string EscapePatchText(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes), [&](auto e) { return e.Byte == c; });
    if (escape == std::end(kEscapes)) {
      escaped += c;
    } else {
      escaped += '\\';
      escaped += escape->Letter;
    }
  }
  return escaped;
}

std::string UnescapePatchText(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    const char letter = i + 1 < text.size() ? text[++i] : '\0';
    const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes), [&](auto e) { return e.Letter == letter; });
    if (escape == std::end(kEscapes)) throw ERefusal("a backslash must begin \\t (a tab), \\\\ (a backslash), \\r or \\n");
    bytes += escape->Byte;
  }
  return bytes;
}

}  // namespace klvr
