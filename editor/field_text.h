// The rules files' 8-bit text (Windows-1252) as the fields show it, in UTF-16 as both windows' controls
// hold it, and back. Lossless: every byte decodes to one character (the five bytes the code page leaves
// free to the control characters of the same number), and that character encodes to the same byte, so a
// file saved from either window holds the same bytes.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "editor/error_text.h"

namespace klvr {

// A typed character that Windows-1252 cannot hold. The message names it by its code; the error box's
// text, which is not bound to the code page, shows the character itself beside it.
class EAnsiTextError : public EBoxError {
 public:
  EAnsiTextError(const std::string& message, std::u16string boxText)
      : EBoxError(message, {}), boxText_(std::move(boxText)) {}
  std::u16string BoxText() const override { return ErrorBoxText(boxText_); }

 private:
  std::u16string boxText_;
};

std::u16string FieldText(std::string_view bytes);

// Throws EAnsiTextError naming the first character that has no byte; fieldName says where it was typed.
std::string FieldBytes(std::u16string_view text, std::string_view fieldName);
// Whether every character of the text has a byte of the code page.
bool HasFieldBytes(std::u16string_view text);

}  // namespace klvr
