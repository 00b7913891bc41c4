/*
 * Paints one picture, or plain black, over the whole of a child window that lets the mouse through
 * to what lies beneath.
 */
#include "ui/win32/picture_box.h"

#include "ui/win32/control_names.h"

namespace klvr::win32 {

TPictureBox::TPictureBox(HWND parent, std::string_view name, const TPicture* picture) : picture_(picture) {
  Create(L"KlvrPictureBox", 0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, parent);
  NameControl(Handle(), name);
}

LRESULT TPictureBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Claims the background as erased: WM_PAINT blackens the whole client area itself, so a
      // separate erase would only add flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(Handle(), &paint);
      RECT client;
      ::GetClientRect(Handle(), &client);
      ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
      if (picture_ != nullptr) DrawPicture(dc, *picture_, client);
      ::EndPaint(Handle(), &paint);
      return 0;
    }
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    default:
      return TWindow::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace klvr::win32
