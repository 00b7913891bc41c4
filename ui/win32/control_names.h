// Every control carries its design name ("ACost", "Button4", "Outlook2"), so that a program in another
// process finds it: a window property holding a global atom of the name.
//
//   ATOM atom = (ATOM)(ULONG_PTR)GetPropW(control, kControlNameProperty);
//   GlobalGetAtomNameW(atom, name, size);
#pragma once

#include <windows.h>

#include <string_view>

namespace klvr::win32 {

inline constexpr wchar_t kControlNameProperty[] = L"KlvrName";

void NameControl(HWND control, std::string_view name);

// Removes the names of a window and all its descendants and gives their atoms back; called as the
// window is destroyed.
void ForgetControlNames(HWND window);

}  // namespace klvr::win32
