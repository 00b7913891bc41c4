#include "editor/field_text.h"

#include <cstdio>

#include "game/ansi_text.h"

namespace klvr {
namespace {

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
