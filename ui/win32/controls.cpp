/*
 * Creates child controls and reads window texts for the boxes and windows built by hand.
 */
#include "ui/win32/controls.h"

#include <stdexcept>

#include "ui/win32/control_names.h"

namespace klvr::win32 {

HWND AddControl(HWND parent, TDesignPlaces& places, const wchar_t* windowClass, const std::wstring& text, DWORD style,
                DWORD exStyle, const design::TRect& place, std::string_view name, int id) {
  // Position and size are zero here; the place is only recorded in places, for the caller to apply
  // at its scale.
  HWND control = ::CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr),
                                   nullptr);
  if (control == nullptr) throw std::runtime_error("Unable to create a control");
  if (!name.empty()) NameControl(control, name);
  places.Add(control, place);
  return control;
}

std::wstring WindowText(HWND window) {
  // One more for the closing zero: "OK" gets 3 characters, then shrinks to the 2 copied.
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace klvr::win32
