#include "editor/error_text.h"

#include "editor/balance_patch.h"
#include "editor/field_text.h"

namespace klvr {

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') text += '.';
  return text;
}

std::u16string ErrorBoxText(const std::exception& error) {
  std::u16string text;
  if (const auto* refused = dynamic_cast<const EAnsiTextError*>(&error)) {
    text = refused->BoxText();
    if (!text.empty() && text.back() > u'.') text += u'.';
  } else if (const auto* patch = dynamic_cast<const EPatchRefused*>(&error)) {
    text = patch->BoxText();
  } else {
    text = FieldText(ErrorBoxText(error.what()));
  }
  if (const auto* placed = dynamic_cast<const EPlaceError*>(&error)) text += u"\n" + placed->Place();
  return text;
}

}  // namespace klvr
