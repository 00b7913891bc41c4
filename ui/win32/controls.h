// Windows' own controls as our windows make and read them: a child control made at its design place
// under its design name, and the text a window holds.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "editor/layout.h"
#include "ui/win32/scaling.h"

namespace klvr::win32 {

// A visible child of parent, of Windows' class windowClass, with the styles given besides WS_CHILD and
// WS_VISIBLE; its design place goes to places, and its name (none when empty) to the control.
HWND AddControl(HWND parent, TDesignPlaces& places, const wchar_t* windowClass, const std::wstring& text, DWORD style,
                DWORD exStyle, const design::TRect& place, std::string_view name, int id = 0);

std::wstring WindowText(HWND window);

}  // namespace klvr::win32
