#include "ui/win32/error_route.h"

#include <exception>

#include "editor/error_text.h"
#include "editor/program_texts.h"
#include "ui/win32/question_boxes.h"
#include "ui/win32/wide_text.h"

namespace klvr::win32 {
namespace {

// A message box takes no icon for its title bar and opens in the middle of its monitor: while the box is
// shown, a hook of this thread gives the window it first activates, which is the box, the program's icon
// and its place over its owner.
LRESULT CALLBACK FitBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    const auto box = reinterpret_cast<HWND>(wParam);
    if (::SendMessageW(box, WM_GETICON, ICON_SMALL, 0) == 0) {
      ::SendMessageW(box, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ProgramIcon(true)));
      ::SendMessageW(box, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ProgramIcon(false)));
      PlaceOverOwner(box);
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

class TBoxHook {
 public:
  TBoxHook() : hook_(::SetWindowsHookExW(WH_CBT, FitBox, nullptr, ::GetCurrentThreadId())) {}
  ~TBoxHook() {
    if (hook_ != nullptr) ::UnhookWindowsHookEx(hook_);
  }
  TBoxHook(const TBoxHook&) = delete;
  TBoxHook& operator=(const TBoxHook&) = delete;

 private:
  HHOOK hook_;
};

// The window that raised the error: a hidden one (the window of all units as it closes) cannot take the
// focus back, so the nearest shown window that owns it does; the main window as it starts is shown
// only after its first errors, which it owns all the same.
HWND RaisingWindow(HWND window) {
  HWND top = window != nullptr ? ::GetAncestor(window, GA_ROOT) : nullptr;
  for (HWND owner = top; owner != nullptr; owner = ::GetWindow(owner, GW_OWNER)) {
    if (::IsWindowVisible(owner)) return owner;
  }
  return top;
}

}  // namespace

// Windows activates a box's owner itself as the box goes; a window manager (under Wine) may then hand the
// focus to another of the program's windows, so the owner asks for it as well.
void GiveActivationBack(HWND window) {
  if (window == nullptr || !::IsWindowVisible(window) || !::IsWindowEnabled(window)) return;
  ::SetActiveWindow(window);
}

void RunGuarded(HWND window, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception&) {
    HWND owner = RaisingWindow(window);
    {
      const TBoxHook hook;
      ::MessageBoxW(owner, Wide(ErrorBoxText(std::current_exception())).c_str(),
                    AnsiToWide(program::kApplicationTitle).c_str(), MB_ICONERROR | MB_OK);
    }
    GiveActivationBack(owner);
  }
}

}  // namespace klvr::win32
