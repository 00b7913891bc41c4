#include "editor/error_text.h"

#include <type_traits>

#include "editor/field_text.h"
#include "game/ansi_text.h"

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

std::string MessageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return ErrorMessage(caught);
  }
}

}  // namespace

std::u16string EBoxError::BoxText() const { return MessageBoxText(what()); }

std::string ErrorBoxText(std::string_view message) { return WithFullStop(message); }

std::u16string ErrorBoxText(std::u16string_view message) { return WithFullStop(message); }

// The error is told by the handler that takes it; one that is no exception of the library goes on.
std::u16string ErrorBoxText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const EBoxError& own) {
    std::u16string text = own.BoxText();
    if (!own.Place().empty()) text += u"\n" + own.Place();
    return text;
  } catch (const std::exception& other) {
    return MessageBoxText(ErrorMessage(other).c_str());
  }
}

EWhereError::EWhereError(std::u16string_view where, const std::exception_ptr& error)
    : EBoxError(Utf16ToWindows1252(where) + MessageOf(error), {}),
      text_(std::u16string(where) + ErrorBoxText(error)) {}

}  // namespace klvr
