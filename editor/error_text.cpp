#include "editor/error_text.h"

#include <type_traits>

#include "editor/field_text.h"

namespace klvr {
namespace {

// Compared as character codes, so that a byte of the code page's upper half sorts after ".".
template <class Char>
std::basic_string<Char> WithFullStop(std::basic_string_view<Char> message) {
  using TCode = std::make_unsigned_t<Char>;
  std::basic_string<Char> text(message);
  if (!message.empty() && static_cast<TCode>(message.back()) > TCode{'.'}) text += Char{'.'};
  return text;
}

std::u16string MessageBoxText(const char* message) { return FieldText(ErrorBoxText(message)); }

}  // namespace

std::u16string EBoxError::BoxText() const { return MessageBoxText(what()); }

std::string ErrorBoxText(std::string_view message) { return WithFullStop(message); }

std::u16string ErrorBoxText(std::u16string_view message) { return WithFullStop(message); }

std::u16string ErrorBoxText(const std::exception& error) {
  const auto* own = dynamic_cast<const EBoxError*>(&error);
  if (own == nullptr) return MessageBoxText(ErrorMessage(error).c_str());
  std::u16string text = own->BoxText();
  if (!own->Place().empty()) text += u"\n" + own->Place();
  return text;
}

}  // namespace klvr
