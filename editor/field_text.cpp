#include "editor/field_text.h"

#include <cstdio>
#include <utility>

#include "game/ansi_text.h"

namespace klvr {
namespace {

[[noreturn]] void ThrowUnencodable(std::u16string_view text, std::size_t position, std::string_view fieldName) {
  const char32_t codePoint = CodePointAt(text, position);
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
  const std::string before = "The " + std::string(fieldName) + " field holds the character ";
  const std::string after = ", which a rules file cannot store";
  const std::u16string character(text.substr(position, codePoint > 0xFFFF ? 2 : 1));
  throw EAnsiTextError(before + code + after,
                       FieldText(before) + character + u", " + FieldText(code) + FieldText(after));
}

// The text's bytes, and where the first character that has none stands (the text's size when all have).
std::pair<std::string, std::size_t> Encoded(std::u16string_view text) {
  // The encoder writes "?" for what it cannot hold, so a character that does not come back is one of those.
  std::string bytes = Utf16ToWindows1252(text);
  const std::u16string back = Windows1252ToUtf16(bytes);
  std::size_t position = 0;
  while (position < text.size() && position < back.size() && back[position] == text[position]) ++position;
  return {std::move(bytes), back == text ? text.size() : position};
}

}  // namespace

std::u16string FieldText(std::string_view bytes) { return Windows1252ToUtf16(bytes); }

std::string FieldBytes(std::u16string_view text, std::string_view fieldName) {
  auto [bytes, unencodable] = Encoded(text);
  if (unencodable != text.size()) ThrowUnencodable(text, unencodable, fieldName);
  return std::move(bytes);
}

bool HasFieldBytes(std::u16string_view text) { return Encoded(text).second == text.size(); }

}  // namespace klvr
