/*
 * Ties each system window to the C++ object that owns it. Create registers the class if needed and
 * passes the object to CreateWindowExW; Procedure takes it from WM_NCCREATE, keeps it in the
 * window's user data and from then on hands messages to its HandleMessage. Procedure alone sets
 * handle_, and clears it at WM_NCDESTROY, so neither the window nor the object reaches the other
 * once one is gone.
 */
#include "ui/win32/win32_window.h"

#include <stdexcept>

#include "ui/win32/control_names.h"
#include "ui/win32/error_route.h"

namespace klvr::win32 {
namespace {

void RegisterClassOnce(const wchar_t* className, WNDPROC procedure) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // A name already registered keeps the procedure it was first given.
  if (::GetClassInfoExW(::GetModuleHandleW(nullptr), className, &existing)) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = className;
  windowClass.hIcon = ::LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
  if (!::RegisterClassExW(&windowClass)) throw std::runtime_error("Unable to register a window class");
}

}  // namespace

TWindow::~TWindow() {
  // Clearing the user data first sends the messages of DestroyWindow to DefWindowProcW: the
  // derived part of the object is already gone, so HandleMessage must not be called for it.
  if (handle_ != nullptr) {
    ::SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    ::DestroyWindow(handle_);
  }
}

void TWindow::Create(const wchar_t* className, DWORD exStyle, DWORD style, HWND parent, const wchar_t* caption,
                     HMENU menuOrId) {
  RegisterClassOnce(className, &TWindow::Procedure);
  ::CreateWindowExW(exStyle, className, caption, style, 0, 0, 0, 0, parent, menuOrId, ::GetModuleHandleW(nullptr),
                    this);
  // Procedure has set handle_ during the call above; if creation fails after that, WM_NCDESTROY
  // has cleared it again, so null covers both failures.
  if (handle_ == nullptr) throw std::runtime_error("Unable to create a window");
}

LRESULT TWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(handle_, message, wParam, lParam);
}

// An exception must not cross the system's code that called us; the handlers run through the error
// route themselves, and anything else that fails on the way is shown the same way.
LRESULT CALLBACK TWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* owner = static_cast<TWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    owner->handle_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  }
  auto* owner = reinterpret_cast<TWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE, when no owner is known
  // yet.
  if (owner == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    owner->handle_ = nullptr;
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  LRESULT result = 0;
  RunGuarded(window, [&] { result = owner->HandleMessage(message, wParam, lParam); });
  // Every window forgets its own and its controls' names as it goes, so that no name's atom outlives it.
  if (message == WM_DESTROY) ForgetControlNames(window);
  return result;
}

void MoveDialogFocus(HWND window, WPARAM wParam, LPARAM lParam) {
  // With lParam nonzero, wParam is the control to focus; otherwise a nonzero wParam asks for the
  // previous tab stop and zero for the next.
  HWND next = lParam != 0 ? reinterpret_cast<HWND>(wParam) : ::GetNextDlgTabItem(window, ::GetFocus(), wParam != 0);
  if (next == nullptr) return;
  ::SetFocus(next);
  if (::SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) ::SendMessageW(next, EM_SETSEL, 0, -1);
}

}  // namespace klvr::win32
