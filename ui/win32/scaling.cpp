/*
 * Turns design pixels into device pixels and keeps windows on their monitor's work area. A
 * window's DPI comes from WindowDpi and goes into a TScale, which TDesignPlaces and TWindowFont
 * then use to place controls and make the font. Both results hold for one DPI only, so both Apply
 * methods must run again when it changes.
 */
#include "ui/win32/scaling.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "editor/window_places.h"

namespace klvr::win32 {
namespace {

// Functions of Windows 10 and later, looked up so that the program also starts where they are missing.
template <class F>
F Newer(const char* name) {
  // Null where this Windows lacks the function, so callers test the pointer before use.
  return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

BOOL CALLBACK SetChildFont(HWND child, LPARAM font) {
  ::SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
  // FALSE would end the enumeration at this child.
  return TRUE;
}

}  // namespace

UINT WindowDpi(HWND window) {
  static const auto getDpiForWindow = Newer<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  if (getDpiForWindow != nullptr && window != nullptr) {
    if (const UINT dpi = getDpiForWindow(window); dpi != 0) return dpi;
  }
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
  ::ReleaseDC(nullptr, screen);
  // 96 is the design's own DPI, so scaling falls back to one to one.
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// The result is relative to the client's origin, so its left and top may be negative; callers take
// the size from the differences.
RECT OuterRect(const RECT& client, DWORD style, DWORD exStyle, bool hasMenu, UINT dpi) {
  static const auto adjustForDpi = Newer<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  RECT outer = client;
  if (adjustForDpi != nullptr) {
    adjustForDpi(&outer, style, hasMenu, exStyle, dpi);
  } else {
    ::AdjustWindowRectEx(&outer, style, hasMenu, exStyle);
  }
  return outer;
}

RECT OnWorkArea(const RECT& place) {
  RECT moved = place;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!::GetMonitorInfoW(::MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor)) return moved;
  const RECT& work = monitor.rcWork;
  // The left and top edges win where the window is larger than the work area.
  const LONG dx = std::max(work.left - place.left, std::min(0L, work.right - place.right));
  // With a work area from 0 to 1040, a place from 900 to 1100 moves by max(-900, -60) = -60; one
  // from 100 to 1300 moves by max(-100, -260) = -100, and its foot overruns.
  const LONG dy = std::max(work.top - place.top, std::min(0L, work.bottom - place.bottom));
  ::OffsetRect(&moved, dx, dy);
  return moved;
}

RECT FittedToWorkArea(const RECT& place) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!::GetMonitorInfoW(::MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor)) return place;
  return WindowsRect(FitInto(ScreenRect(place), ScreenRect(monitor.rcWork)));
}

void TDesignPlaces::Apply(const TScale& scale) const {
  for (const auto& [control, place] : places_) {
    // Edges are scaled, not widths, so controls that touch in the design still touch. At 120 DPI,
    // left 10 and width 11 give edges 13 and 26.
    const RECT r = scale(place);
    ::SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

TWindowFont::~TWindowFont() {
  if (font_ != nullptr) ::DeleteObject(font_);
}

void TWindowFont::Apply(HWND window, const TScale& scale, bool underlined) {
  LOGFONTW face{};
  // Negative asks for character height without internal leading: 8 points are -11 at 96 DPI and
  // -16 at 144.
  face.lfHeight = -::MulDiv(8, scale.Dpi(), 72);
  face.lfWeight = FW_NORMAL;
  face.lfUnderline = underlined ? TRUE : FALSE;
  face.lfCharSet = DEFAULT_CHARSET;
  face.lfQuality = CLEARTYPE_QUALITY;
  lstrcpynW(face.lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE);
  HFONT font = ::CreateFontIndirectW(&face);
  // Thrown before the exchange, so the controls keep a valid old font.
  if (font == nullptr) throw std::runtime_error("Unable to create the window font");
  HFONT old = std::exchange(font_, font);
  GiveTo(window);
  if (old != nullptr) ::DeleteObject(old);  // once no control holds it
}

void TWindowFont::GiveTo(HWND window) const {
  // Descendants built before the first Apply get their font when it runs.
  if (font_ == nullptr) return;
  ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  ::EnumChildWindows(window, SetChildFont, reinterpret_cast<LPARAM>(font_));
}

}  // namespace klvr::win32
