// An error of the table of all units in the user's own words, which may hold any character.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "editor/error_text.h"

namespace klvr {

// The place, when given, is the file the error concerns, which the box names below the text.
class ETableError : public EBoxError {
 public:
  explicit ETableError(std::u16string text, std::u16string place = {})
      : EBoxError(Narrow(text), std::move(place)), text_(std::move(text)) {}
  std::u16string BoxText() const override { return ErrorBoxText(text_); }

 private:
  static std::string Narrow(std::u16string_view text) {
    std::string narrow;
    for (const char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
  }
  std::u16string text_;
};

}  // namespace klvr
