/*
 * Draws and runs a bar of stacked category headers in which one category is open and shows its
 * items, with icons and captions, between the headers. Measure derives the whole layout from the
 * client size, the open category and the scroll offset, and painting, hit testing and scrolling
 * all ask it, so they agree without a stored layout. Mouse and keyboard both end in Open, Choose
 * or ScrollBy; the rules for the arrow keys, Enter and Space come from the core through
 * PressBarKey. Choosing an item fires OnItemClick, while SelectItem changes the choice silently.
 */
#include "ui/win32/category_bar.h"

#include <windowsx.h>

#include <algorithm>

#include "editor/category_bar_keys.h"
#include "editor/picture_sizes.h"
#include "ui/win32/control_names.h"
#include "ui/win32/scaling.h"
#include "ui/win32/wide_text.h"

namespace klvr::win32 {
namespace {

// Design pixels.
constexpr int kHeaderHeight = 22;
constexpr int kIconSize = pictures::kBarIconSize;
constexpr int kItemPadding = 4;  // above the icon and below the caption
constexpr int kCaptionGap = 2;   // between icon and caption
constexpr int kSideMargin = 4;   // left and right of the caption
constexpr int kArrowSize = 16;

const COLORREF kBarGrey = RGB(112, 112, 112);  // white captions on it stay readable
const COLORREF kChosenItem = RGB(30, 60, 110);
const COLORREF kHoveredItem = RGB(134, 134, 134);

// Measuring and painting share these flags, so a caption wraps into the same lines its height was
// reckoned for.
constexpr UINT kCaptionFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;

// A memory picture of the bar, copied to the screen at once so that nothing flickers.
class TBufferedPaint {
 public:
  // The bitmap is made to match the target, because a new memory DC holds a monochrome one. The
  // members are initialised in the order they are declared, and each needs those before it.
  TBufferedPaint(HDC target, const RECT& area)
      : target_(target), area_(area), dc_(::CreateCompatibleDC(target)),
        bitmap_(::CreateCompatibleBitmap(target, area.right - area.left, area.bottom - area.top)),
        previous_(::SelectObject(dc_, bitmap_)) {}
  // The picture reaches the screen here, so the target must still be valid. The bitmap is taken
  // out of the DC before it is deleted, as GDI does not delete a selected object properly.
  ~TBufferedPaint() {
    ::BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top, dc_, 0, 0, SRCCOPY);
    ::SelectObject(dc_, previous_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
  }
  // A copy would release the same DC and bitmap twice.
  TBufferedPaint(const TBufferedPaint&) = delete;
  TBufferedPaint& operator=(const TBufferedPaint&) = delete;
  HDC Dc() const { return dc_; }

 private:
  HDC target_;
  RECT area_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

// An opaque text output of no characters fills the rectangle without a brush to create and delete.
// It leaves the DC's background colour changed.
void FillSolid(HDC dc, const RECT& place, COLORREF colour) {
  ::SetBkColor(dc, colour);
  ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &place, nullptr, 0, nullptr);
}

// The old brush and pen are put back before returning, so the caller may delete its own at once.
void RoundedBox(HDC dc, const RECT& place, HBRUSH fill, HPEN outline, int radius) {
  HGDIOBJ oldBrush = ::SelectObject(dc, fill);
  HGDIOBJ oldPen = ::SelectObject(dc, outline);
  ::RoundRect(dc, place.left, place.top, place.right, place.bottom, radius, radius);
  ::SelectObject(dc, oldPen);
  ::SelectObject(dc, oldBrush);
}

// PtInRect leaves out the right and bottom edges, so a point on the line between two neighbours
// belongs to the lower one alone.
bool Contains(const RECT& place, POINT point) { return ::PtInRect(&place, point) != FALSE; }

// The keys the core's rules take, as the core names them.
std::optional<TBarKey> BarKey(WPARAM key) {
  switch (key) {
    case VK_UP: return TBarKey::Up;
    case VK_DOWN: return TBarKey::Down;
    case VK_LEFT: return TBarKey::Left;
    case VK_RIGHT: return TBarKey::Right;
    case VK_HOME: return TBarKey::Home;
    case VK_END: return TBarKey::End;
    case VK_RETURN: return TBarKey::Enter;
    case VK_SPACE: return TBarKey::Space;
    default: return std::nullopt;
  }
}

}  // namespace

TCategoryBar::TCategoryBar(HWND parent, std::string_view name) {
  Create(L"KlvrCategoryBar", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP, parent);
  NameControl(Handle(), name);
}

// The bar owns just the bold copy it made; font_ stays the property of whoever sent WM_SETFONT.
TCategoryBar::~TCategoryBar() {
  if (boldFont_ != nullptr) ::DeleteObject(boldFont_);
}

// Every item with this caption is marked, in closed categories too. The bar repaints just when a
// mark really changes.
void TCategoryBar::MarkItem(std::string_view caption, bool marked) {
  bool repaint = false;
  for (TCategory& category : categories_) {
    for (TItem& item : category.Items) {
      if (item.Caption != caption || item.Marked == marked) continue;
      item.Marked = marked;
      repaint = true;
    }
  }
  if (repaint) ::InvalidateRect(Handle(), nullptr, FALSE);
}

// Takes the first item with this caption and neither opens its category nor scrolls to it. A
// caption that is not found leaves the earlier choice in place.
void TCategoryBar::SelectItem(std::string_view caption) {
  for (std::size_t category = 0; category < categories_.size(); ++category) {
    const std::vector<TItem>& items = categories_[category].Items;
    for (std::size_t item = 0; item < items.size(); ++item) {
      if (items[item].Caption != caption) continue;
      chosen_ = std::pair(static_cast<int>(category), static_cast<int>(item));
      // In a closed category the focus waits: Open moves it to the chosen item later.
      if (chosen_->first == open_) focusItem_ = chosen_->second;
      ::InvalidateRect(Handle(), nullptr, FALSE);
      return;
    }
  }
}

void TCategoryBar::AddCategory(std::string_view caption, std::vector<TItem> items) {
  TCategory category{AnsiToWide(caption), std::move(items), {}};
  // ItemCaptions runs parallel to Items, and Measure and PaintItem use one index for both.
  for (const TItem& item : category.Items) category.ItemCaptions.push_back(AnsiToWide(item.Caption));
  categories_.push_back(std::move(category));
  ::InvalidateRect(Handle(), nullptr, FALSE);
}

// Item rectangles are in client coordinates with the scroll offset already taken off, so they can
// lie partly or wholly outside ItemArea.
TCategoryBar::TGeometry TCategoryBar::Measure() const {
  const TScale scale(WindowDpi(Handle()));
  RECT client;
  ::GetClientRect(Handle(), &client);
  const int count = static_cast<int>(categories_.size());
  const int header = scale(kHeaderHeight);
  TGeometry geometry;
  // With four categories, the second open (open_ is 1), headers 22 high and a client height of
  // 400, the tops are 0, 22, 356 and 378, which leaves 44 to 356 for the items.
  for (int c = 0; c < count; ++c) {
    // The headers down to the open one stand at the top, the rest at the bottom.
    const int top = c <= open_ ? c * header : client.bottom - (count - c) * header;
    geometry.Headers.push_back({0, top, client.right, top + header});
  }
  geometry.ItemArea = {0, (open_ + 1) * header, client.right, client.bottom - (count - open_ - 1) * header};
  // Without categories there is no open one to index below.
  if (count == 0) return geometry;

  HDC dc = ::GetDC(Handle());
  HGDIOBJ oldFont = ::SelectObject(dc, font_ != nullptr ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
  int y = 0;
  for (std::size_t i = 0; i < categories_[open_].ItemCaptions.size(); ++i) {
    const std::wstring& caption = categories_[open_].ItemCaptions[i];
    // DT_CALCRECT wraps the caption to this width and sets the bottom to the height it needs;
    // PaintItem must leave the same side margins.
    RECT text{0, 0, client.right - 2 * scale(kSideMargin), 0};
    if (HFONT font = ItemFont(categories_[open_].Items[i])) ::SelectObject(dc, font);
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, kCaptionFormat | DT_CALCRECT);
    const int height = scale(kItemPadding + kIconSize + kCaptionGap) + (text.bottom - text.top) + scale(kItemPadding);
    const int top = geometry.ItemArea.top + y - scroll_;
    geometry.Items.push_back({0, top, client.right, top + height});
    y += height;
  }
  ::SelectObject(dc, oldFont);
  ::ReleaseDC(Handle(), dc);
  // The sum of the heights without the scroll offset, so ScrollBy can take its limit from it
  // whatever scroll_ holds at that moment.
  geometry.ContentHeight = y;

  const int arrow = scale(kArrowSize);
  const int areaHeight = geometry.ItemArea.bottom - geometry.ItemArea.top;
  const int left = client.right - arrow - 2;
  if (scroll_ > 0) geometry.ScrollUp = RECT{left, geometry.ItemArea.top + 2, left + arrow, geometry.ItemArea.top + 2 + arrow};
  // The down arrow shows while content remains below: 500 pixels of items in an area of 312 keep
  // it until scroll_ reaches 188, which is also the limit ScrollBy sets.
  if (scroll_ < y - areaHeight) {
    geometry.ScrollDown =
        RECT{left, geometry.ItemArea.bottom - 2 - arrow, left + arrow, geometry.ItemArea.bottom - 2};
  }
  return geometry;
}

// The arrows lie over the items and are tested first. For an item the index counts within the open
// category.
TCategoryBar::THit TCategoryBar::HitTest(POINT point) const {
  const TGeometry geometry = Measure();
  if (geometry.ScrollUp && Contains(*geometry.ScrollUp, point)) return {THit::ScrollUp};
  if (geometry.ScrollDown && Contains(*geometry.ScrollDown, point)) return {THit::ScrollDown};
  for (int c = 0; c < static_cast<int>(geometry.Headers.size()); ++c) {
    if (Contains(geometry.Headers[c], point)) return {THit::Header, c};
  }
  // Items scrolled partly out reach beyond the area, so the point must lie inside it before they
  // are tried.
  if (!Contains(geometry.ItemArea, point)) return {};
  for (int i = 0; i < static_cast<int>(geometry.Items.size()); ++i) {
    if (Contains(geometry.Items[i], point)) return {THit::Item, i};
  }
  return {};
}

void TCategoryBar::Paint(HDC dc) const {
  const TGeometry geometry = Measure();
  RECT client;
  ::GetClientRect(Handle(), &client);
  FillSolid(dc, client, kBarGrey);
  HGDIOBJ oldFont = ::SelectObject(dc, font_ != nullptr ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc, TRANSPARENT);

  // Items and arrows are clipped to this area so that a partly scrolled item does not spill out of
  // it. The arrows come after the items they cover, and the clip is lifted before the headers are
  // drawn.
  const RECT& area = geometry.ItemArea;
  ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  for (int i = 0; i < static_cast<int>(geometry.Items.size()); ++i) {
    RECT visible;
    if (::IntersectRect(&visible, &geometry.Items[i], &area)) PaintItem(dc, geometry.Items[i], i);
  }
  if (geometry.ScrollUp) ::DrawFrameControl(dc, const_cast<RECT*>(&*geometry.ScrollUp), DFC_SCROLL, DFCS_SCROLLUP);
  if (geometry.ScrollDown) {
    ::DrawFrameControl(dc, const_cast<RECT*>(&*geometry.ScrollDown), DFC_SCROLL, DFCS_SCROLLDOWN);
  }
  ::SelectClipRgn(dc, nullptr);

  for (int c = 0; c < static_cast<int>(geometry.Headers.size()); ++c) PaintHeader(dc, geometry.Headers[c], c);
  ::SelectObject(dc, oldFont);
}

void TCategoryBar::PaintHeader(HDC dc, const RECT& place, int category) const {
  RECT face = place;
  ::FillRect(dc, &face, ::GetSysColorBrush(hot_ == THit{THit::Header, category} ? COLOR_3DLIGHT : COLOR_BTNFACE));
  ::DrawEdge(dc, &face, EDGE_RAISED, BF_RECT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
  const std::wstring& caption = categories_[category].Caption;
  ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &face,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  // One stop at a time shows the focus: focusOnItems_ decides between a header here and an item in
  // PaintItem.
  if (hasFocus_ && !focusOnItems_ && focusHeader_ == category) {
    RECT focus = place;
    ::InflateRect(&focus, -3, -3);
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkColor(dc, RGB(255, 255, 255));
    ::DrawFocusRect(dc, &focus);
  }
}

void TCategoryBar::PaintItem(HDC dc, const RECT& place, int item) const {
  const TScale scale(WindowDpi(Handle()));
  RECT cell = place;
  ::InflateRect(&cell, -scale(2), -1);
  const int radius = scale(8);
  // With nothing chosen the empty optional equals no pair. Comparing the category as well keeps
  // the item of the same index in another category unlit.
  const bool chosen = chosen_ == std::pair(open_, item);
  if (chosen || hot_ == THit{THit::Item, item}) {
    HBRUSH fill = ::CreateSolidBrush(chosen ? kChosenItem : kHoveredItem);
    RoundedBox(dc, cell, fill, static_cast<HPEN>(::GetStockObject(NULL_PEN)), radius);
    ::DeleteObject(fill);
  }
  const TItem& unit = categories_[open_].Items[item];
  const int iconLeft = (place.left + place.right - scale(kIconSize)) / 2;
  const int iconTop = place.top + scale(kItemPadding);
  if (unit.Icon != nullptr) {
    DrawPicture(dc, *unit.Icon, {iconLeft, iconTop, iconLeft + scale(kIconSize), iconTop + scale(kIconSize)});
  }
  RECT caption{place.left + scale(kSideMargin), iconTop + scale(kIconSize + kCaptionGap),
               place.right - scale(kSideMargin), place.bottom};
  ::SetTextColor(dc, RGB(255, 255, 255));
  const std::wstring& text = categories_[open_].ItemCaptions[item];
  // A null oldFont means no font of its own was selected, so there is nothing to put back.
  HGDIOBJ oldFont = ItemFont(unit) != nullptr ? ::SelectObject(dc, ItemFont(unit)) : nullptr;
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &caption, kCaptionFormat);
  if (oldFont != nullptr) ::SelectObject(dc, oldFont);
  if (hasFocus_ && focusOnItems_ && focusItem_ == item) {
    HPEN dots = ::CreatePen(PS_DOT, 1, RGB(255, 255, 255));
    ::SetBkMode(dc, TRANSPARENT);
    RoundedBox(dc, cell, static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)), dots, radius);
    ::DeleteObject(dots);
  }
}

// Tab stops run from top to bottom, with the open category's items as one stop right after its
// header. With open_ 1 and three categories, headers 0 and 1 are stops 0 and 1, the items stop 2
// and header 2 stop 3.
int TCategoryBar::CurrentStop() const { return focusOnItems_ ? open_ + 1 : focusHeader_ + (focusHeader_ > open_); }

void TCategoryBar::GoToStop(int stop) {
  stop = std::clamp(stop, 0, StopCount() - 1);
  focusOnItems_ = stop == open_ + 1;
  // Undoes the shift CurrentStop adds for headers below the items: with open_ 1, stop 3 is header
  // 2.
  if (!focusOnItems_) focusHeader_ = stop - (stop > open_);
  if (focusOnItems_) ScrollIntoView(focusItem_);
  ::InvalidateRect(Handle(), nullptr, FALSE);
}

// Puts the focus on the header even when its category is already open; in that case the scroll
// position stays as it is.
void TCategoryBar::Open(int category) {
  focusHeader_ = category;
  focusOnItems_ = false;
  if (category != open_) {
    open_ = category;
    // The old offset belonged to another category's items and must go before ScrollIntoView
    // measures the new ones.
    scroll_ = 0;
    focusItem_ = chosen_ && chosen_->first == category ? chosen_->second : 0;
    if (chosen_ && chosen_->first == category) ScrollIntoView(focusItem_);
  }
  ::InvalidateRect(Handle(), nullptr, FALSE);
}

// The item must belong to the open category.
void TCategoryBar::Choose(int item) {
  chosen_ = std::pair(open_, item);
  focusItem_ = item;
  ScrollIntoView(item);
  ::InvalidateRect(Handle(), nullptr, FALSE);
  ::UpdateWindow(Handle());
  // The bar has been repainted by now, so the choice is visible while the handler runs. The
  // handler gets a view into the item's own caption, which holds as long as categories_ is not
  // changed.
  Fire(OnItemClick, std::string_view(categories_[open_].Items[item].Caption));
}

// The offset may leave its range for a moment, as the content height does not depend on it; the
// clamp brings it back. A content shorter than the area gives a limit of 0.
void TCategoryBar::ScrollBy(int pixels) {
  scroll_ += pixels;
  const TGeometry geometry = Measure();
  const int most = std::max(0, geometry.ContentHeight - static_cast<int>(geometry.ItemArea.bottom - geometry.ItemArea.top));
  scroll_ = std::clamp(scroll_, 0, most);
  ::InvalidateRect(Handle(), nullptr, FALSE);
}

void TCategoryBar::ScrollIntoView(int item) {
  const TGeometry geometry = Measure();
  if (item < 0 || item >= static_cast<int>(geometry.Items.size())) return;
  const RECT& place = geometry.Items[item];
  // Moves by the least distance that helps: an item ending at 380 in an area ending at 356 scrolls
  // by 24. An item already in full view causes no scroll.
  if (place.top < geometry.ItemArea.top) {
    ScrollBy(place.top - geometry.ItemArea.top);
  } else if (place.bottom > geometry.ItemArea.bottom) {
    ScrollBy(place.bottom - geometry.ItemArea.bottom);
  }
}

TBarState TCategoryBar::KeyState() const {
  TBarState state{{}, open_, {}, {}};
  for (const TCategory& category : categories_) state.ItemCounts.push_back(static_cast<int>(category.Items.size()));
  state.Focus = focusOnItems_ ? TBarFocus{TBarFocus::Item, focusItem_} : TBarFocus{TBarFocus::Header, focusHeader_};
  // The core's rules see a choice just when it lies in the open category, where its index has a
  // meaning.
  if (chosen_ && chosen_->first == open_) state.Chosen = chosen_->second;
  return state;
}

void TCategoryBar::OnKey(WPARAM key) {
  if (categories_.empty()) return;
  if (key == VK_TAB) {
    GoToStop(CurrentStop() + (::GetKeyState(VK_SHIFT) < 0 ? -1 : 1));
    return;
  }
  const std::optional<TBarKey> barKey = BarKey(key);
  if (!barKey) return;
  const TBarKeyAnswer answer = PressBarKey(KeyState(), *barKey);
  // Open moves the focus to the header, so the focus from the answer has to be set after it.
  if (answer.Open != open_) Open(answer.Open);
  focusOnItems_ = answer.Focus.Kind == TBarFocus::Item;
  if (focusOnItems_) {
    focusItem_ = answer.Focus.Index;
  } else {
    focusHeader_ = answer.Focus.Index;
  }
  if (answer.Choose) {
    // Choose scrolls to the item and repaints by itself.
    Choose(*answer.Choose);
    return;
  }
  if (focusOnItems_) ScrollIntoView(focusItem_);
  ::InvalidateRect(Handle(), nullptr, FALSE);
}

// The bar keeps Tab while the next stop in that direction is its own, and Enter always.
UINT TCategoryBar::DialogCode(const MSG* message) const {
  UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (message == nullptr || message->message != WM_KEYDOWN) return code;
  if (message->wParam == VK_RETURN) return code | DLGC_WANTMESSAGE;
  // Ctrl+Tab is left to the dialog. GetKeyState is negative while a key is down.
  if (message->wParam == VK_TAB && (::GetKeyState(VK_CONTROL) >= 0)) {
    const int next = CurrentStop() + (::GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
    // Past the first or last stop Tab is not claimed, so the dialog moves on to its next control.
    if (next >= 0 && next < StopCount()) code |= DLGC_WANTTAB;
  }
  return code;
}

// Answers with the centre of a header when item is negative, otherwise of an item, in client
// coordinates with x in the low word and y in the high one. The answer is -1 for an index out of
// range, a closed category or an item not wholly in view.
LRESULT TCategoryBar::WhereIs(int category, int item) const {
  if (category < 0 || category >= static_cast<int>(categories_.size())) return -1;
  const TGeometry geometry = Measure();
  RECT place{};
  if (item < 0) {
    place = geometry.Headers[category];
  } else {
    if (category != open_ || item >= static_cast<int>(geometry.Items.size())) return -1;
    RECT visible;
    if (!::IntersectRect(&visible, &geometry.Items[item], &geometry.ItemArea) ||
        !::EqualRect(&visible, &geometry.Items[item])) {
      return -1;
    }
    place = geometry.Items[item];
  }
  return MAKELRESULT((place.left + place.right) / 2, (place.top + place.bottom) / 2);
}

LRESULT TCategoryBar::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT: {
      font_ = reinterpret_cast<HFONT>(wParam);
      // The bold copy follows each new font, so the previous one is deleted first. It stays null
      // if the new font is null or cannot be read.
      if (boldFont_ != nullptr) ::DeleteObject(boldFont_);
      boldFont_ = nullptr;
      LOGFONTW face{};
      if (font_ != nullptr && ::GetObjectW(font_, sizeof face, &face) != 0) {
        face.lfWeight = FW_BOLD;
        boldFont_ = ::CreateFontIndirectW(&face);
      }
      if (LOWORD(lParam) != 0) ::InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    }
    case kIsMarkedMessage: {
      // As unsigned values, negative indexes become huge and fail the range checks.
      const auto category = static_cast<std::size_t>(wParam);
      const auto item = static_cast<std::size_t>(lParam);
      return category < categories_.size() && item < categories_[category].Items.size() &&
             categories_[category].Items[item].Marked;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
      // A scroll by nothing clamps the offset to the new height and repaints.
      ScrollBy(0);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself; erasing first would bring back the flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(Handle(), &paint);
      RECT client;
      ::GetClientRect(Handle(), &client);
      {
        // The inner block ends the buffer's life, and so copies the picture, before EndPaint gives
        // up the DC.
        const TBufferedPaint buffer(dc, client);
        Paint(buffer.Dc());
      }
      ::EndPaint(Handle(), &paint);
      return 0;
    }
    case WM_SETFOCUS:
      hasFocus_ = true;
      // Focus that arrives by Tab starts at the first stop, by Shift+Tab at the last. Focus gained
      // otherwise keeps the earlier stop.
      if (::GetKeyState(VK_TAB) < 0) GoToStop(::GetKeyState(VK_SHIFT) < 0 ? StopCount() - 1 : 0);
      ::InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      hasFocus_ = false;
      ::InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_KEYDOWN:
      OnKey(wParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      ::SetFocus(Handle());
      const THit hit = HitTest({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      const int step = TScale(WindowDpi(Handle()))(kIconSize + kItemPadding);
      switch (hit.Kind) {
        case THit::Header: Open(hit.Index); break;
        // Choose sets the focused item but not that the items hold the focus, so that is set here.
        case THit::Item: focusOnItems_ = true; Choose(hit.Index); break;
        case THit::ScrollUp: ScrollBy(-step); break;
        case THit::ScrollDown: ScrollBy(step); break;
        case THit::None: break;
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      // A leave request serves once: Windows drops it when it sends WM_MOUSELEAVE, so the next
      // move has to ask again.
      if (!trackingMouse_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
        trackingMouse_ = ::TrackMouseEvent(&track) != FALSE;
      }
      const THit hit = HitTest({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      // Moves within the same header, item or arrow do not repaint.
      if (!(hit == hot_)) {
        hot_ = hit;
        ::InvalidateRect(Handle(), nullptr, FALSE);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      trackingMouse_ = false;
      hot_ = {};
      ::InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    case WM_MOUSEWHEEL:
      // Turning the wheel forward gives a positive delta and scrolls up, hence the minus sign.
      // Multiplying before dividing keeps part notches: a delta of 60 scrolls half a step.
      ScrollBy(-GET_WHEEL_DELTA_WPARAM(wParam) * TScale(WindowDpi(Handle()))(kIconSize + kItemPadding) / WHEEL_DELTA);
      return 0;
    case kWhereIsMessage:
      return WhereIs(static_cast<int>(wParam), static_cast<int>(lParam));
    default:
      return TWindow::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace klvr::win32
