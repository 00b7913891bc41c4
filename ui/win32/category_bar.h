// The category bar of a house page, a window class of ours: a column of category headers, the open
// category showing its items as icons with their captions beneath, on grey. Clicking an item,
// or choosing it with the keyboard, fires OnItemClick with its caption; a header only opens its
// category. The items scroll by the wheel and by the arrows at the edges when they do not fit.
//
// Keyboard: Tab and Shift+Tab run header, the open category's items, next header; the other keys do
// as the core's rules say (editor/category_bar_keys.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/category_bar_keys.h"
#include "ui/win32/error_route.h"
#include "ui/win32/pictures.h"
#include "ui/win32/win32_window.h"

namespace klvr::win32 {

class TCategoryBar : public TWindow {
 public:
  struct TItem {
    std::string Caption;  // ANSI
    const TPicture* Icon = nullptr;
    bool Marked = false;  // its unit holds changes that no file has yet: the caption is bold
  };

  // For programs that drive the bar from outside, as a test does: wParam a category, lParam one of its
  // items or -1 for its header. The answer is MAKELRESULT(x, y), the centre of that header or item in
  // the bar's client coordinates, or -1 when it is not on view.
  static constexpr UINT kWhereIsMessage = WM_APP + 1;
  // For a test: wParam a category, lParam one of its items; the answer is 1 when the item is marked.
  static constexpr UINT kIsMarkedMessage = WM_APP + 2;

  TCategoryBar(HWND parent, std::string_view name);
  ~TCategoryBar() override;

  // Appends a category; the first one added is the open one.
  void AddCategory(std::string_view caption, std::vector<TItem> items);
  // The items of that caption (ANSI) drawn bold, or not.
  void MarkItem(std::string_view caption, bool marked);
  // The highlight goes to the item of that caption (ANSI), and OnItemClick does not fire.
  void SelectItem(std::string_view caption);

  TEvent<std::string_view> OnItemClick;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct TCategory {
    std::wstring Caption;
    std::vector<TItem> Items;
    std::vector<std::wstring> ItemCaptions;
  };
  // Where a point lies.
  struct THit {
    enum { None, Header, Item, ScrollUp, ScrollDown } Kind = None;
    int Index = -1;
    bool operator==(const THit&) const = default;
  };
  // Where everything lies now, in client pixels.
  struct TGeometry {
    std::vector<RECT> Headers;
    RECT ItemArea{};
    std::vector<RECT> Items;  // of the open category, scrolled
    int ContentHeight = 0;
    std::optional<RECT> ScrollUp;
    std::optional<RECT> ScrollDown;
  };

  TGeometry Measure() const;
  THit HitTest(POINT point) const;
  void Paint(HDC dc) const;
  void PaintHeader(HDC dc, const RECT& place, int category) const;
  void PaintItem(HDC dc, const RECT& place, int item) const;

  void OnKey(WPARAM key);
  // Where the keyboard stands, for the core's rules.
  TBarState KeyState() const;
  UINT DialogCode(const MSG* message) const;
  // The Tab stops in order: each header, and after the open one its items.
  int StopCount() const { return static_cast<int>(categories_.size()) + 1; }
  int CurrentStop() const;
  void GoToStop(int stop);
  void Open(int category);
  void Choose(int item);
  void ScrollBy(int pixels);
  void ScrollIntoView(int item);
  LRESULT WhereIs(int category, int item) const;

  std::vector<TCategory> categories_;
  HFONT ItemFont(const TItem& item) const { return item.Marked && boldFont_ != nullptr ? boldFont_ : font_; }

  HFONT font_ = nullptr;
  HFONT boldFont_ = nullptr;  // ours, made from font_
  int open_ = 0;
  bool focusOnItems_ = false;  // else on the header focusHeader_
  int focusHeader_ = 0;
  int focusItem_ = 0;          // in the open category
  std::optional<std::pair<int, int>> chosen_;  // category and item highlighted
  THit hot_;
  int scroll_ = 0;
  bool hasFocus_ = false;
  bool trackingMouse_ = false;
};

}  // namespace klvr::win32
