#include "ui/win32/unit1.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "editor/house_pages.h"
#include "editor/layout.h"
#include "ui/win32/control_names.h"
#include "ui/win32/file_dialogs.h"
#include "ui/win32/house_page.h"
#include "ui/win32/question_boxes.h"
#include "ui/win32/shell.h"
#include "ui/win32/unit2.h"
#include "ui/win32/unit3.h"
#include "ui/win32/wide_text.h"

namespace klvr::win32 {
namespace {

// The scroll bars show only where the window is smaller than designed.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
// Command ids: the menu's items in order, then each page's three buttons.
constexpr int kFirstMenuId = 100;
constexpr int kFirstButtonId = 200;
constexpr int kButtonIdsPerPage = 10;
static_assert(kFirstMenuId + kMainMenu.size() <= kFirstButtonId, "the menu's ids run into the buttons'");

// The platform's own keys for Undo, Redo and Save file.
struct TShortcut {
  TStandardKey Key;
  WORD VirtualKey;  // with Ctrl
  const wchar_t* Text;
};
constexpr TShortcut kShortcuts[] = {
    {TStandardKey::Undo, 'Z', L"Ctrl+Z"}, {TStandardKey::Redo, 'Y', L"Ctrl+Y"}, {TStandardKey::Save, 'S', L"Ctrl+S"}};

// Ctrl+S, which no text field takes for its own.
bool IsSaveKey(const MSG& message) {
  return message.message == WM_KEYDOWN && message.wParam == 'S' && ::GetKeyState(VK_CONTROL) < 0 &&
         ::GetKeyState(VK_MENU) >= 0 && ::GetKeyState(VK_SHIFT) >= 0;
}

const TShortcut* ShortcutOf(TMenuCommand command) {
  for (const TShortcut& shortcut : kShortcuts) {
    if (shortcut.Key == StandardKey(command)) return &shortcut;
  }
  return nullptr;
}

// A menu item's caption with its access key marked and its shortcut's name after a tab.
std::wstring ItemCaption(std::u16string_view caption, const TMenuItemRow& row) {
  std::wstring text = Wide(AccessKeyCaption(caption, row.AccessKey));
  if (const TShortcut* shortcut = ShortcutOf(row.Command)) text += std::wstring(L"\t") + shortcut->Text;
  return text;
}

int MenuId(std::size_t index) { return kFirstMenuId + static_cast<int>(index); }

bool IsTextField(HWND window) {
  wchar_t name[16]{};
  return window != nullptr && ::GetClassNameW(window, name, static_cast<int>(std::size(name))) > 0 &&
         ::lstrcmpiW(name, L"Edit") == 0;
}

// A panel's field keeps the keys for its own undo only while it has typing to take back: after Set, or a
// value shown from elsewhere, they reach Edit > Undo and Redo, so that the field and the record agree.
bool FieldCanUndo(HWND field) { return ::SendMessageW(field, EM_CANUNDO, 0, 0) != 0; }

}  // namespace

TForm1::TForm1() {
  Create(L"TForm1", kExStyle, kStyle, nullptr, AnsiToWide(design::kMainCaption).c_str());
  NameControl(Handle(), design::kMainName);
  BuildMenu();
  BuildPages();
  BuildStatusBar();
  Place(true);
  editor_.AttachWindow(*this);
  RunGuarded(Handle(), [this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() { editor_.ReadStartupRules(); }

void TForm1::FormClose() {
  bool mayClose = false;
  RunGuarded(Handle(), [&] { mayClose = editor_.MayClose(*this); });
  if (mayClose) ::DestroyWindow(Handle());
}

TCloseAnswer TForm1::AskSaveBeforeClosing(std::u16string_view question) {
  return win32::AskSaveBeforeClosing(Handle(), question);
}

bool TForm1::AskReplaceChanges(std::u16string_view question) { return win32::AskReplaceChanges(Handle(), question); }

bool TForm1::AskApplyAllTheSame(std::u16string_view question) {
  return win32::AskApplyAllTheSame(Handle(), question);
}

bool TForm1::AskSaveUnmarked(std::u16string_view question) { return win32::AskSaveUnmarked(Handle(), question); }

bool TForm1::AskSaveOthers(std::u16string_view question) { return win32::AskSaveOthers(Handle(), question); }

void TForm1::ShowStatus(std::u16string_view text) {
  ::SendMessageW(statusBar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
}

void TForm1::ShowInformation(std::u16string_view text) { win32::ShowInformation(Handle(), text); }

std::optional<std::filesystem::path> TForm1::AskExportPath(const std::filesystem::path& folder,
                                                           std::u16string_view name) {
  return AskPatchToWrite(Handle(), folder, name);
}

std::optional<std::filesystem::path> TForm1::AskPatchPath(const std::filesystem::path& folder) {
  return AskPatchToRead(Handle(), folder);
}

std::optional<std::filesystem::path> TForm1::AskCsvExportPath(const std::filesystem::path& folder,
                                                              std::u16string_view name) {
  return AskCsvToWrite(Handle(), folder, name);
}

std::optional<std::filesystem::path> TForm1::AskCsvImportPath(const std::filesystem::path& folder) {
  return AskCsvToRead(Handle(), folder);
}

void TForm1::Show() {
  ::ShowWindow(Handle(), SW_SHOWNORMAL);
  ::UpdateWindow(Handle());
}

void TForm1::BuildMenu() {
  BindMenu(editor_, *this);
  HMENU bar = ::CreateMenu();
  HMENU menu = nullptr;
  std::string_view menuName;
  std::vector<ACCEL> shortcuts;
  for (std::size_t i = 0; i < kMainMenu.size(); ++i) {
    const TMenuItemRow& row = kMainMenu[i];
    if (menu == nullptr || row.Menu != menuName) {
      menu = ::CreatePopupMenu();
      menuName = row.Menu;
      ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), AnsiToWide(AccessKeyCaption(row.Menu)).c_str());
    }
    if (row.Command == TMenuCommand::None) {
      ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    ::AppendMenuW(menu, MF_STRING, MenuId(i), ItemCaption(FieldText(row.Caption), row).c_str());
    menuEvents_[i] = Guarded(Handle(), [this, command = row.Command] { RunMenuCommand(command); });
    if (const TShortcut* shortcut = ShortcutOf(row.Command)) {
      shortcuts.push_back({FVIRTKEY | FCONTROL, shortcut->VirtualKey, static_cast<WORD>(MenuId(i))});
    }
  }
  ::SetMenu(Handle(), bar);  // the window destroys it with itself
  ShowMenuOffers();
  shortcuts_.reset(::CreateAcceleratorTableW(shortcuts.data(), static_cast<int>(shortcuts.size())));
  if (!shortcuts_) throw std::runtime_error("Unable to create the menu's shortcuts");
}

void TForm1::ShowEditMenu(std::u16string_view undoCaption, bool undoEnabled, std::u16string_view redoCaption,
                          bool redoEnabled) {
  ShowMenuItem(kUndoItem, undoCaption, undoEnabled);
  ShowMenuItem(kRedoItem, redoCaption, redoEnabled);
}

void TForm1::ShowMenuItem(const TMenuItemRow& item, std::u16string_view caption, bool enabled) {
  const auto row = std::find_if(kMainMenu.begin(), kMainMenu.end(),
                                [&](const TMenuItemRow& other) { return other.Command == item.Command; });
  const UINT id = static_cast<UINT>(MenuId(static_cast<std::size_t>(row - kMainMenu.begin())));
  std::wstring text = ItemCaption(caption, item);
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING | MIIM_STATE;
  info.dwTypeData = text.data();
  info.fState = enabled ? MFS_ENABLED : MFS_DISABLED;
  ::SetMenuItemInfoW(::GetMenu(Handle()), id, FALSE, &info);
}

// Each item offered as the core says ("Stop comparing" only while comparing): drawn as a menu opens.
void TForm1::ShowMenuOffers() {
  for (std::size_t i = 0; i < kMainMenu.size(); ++i) {
    if (kMainMenu[i].Command == TMenuCommand::None) continue;
    const bool enabled = MenuItemEnabled(editor_, kMainMenu[i].Command);
    ::EnableMenuItem(::GetMenu(Handle()), static_cast<UINT>(MenuId(i)), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  }
}

bool TForm1::HandleShortcuts(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
  const bool owned = root != nullptr && ::GetWindow(root, GW_OWNER) == Handle() &&
                     (aboutBox_ == nullptr || root != aboutBox_->Handle());
  if (root != Handle() && !owned) return false;
  if (IsTextField(::GetFocus()) && (owned || FieldCanUndo(::GetFocus())) && !IsSaveKey(message)) return false;
  return ::TranslateAcceleratorW(Handle(), shortcuts_.get(), const_cast<MSG*>(&message)) != 0;
}

void TForm1::BuildPages() {
  // The pages lie over the tab control as its siblings, not inside it: the dialog keys pass over a
  // window that holds controls, so Tab would never reach the tabs. Beneath the pages, the tab control
  // leaves them out of what it paints.
  pageControl_ = ::CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0, 0,
                                   0, 0, Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (pageControl_ == nullptr) throw std::runtime_error("Unable to create the page control");
  NameControl(pageControl_, design::kPageControlName);
  // One tool tip control for every page: each is a window of its own, and costs as much as a page's
  // buttons to make under Wine.
  pageToolTips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                    0, 0, 0, 0, Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
  for (std::size_t i = 0; i < HousePages().size(); ++i) {
    const THousePageRow& row = HousePages()[i];
    std::wstring caption = AnsiToWide(row.Caption);
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = caption.data();
    ::SendMessageW(pageControl_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&tab));
  }
  // Last in the tab order too: Tab runs through the page and then to the tabs.
  ::SetWindowPos(pageControl_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShowPage(0);
}

// A page is built when it is first shown: under Wine, building and filling one costs the start as much as
// the window's drawing.
THousePage& TForm1::BuiltPage(std::size_t index) {
  if (pages_.at(index) != nullptr) return *pages_[index];
  auto page = std::make_unique<THousePage>(Handle(), HousePages()[index],
                                           kFirstButtonId + static_cast<int>(index) * kButtonIdsPerPage, pageToolTips_);
  // Over the tab control, and first in the tab order: Tab runs through the page and then to the tabs.
  ::SetWindowPos(page->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  font_.GiveTo(page->Handle());
  ConnectPage(*page, PageHandlers()[index]);
  pages_[index] = std::move(page);
  pageEditors_[index] = &editor_.AttachPanel(static_cast<int>(index), pages_[index]->View());
  return *pages_[index];
}

// The common status bar, one part wide, docks itself at the foot of the window as the window is sized.
void TForm1::BuildStatusBar() {
  statusBar_ = ::CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, Handle(), nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
  if (statusBar_ == nullptr) throw std::runtime_error("Unable to create the status bar");
  NameControl(statusBar_, design::kStatusBarName);
  int rightEdge = -1;  // the window's
  ::SendMessageW(statusBar_, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&rightEdge));
}

void TForm1::ConnectPage(THousePage& page, const TPageHandlers& handlers) {
  page.Bar().OnItemClick =
      Guarded(Handle(), [this, handler = handlers.ItemClick](std::string_view caption) { (this->*handler)(caption); });
  const auto bind = [this](TEvent<>& event, THandler handler) {
    event = Guarded(Handle(), [this, handler] { (this->*handler)(); });
  };
  bind(page.OnSpeedChange, handlers.SpeedChange);
  bind(page.OnFieldChange, handlers.FieldChange);
  const auto clicks = handlers.ButtonClicks();
  for (std::size_t i = 0; i < clicks.size(); ++i) bind(page.OnButtonClick[i], clicks[i]);
}

RECT TForm1::DesignOuterRect() const {
  const UINT dpi = WindowDpi(Handle());
  const TScale scale(dpi);
  const RECT client{0, 0, scale(design::kMainClientWidth), scale(design::kMainClientHeight) + StatusBarHeight()};
  return OuterRect(client, kStyle, kExStyle, true, dpi);
}

// As high as its font makes it, which the status bar measures when it is sized.
int TForm1::StatusBarHeight() const {
  RECT place{};
  ::GetWindowRect(statusBar_, &place);
  return place.bottom - place.top;
}

void TForm1::Place(bool placeWindow) {
  const TScale scale(WindowDpi(Handle()));
  font_.Apply(Handle(), scale);
  scroll_ = {};
  PlaceContent();
  pagePlaced_.fill(false);
  PlacePage(static_cast<std::size_t>(std::max<LRESULT>(0, ::SendMessageW(pageControl_, TCM_GETCURSEL, 0, 0))));
  ::SendMessageW(statusBar_, WM_SIZE, 0, 0);  // its height for the font just given
  ShowScrollBars();
  if (!placeWindow) return;

  // At the design's place, moved onto the work area of its monitor when it would stand partly off it, and
  // no larger than that work area: a screen too small for it gets the scroll bars.
  const RECT outer = DesignOuterRect();
  RECT place{scale(design::kMainWindow.Left), scale(design::kMainWindow.Top), 0, 0};
  place.right = place.left + (outer.right - outer.left);
  place.bottom = place.top + (outer.bottom - outer.top);
  // A side cut short gets its scroll bar, which takes room across: the window grows by it where it can.
  const RECT fitted = FittedToWorkArea(place);
  if (fitted.bottom - fitted.top < place.bottom - place.top) place.right += ::GetSystemMetrics(SM_CXVSCROLL);
  if (fitted.right - fitted.left < place.right - place.left) place.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
  place = FittedToWorkArea(place);
  ::SetWindowPos(Handle(), nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::PlaceContent() {
  RECT tabs = TScale(WindowDpi(Handle()))(design::kPageControl);
  ::OffsetRect(&tabs, -scroll_.x, -scroll_.y);
  ::SetWindowPos(pageControl_, nullptr, tabs.left, tabs.top, tabs.right - tabs.left, tabs.bottom - tabs.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  RECT pageArea = tabs;
  ::SendMessageW(pageControl_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pageArea));
  pageArea_ = pageArea;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i] != nullptr && pagePlaced_[i]) {
      ::SetWindowPos(pages_[i]->Handle(), nullptr, pageArea.left, pageArea.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

// Each bar where the content does not fit beside the other bar, if that one shows: the room is counted
// without the bars shown now, which take it from the client area.
void TForm1::ShowScrollBars() {
  const TScale scale(WindowDpi(Handle()));
  RECT client;
  ::GetClientRect(Handle(), &client);
  const std::array<std::pair<int, int>, 2> bars{{{SB_HORZ, scale(design::kMainClientWidth)},
                                                 {SB_VERT, scale(design::kMainClientHeight)}}};
  const LONG_PTR style = ::GetWindowLongPtrW(Handle(), GWL_STYLE);
  const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  const int barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
  std::array<int, 2> views{client.right + ((style & WS_VSCROLL) != 0 ? barWidth : 0),
                           client.bottom - StatusBarHeight() + ((style & WS_HSCROLL) != 0 ? barHeight : 0)};
  const bool wide = views[0] < bars[0].second;
  const bool high = views[1] < bars[1].second || (wide && views[1] - barHeight < bars[1].second);
  if (high) views[0] -= barWidth;
  if (wide || views[0] < bars[0].second) views[1] -= barHeight;
  const POINT before = scroll_;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = bars[i].second - 1;
    info.nPage = static_cast<UINT>(std::max(0, views[i]));
    info.nPos = i == 0 ? scroll_.x : scroll_.y;
    ::SetScrollInfo(Handle(), bars[i].first, &info, TRUE);
    (i == 0 ? scroll_.x : scroll_.y) = ::GetScrollPos(Handle(), bars[i].first);
  }
  if (before.x != scroll_.x || before.y != scroll_.y) PlaceContent();
}

void TForm1::Scroll(int bar, WORD request) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ::GetScrollInfo(Handle(), bar, &info);
  const int line = TScale(WindowDpi(Handle()))(16);
  int position = info.nPos;
  switch (request) {
    case SB_LINEUP: position -= line; break;
    case SB_LINEDOWN: position += line; break;
    case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = info.nMin; break;
    case SB_BOTTOM: position = info.nMax; break;
    default: return;
  }
  info.fMask = SIF_POS;
  info.nPos = position;
  ::SetScrollInfo(Handle(), bar, &info, TRUE);
  (bar == SB_HORZ ? scroll_.x : scroll_.y) = ::GetScrollPos(Handle(), bar);
  PlaceContent();
}

RECT TForm1::PanelOnScreen() const {
  RECT panel{};
  const LRESULT current = ::SendMessageW(pageControl_, TCM_GETCURSEL, 0, 0);
  if (current >= 0 && current < static_cast<LRESULT>(pages_.size()) && pages_[current] != nullptr) {
    ::GetWindowRect(pages_[current]->Panel(), &panel);
  }
  return panel;
}

void TForm1::PlacePage(std::size_t index) {
  if (pagePlaced_.at(index) || ::IsRectEmpty(&pageArea_)) return;  // nothing is placed before the window
  BuiltPage(index).Place(pageArea_, TScale(WindowDpi(Handle())));
  pagePlaced_[index] = true;
}

void TForm1::ShowPage(int index) {
  ::SendMessageW(pageControl_, TCM_SETCURSEL, index, 0);
  BuiltPage(static_cast<std::size_t>(index));
  PlacePage(static_cast<std::size_t>(index));
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i] != nullptr) ::ShowWindow(pages_[i]->Handle(), static_cast<int>(i) == index ? SW_SHOW : SW_HIDE);
  }
}

bool TForm1::HandlePageKeys(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || ::GetKeyState(VK_CONTROL) >= 0) return false;
  if (::GetAncestor(message.hwnd, GA_ROOT) != Handle()) return false;
  const int count = static_cast<int>(pages_.size());
  const int current = static_cast<int>(::SendMessageW(pageControl_, TCM_GETCURSEL, 0, 0));
  const int next = (current + (::GetKeyState(VK_SHIFT) < 0 ? count - 1 : 1)) % count;
  ShowPage(next);
  ::SetFocus(pageControl_);
  return true;
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const auto control = reinterpret_cast<HWND>(lParam);
      // 0 from the menu, 1 from its shortcuts
      if (control == nullptr && HIWORD(wParam) <= 1 && id >= kFirstMenuId &&
          id < kFirstMenuId + static_cast<int>(kMainMenu.size())) {
        Fire(menuEvents_[id - kFirstMenuId]);
        return 0;
      }
      // Enter in a field clicks the page's default button; the click belongs to the page.
      if (control != nullptr && ::GetParent(control) != Handle()) ::SendMessageW(::GetParent(control), message, wParam, lParam);
      return 0;
    }
    case WM_INITMENUPOPUP:
      ShowMenuOffers();
      return 0;
    case DM_GETDEFID: {
      const int current = static_cast<int>(::SendMessageW(pageControl_, TCM_GETCURSEL, 0, 0));
      if (current < 0 || current >= static_cast<int>(pages_.size()) || pages_[current] == nullptr) return 0;
      return MAKELRESULT(::GetDlgCtrlID(pages_[current]->SetButton()), DC_HASDEFID);
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == pageControl_ && header->code == TCN_SELCHANGE) {
        ShowPage(static_cast<int>(::SendMessageW(pageControl_, TCM_GETCURSEL, 0, 0)));
      }
      return 0;
    }
    case WM_SIZE:
      ::SendMessageW(statusBar_, WM_SIZE, wParam, lParam);
      ShowScrollBars();
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (lParam == 0) Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
      return 0;
    case WM_NEXTDLGCTL:
      MoveDialogFocus(Handle(), wParam, lParam);
      return 0;
    case WM_GETMINMAXINFO: {
      // Never smaller than designed, but for a screen too small for that, where it may take the screen's
      // work area and scroll.
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      const RECT outer = DesignOuterRect();
      RECT here{};
      ::GetWindowRect(Handle(), &here);
      const RECT fitted = FittedToWorkArea({here.left, here.top, here.left + outer.right - outer.left,
                                            here.top + outer.bottom - outer.top});
      limits->ptMinTrackSize = {fitted.right - fitted.left, fitted.bottom - fitted.top};
      return 0;
    }
    case WM_DPICHANGED: {
      // Placed first, so that the least size the window may take is the new DPI's.
      Place(false);
      const RECT suggested = FittedToWorkArea(*reinterpret_cast<const RECT*>(lParam));
      ::SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      ::InvalidateRect(Handle(), nullptr, TRUE);
      return 0;
    }
    case WM_CLOSE:
      FormClose();
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return TWindow::HandleMessage(message, wParam, lParam);
  }
}

void TForm1::CloseWindow() { ::PostMessageW(Handle(), WM_CLOSE, 0, 0); }
void TForm1::OpenWebPage(const char* address) { OpenAddress(address); }

void TForm1::ShowAboutBox() {
  if (aboutBox_ != nullptr) aboutBox_->ShowAbout();
}

void TForm1::ShowUnitsWindow() {
  if (unitsWindow_ == nullptr) unitsWindow_ = std::make_unique<TForm3>(Handle(), editor_.UnitsTable());
  unitsWindow_->ShowInFront(PanelOnScreen());
}

}  // namespace klvr::win32
