// The clipboard's text, as spreadsheets put it there and take it: CF_UNICODETEXT.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace klvr::win32 {

void PutClipboardText(HWND owner, std::u16string_view text);
// Empty when the clipboard holds no text.
std::u16string ClipboardText(HWND owner);

}  // namespace klvr::win32
