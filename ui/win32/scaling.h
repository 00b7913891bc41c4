// The design's pixels (at 96 dots per inch) on the screen at hand, and the controls placed from them.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "editor/layout.h"

namespace klvr::win32 {

// The screen's dots per inch for a window: its monitor's where Windows knows them per monitor.
UINT WindowDpi(HWND window);

// Design pixels at a given DPI.
class TScale {
 public:
  explicit TScale(UINT dpi) : dpi_(static_cast<int>(dpi)) {}
  int Dpi() const { return dpi_; }
  int operator()(int designPixels) const { return ::MulDiv(designPixels, dpi_, 96); }
  RECT operator()(const design::TRect& r) const {
    return {(*this)(r.Left), (*this)(r.Top), (*this)(r.Left + r.Width), (*this)(r.Top + r.Height)};
  }

 private:
  int dpi_;
};

// The outer size of a window with the given client size, style and menu, at a DPI.
RECT OuterRect(const RECT& client, DWORD style, DWORD exStyle, bool hasMenu, UINT dpi);

// A window's place moved, as little as it takes, onto the work area of the monitor it stands most on
// (the nearest if none), so that it opens whole where it fits.
RECT OnWorkArea(const RECT& place);
// The same, and no larger than that work area.
RECT FittedToWorkArea(const RECT& place);

// A rectangle of the screen as the core takes it, and back.
inline design::TRect ScreenRect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }
inline RECT WindowsRect(const design::TRect& r) { return {r.Left, r.Top, r.Left + r.Width, r.Top + r.Height}; }

// A window's controls and their design places, placed again whenever the DPI changes.
class TDesignPlaces {
 public:
  void Add(HWND control, const design::TRect& place) { places_.emplace_back(control, place); }
  void Apply(const TScale& scale) const;

 private:
  std::vector<std::pair<HWND, design::TRect>> places_;
};

// The windows' font: 8 point "MS Shell Dlg 2", which Windows maps to its dialog face (Tahoma, or
// Microsoft Sans Serif), the successor of the design's 8 point "MS Sans Serif".
class TWindowFont {
 public:
  TWindowFont() = default;
  ~TWindowFont();
  TWindowFont(const TWindowFont&) = delete;
  TWindowFont& operator=(const TWindowFont&) = delete;

  // Makes the font for a DPI and gives it to the window and all its descendants.
  void Apply(HWND window, const TScale& scale, bool underlined = false);
  // Gives the font made last to a window made since, and to all its descendants.
  void GiveTo(HWND window) const;
  HFONT Get() const { return font_; }

 private:
  HFONT font_ = nullptr;
};

}  // namespace klvr::win32
