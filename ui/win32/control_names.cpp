/*
 * Keeps a control's name as a global atom in a window property. Global atoms are counted and
 * outlive the process, so each one added has to be deleted again.
 */
#include "ui/win32/control_names.h"

#include <stdexcept>
#include <string>

#include "ui/win32/wide_text.h"

namespace klvr::win32 {
namespace {

void ForgetName(HWND window) {
  const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(::RemovePropW(window, kControlNameProperty)));
  // Zero means that the window had no name.
  if (atom != 0) ::GlobalDeleteAtom(atom);
}

BOOL CALLBACK ForgetChildName(HWND child, LPARAM) {
  ForgetName(child);
  return TRUE;
}

}  // namespace

void NameControl(HWND control, std::string_view name) {
  const ATOM atom = ::GlobalAddAtomW(AnsiToWide(name).c_str());
  if (atom == 0 || !::SetPropW(control, kControlNameProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(atom)))) {
    // Without the property nothing could find this atom later to delete it.
    if (atom != 0) ::GlobalDeleteAtom(atom);
    throw std::runtime_error("Unable to name the control " + std::string(name));
  }
}

void ForgetControlNames(HWND window) {
  ::EnumChildWindows(window, ForgetChildName, 0);
  ForgetName(window);
}

}  // namespace klvr::win32
