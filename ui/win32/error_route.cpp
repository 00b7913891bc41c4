#include "ui/win32/error_route.h"

#include <exception>

#include "editor/error_text.h"
#include "editor/settings.h"
#include "ui/win32/wide_text.h"

namespace klvr::win32 {

void RunGuarded(HWND window, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& error) {
    HWND owner = window != nullptr ? ::GetAncestor(window, GA_ROOTOWNER) : nullptr;
    ::MessageBoxW(owner, AnsiToWide(ErrorBoxText(error.what())).c_str(),
                  AnsiToWide(settings::kApplicationTitle).c_str(), MB_ICONERROR | MB_OK);
  }
}

}  // namespace klvr::win32
