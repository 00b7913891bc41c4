// The base of our own window classes: the class registered once, and every message handed to the C++
// object that owns the window, which lives as long as the window does.
#pragma once

#include <windows.h>

namespace klvr::win32 {

class TWindow {
 public:
  TWindow() = default;
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  HWND Handle() const { return handle_; }

 protected:
  // Registers the class on first use; the window's messages then reach HandleMessage.
  void Create(const wchar_t* className, DWORD exStyle, DWORD style, HWND parent, const wchar_t* caption = L"",
              HMENU menuOrId = nullptr);
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND handle_ = nullptr;
};

// WM_NEXTDLGCTL in a window of ours, which the dialog keys send on a field caption's access key: the
// focus goes to the caption, then on to the next control in the tab order, its field, all its text selected.
void MoveDialogFocus(HWND window, WPARAM wParam, LPARAM lParam);

}  // namespace klvr::win32
