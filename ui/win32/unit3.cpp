/*
 * Shows the units table in a resizable window owned by the main window, with a filter, a check
 * box, four buttons and a source line above the list. User actions arrive in HandleMessage, go
 * through small event handlers and end as calls on the table. The table answers through the view
 * methods, such as ShowTable and ShowTitle, which bring the controls up to its state. The
 * constructor therefore attaches the window to the table as its last step, and the destructor
 * detaches it. Closing hides the window, so its place and contents are still there when
 * ShowInFront brings it back.
 */
#include "ui/win32/unit3.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/main_menu.h"
#include "editor/window_places.h"
#include "ui/win32/change_by_box.h"
#include "ui/win32/control_names.h"
#include "ui/win32/controls.h"
#include "ui/win32/file_dialogs.h"
#include "ui/win32/units_list.h"
#include "ui/win32/wide_text.h"

namespace klvr::win32 {
namespace {

// Both styles also go into OuterRect, which works out the frame around a client area: a window
// created with other styles would get a client area of the wrong size.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

// Above IDOK (1) and IDCANCEL (2), which WM_COMMAND recognises by number alone: a button numbered
// 2 would close the window.
constexpr int kFirstButtonId = 100;

// The least client height: the tool row as the least width lays it out, and a few rows of the table.
constexpr int kLeastTableHeight = 120;

std::wstring Caption(const design::TUnitsControlRow& row) {
  return AnsiToWide(AccessKeyCaption(row.Caption, row.AccessKey));
}

}  // namespace

// Place hands the list its font, so the list has to exist before it. AttachView makes the table
// call ShowTable, which reaches the list, the filter and the buttons, so it can run only once they
// are all there.
TForm3::TForm3(HWND owner, TUnitsTable& table) : table_(table) {
  Create(L"TForm3", kExStyle, kStyle, owner, Wide(kUnitsWindowCaption).c_str());
  NameControl(Handle(), design::kUnitsWindowName);
  // In the tab order: the filter with its caption, the check box, the buttons, the table.
  filterLabel_ = AddRowControl(L"STATIC", design::kFilterLabel, SS_LEFT);
  filter_ = AddRowControl(L"EDIT", design::kFilterField, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
  onlyDifferences_ = AddRowControl(L"BUTTON", design::kOnlyDifferences, WS_TABSTOP | BS_AUTOCHECKBOX);
  // A button's index is its TUnitsButton value, and HandleMessage casts it back, so the rows of
  // kUnitsButtons have to keep the order of that enumeration. The button at index 1 gets the
  // identifier 101.
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i] = AddRowControl(L"BUTTON", design::kUnitsButtons[i],
                                WS_TABSTOP | (i == design::UnitsButtonIndex(design::TUnitsButton::CompareWith)
                                                  ? BS_SPLITBUTTON
                                                  : BS_PUSHBUTTON));
    ::SetWindowLongPtrW(buttons_[i], GWLP_ID, kFirstButtonId + static_cast<LONG_PTR>(i));
  }
  // An ampersand in this text is shown as it stands instead of underlining the next letter, and a
  // text too long for the line ends in dots.
  sourceLine_ = AddControl(Handle(), places_, L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0,
                           design::kSourceLine, design::kSourceLineName);
  list_ = std::make_unique<TUnitsList>(Handle(), table_);
  Place();
  table_.AttachView(this);  // which shows the table
}

// The table is held by reference and has to outlive the window. Detaching keeps it from calling a
// view that no longer exists.
TForm3::~TForm3() { table_.AttachView(nullptr); }

HWND TForm3::AddRowControl(const wchar_t* windowClass, const design::TUnitsControlRow& row, DWORD style,
                           DWORD exStyle) {
  return AddControl(Handle(), places_, windowClass, Caption(row), style, exStyle, row.Place, row.Name);
}

// For a new DPI: fonts first, then the designed places, and PlaceTable last, because it moves the
// same controls again to where the window's present width puts them.
void TForm3::Place() {
  const TScale scale(WindowDpi(Handle()));
  font_.Apply(Handle(), scale);
  list_->ApplyFont(font_.Get(), scale);
  places_.Apply(scale);
  PlaceTable();
}

// The tool row on as many lines as the window's width asks, the source line and the table spanning the
// window below it; the table fills the rest.
void TForm3::PlaceTable() {
  const TScale scale(WindowDpi(Handle()));
  RECT client;
  ::GetClientRect(Handle(), &client);
  const int margin = scale(design::kUnitsMargin);
  // The row is laid out in design units of 96 to the inch, so the pixel width is converted first:
  // 1500 pixels at 144 DPI are 1000 units. The places that come back are scaled up to pixels
  // again.
  const TUnitsRowPlaces row = UnitsRowPlaces(::MulDiv(client.right, 96, scale.Dpi()));
  PlaceToolRow(row, scale);
  // The designed width is just a filler here: the line is stretched to the right margin below. The
  // limits at zero there and for the table keep a very small or minimised window from asking for
  // negative sizes.
  const RECT line = scale(design::TRect{design::kSourceLine.Left, row.SourceLineTop, design::kSourceLine.Width,
                                        design::kSourceLine.Height});
  ::SetWindowPos(sourceLine_, nullptr, line.left, line.top, std::max(0L, client.right - margin - line.left),
                 line.bottom - line.top, SWP_NOZORDER | SWP_NOACTIVATE);
  const int top = scale(row.TableTop);
  ::SetWindowPos(list_->Handle(), nullptr, margin, top, std::max(0L, client.right - 2 * margin),
                 std::max(0L, client.bottom - margin - top), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm3::PlaceToolRow(const TUnitsRowPlaces& row, const TScale& scale) {
  const auto place = [&scale](HWND control, const design::TRect& designed) {
    const RECT r = scale(designed);
    ::SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  place(filterLabel_, row.FilterLabel);
  place(filter_, row.FilterField);
  place(onlyDifferences_, row.OnlyDifferences);
  for (std::size_t i = 0; i < buttons_.size(); ++i) place(buttons_[i], row.Buttons[i]);
}

RECT TForm3::DesignOuterRect() const {
  const UINT dpi = WindowDpi(Handle());
  const TScale scale(dpi);
  return OuterRect({0, 0, scale(design::kUnitsClientWidth), scale(design::kUnitsClientHeight)}, kStyle, kExStyle,
                   false, dpi);
}

// The least width is settled first, because the tool row may take more lines in a narrow window
// and so push the table down. With a TableTop of 90, the least client height is 90 + 120 = 210
// units, or 315 pixels at 144 DPI.
RECT TForm3::LeastOuterRect() const {
  const UINT dpi = WindowDpi(Handle());
  const TScale scale(dpi);
  const int width = UnitsLeastClientWidth();
  return OuterRect({0, 0, scale(width), scale(UnitsRowPlaces(width).TableTop + kLeastTableHeight)}, kStyle, kExStyle,
                   false, dpi);
}

// Beside the main window on its monitor's work area, leaving its panel in sight.
void TForm3::PlaceBesideOwner(const RECT& keep) {
  HWND owner = ::GetWindow(Handle(), GW_OWNER);
  const RECT outer = DesignOuterRect();
  RECT ownerPlace{};
  ::GetWindowRect(owner, &ownerPlace);
  MONITORINFO monitor{};
  // GetMonitorInfoW fails unless the size is filled in beforehand.
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
  // The rectangles and sizes given here are in screen pixels, and the answer is used as pixels
  // too, without scaling.
  const design::TRect place = PlaceBeside({ScreenRect(monitor.rcWork), ScreenRect(ownerPlace), ScreenRect(keep),
                                           outer.right - outer.left, outer.bottom - outer.top,
                                           LeastOuterRect().right - LeastOuterRect().left});
  ::SetWindowPos(Handle(), nullptr, place.Left, place.Top, place.Width, place.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm3::ShowInFront(const RECT& keep) {
  // The window is placed beside its owner on the first showing alone; after that it stays where
  // the user has moved it.
  if (!placed_) {
    PlaceBesideOwner(keep);
    placed_ = true;
  }
  ::ShowWindow(Handle(), IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
  ::SetForegroundWindow(Handle());
  // Activation may already have given the focus back to a control in here; the list gets it only
  // when none has it.
  if (!::IsChild(Handle(), ::GetFocus())) ::SetFocus(list_->Handle());
}

bool TForm3::HandleWindowKeys(const MSG& message) {
  // GetKeyState is negative while the key is down, so a value of zero or more means that Ctrl is
  // not held.
  if (message.message != WM_KEYDOWN || message.wParam != 'F' || ::GetKeyState(VK_CONTROL) >= 0) return false;
  // GA_ROOT climbs through parents but not owners: a key typed in an edit inside the list counts,
  // one typed in a box this window owns does not.
  if (::GetAncestor(message.hwnd, GA_ROOT) != Handle()) return false;
  // A refused edit keeps the focus, yet the key counts as handled, so the edit does not receive it
  // as well. Otherwise the whole filter text is selected, and typing replaces it.
  if (!list_->StoreEdit()) return true;  // the focus leaves the edit, which is stored first
  ::SetFocus(filter_);
  ::SendMessageW(filter_, EM_SETSEL, 0, -1);
  return true;
}

// ---- What the table asks of the window

// The columns of a comparison scroll within the table: the window keeps the size it has.
void TForm3::ShowTable() {
  list_->Show();
  ShowCommands();
  ShowFilter();
}

// The field is set only where its text is not the table's, which keeps the user's cursor while typing.
void TForm3::ShowFilter() {
  // Setting the text sends EN_CHANGE, which passes it back to the table through UnitsFilterChange.
  // Leaving equal texts alone also keeps the two from answering each other without end.
  const std::wstring text = Wide(table_.FilterText());
  if (WindowText(filter_) != text) ::SetWindowTextW(filter_, text.c_str());
}

// What comparing offers only while it compares.
void TForm3::ShowCommands() {
  // BM_SETCHECK sends no BN_CLICKED, so showing the table's state in the check box does not come
  // back as a click.
  const bool comparing = table_.Comparing();
  ::EnableWindow(Button(design::TUnitsButton::StopComparing), comparing);
  ::EnableWindow(Button(design::TUnitsButton::TakeCompared), comparing);
  ::EnableWindow(onlyDifferences_, table_.OnlyDifferencesEnabled());
  ::SendMessageW(onlyDifferences_, BM_SETCHECK, table_.OnlyDifferencesChecked() ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TForm3::ShowTitle(std::u16string_view title) { ::SetWindowTextW(Handle(), Wide(title).c_str()); }

void TForm3::ShowSourceLine(std::u16string_view text) { ::SetWindowTextW(sourceLine_, Wide(text).c_str()); }

std::optional<std::filesystem::path> TForm3::AskRulesPath(const std::filesystem::path& folder) {
  return AskRulesToCompare(Handle(), folder);
}

// ---- The controls' events

void TForm3::UnitsFilterChange() { table_.Filter(Utf16(WindowText(filter_))); }

// The check box is automatic and has already changed when its click arrives, so the state read
// here is the new one.
void TForm3::OnlyDifferencesClick() {
  table_.OnlyDifferences(::SendMessageW(onlyDifferences_, BM_GETCHECK, 0, 0) == BST_CHECKED);
}

// Returns the index of the chosen item, counted from zero, or nothing when the menu is dismissed.
// The point is in screen coordinates.
std::optional<int> TForm3::ChooseFromMenu(const std::vector<std::wstring>& items, POINT at, UINT_PTR grayed) {
  HMENU menu = ::CreatePopupMenu();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Bit i of the mask grays item i: 1 grays the first item, 2 the second, 3 both.
    const bool off = (grayed >> i) & 1;
    ::AppendMenuW(menu, MF_STRING | (off ? MF_GRAYED : 0), i + 1, items[i].c_str());
  }
  // TPM_RETURNCMD hands the choice back here instead of sending WM_COMMAND, where item number 2
  // would be taken for IDCANCEL. Zero means no choice, which is why the items are numbered from 1.
  const int chosen = ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x,
                                      at.y, 0, Handle(), nullptr);
  ::DestroyMenu(menu);
  if (chosen <= 0) return std::nullopt;
  return chosen - 1;
}

// The sources drop down below the button.
void TForm3::CompareWithClick() {
  // The menu keeps the order of kCompareSources, so the chosen index finds the source's row again.
  std::vector<std::wstring> sources;
  for (const TCompareSourceRow& source : kCompareSources) sources.push_back(AnsiToWide(source.Caption));
  RECT button;
  ::GetWindowRect(Button(design::TUnitsButton::CompareWith), &button);
  if (const std::optional<int> source = ChooseFromMenu(sources, {button.left, button.bottom})) {
    table_.CompareWith(kCompareSources.at(static_cast<std::size_t>(*source)).Id);
  }
}

void TForm3::StopComparingClick() { table_.StopComparing(); }

void TForm3::TakeComparedClick() { table_.TakeCompared(table_.SelectedCells()); }

void TForm3::ChangeByClick() {
  // The selection is read once, before the box opens, and stays alive until the box is gone. With
  // nothing selected no box appears.
  const std::vector<TTableCell> cells = table_.SelectedCells();
  if (cells.empty()) return;
  TChangeByBox box(Handle(), table_, cells);
  box.Run();
  ::SetFocus(list_->Handle());
}

void TForm3::UnitsTableContextMenu(LPARAM point) {
  const std::vector<std::wstring> items{AnsiToWide(design::UnitsButton(design::TUnitsButton::TakeCompared).Caption),
                                        AnsiToWide(design::UnitsButton(design::TUnitsButton::ChangeBy).Caption)};
  // The mask 1 grays the first item, taking the compared values, while nothing is being compared.
  // The tests below rely on the order of the items.
  const std::optional<int> chosen = ChooseFromMenu(items, list_->MenuPoint(point), table_.Comparing() ? 0 : 1);
  if (chosen == 0) TakeComparedClick();
  if (chosen == 1) ChangeByClick();
}

// An open edit is stored as the window closes, as a spreadsheet stores it; a text the cell refuses keeps
// the window open with the edit and its error.
void TForm3::FormClose() {
  if (!list_->StoreEdit()) return;
  ::ShowWindow(Handle(), SW_HIDE);
  // The main window takes the focus back: a hidden window would keep it.
  ::SetForegroundWindow(::GetWindow(Handle(), GW_OWNER));
}

LRESULT TForm3::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const auto control = reinterpret_cast<HWND>(lParam);
      const int code = HIWORD(wParam);
      // Escape arrives as IDCANCEL, possibly without a control, so the identifier is tested before
      // the control handles.
      if (LOWORD(wParam) == IDCANCEL) {
        RunGuarded(Handle(), [this] { FormClose(); });
      } else if (LOWORD(wParam) == IDOK && ::GetFocus() == filter_) {
        ::SetFocus(list_->Handle());  // Enter in the filter: on to the rows it kept
      } else if (control == filter_ && code == EN_CHANGE) {
        RunGuarded(Handle(), [this] { UnitsFilterChange(); });
      } else if (control == onlyDifferences_ && code == BN_CLICKED) {
        RunGuarded(Handle(), [this] { OnlyDifferencesClick(); });
      } else if (control != nullptr && code == BN_CLICKED) {
        // A click on the face of the split button comes through here and opens the same menu as
        // its arrow, which reports through WM_NOTIFY instead.
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
          if (control != buttons_[i]) continue;
          RunGuarded(Handle(), [this, i] {
            switch (static_cast<design::TUnitsButton>(i)) {
              case design::TUnitsButton::CompareWith: return CompareWithClick();
              case design::TUnitsButton::StopComparing: return StopComparingClick();
              case design::TUnitsButton::TakeCompared: return TakeComparedClick();
              case design::TUnitsButton::ChangeBy: return ChangeByClick();
            }
          });
        }
      }
      return 0;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == Button(design::TUnitsButton::CompareWith) && header->code == BCN_DROPDOWN) {
        RunGuarded(Handle(), [this] { CompareWithClick(); });
        return 0;
      }
      // Stays empty when the list has no answer or its handler fails, and the message then returns
      // 0.
      std::optional<LRESULT> result;
      RunGuarded(Handle(), [&] { result = list_->Notify(*header); });
      return result.value_or(0);
    }
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wParam) == list_->Handle()) {
        RunGuarded(Handle(), [this, lParam] { UnitsTableContextMenu(lParam); });
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // As a dialog does: the control that had the focus gets it back, rather than the window itself.
      if (LOWORD(wParam) == WA_INACTIVE) {
        // The remembered control may be destroyed before the window is active again, as an edit
        // inside the list can be, so IsChild tests the handle once more before it gets the focus.
        if (HWND focus = ::GetFocus(); focus != nullptr && ::IsChild(Handle(), focus)) lastFocus_ = focus;
      } else if (!::IsIconic(Handle()) && !::IsChild(Handle(), ::GetFocus())) {
        ::SetFocus(lastFocus_ != nullptr && ::IsChild(Handle(), lastFocus_) ? lastFocus_ : list_->Handle());
      }
      return 0;
    // A new size leaves the fonts as they are, so the layout alone is redone.
    case WM_SIZE:
      PlaceTable();
      return 0;
    // Dialog procedures handle this message themselves; an ordinary window like this one has to
    // move the focus on its own.
    case WM_NEXTDLGCTL:
      MoveDialogFocus(Handle(), wParam, lParam);
      return 0;
    case WM_GETMINMAXINFO: {
      const RECT least = LeastOuterRect();
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {least.right - least.left, least.bottom - least.top};
      return 0;
    }
    case WM_DPICHANGED: {
      // Fonts and controls take the new DPI first. If the suggested rectangle then changes the
      // size, WM_SIZE lays the table out again for it.
      Place();
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      ::SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      // The message is not passed on, since the default handling would destroy the window.
      RunGuarded(Handle(), [this] { FormClose(); });
      return 0;
    default:
      break;
  }
  return TWindow::HandleMessage(message, wParam, lParam);
}

}  // namespace klvr::win32
