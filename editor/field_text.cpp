#include "editor/field_text.h"

#include <cstdio>

#include "game/ansi_text.h"

namespace klvr {
namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

char32_t CodePointAt(std::u16string_view text, std::size_t position) {
  const char16_t unit = text[position];
  if (IsHighSurrogate(unit) && position + 1 < text.size() && IsLowSurrogate(text[position + 1])) {
    return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[position + 1] - 0xDC00);
  }
  return unit;
}

[[noreturn]] void ThrowUnencodable(char32_t codePoint, std::string_view fieldName) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  throw EAnsiTextError("The " + std::string(fieldName) + " field holds the character " + name +
                       ", which a rules file cannot store");
}

}  // namespace

std::u16string FieldText(std::string_view bytes) { return Windows1252ToUtf16(bytes); }

std::string FieldBytes(std::u16string_view text, std::string_view fieldName) {
  // The encoder writes "?" for what it cannot hold, so a character that does not come back is one of those.
  std::string bytes = Utf16ToWindows1252(text);
  const std::u16string back = FieldText(bytes);
  if (back != text) {
    std::size_t position = 0;
    while (position < back.size() && back[position] == text[position]) ++position;
    ThrowUnencodable(CodePointAt(text, position), fieldName);
  }
  return bytes;
}

}  // namespace klvr
