// Texts for Windows' wide functions. The rules files' ANSI bytes go through the fields' text rules
// (Windows-1252), so that both windows show and store the same characters; UTF-16 is wchar_t here.
#pragma once

#include <string>
#include <string_view>

#include "editor/field_text.h"

namespace klvr::win32 {

inline std::wstring Wide(std::u16string_view text) { return {text.begin(), text.end()}; }

inline std::u16string Utf16(std::wstring_view text) { return {text.begin(), text.end()}; }

inline std::wstring AnsiToWide(std::string_view ansi) { return Wide(FieldText(ansi)); }

}  // namespace klvr::win32
