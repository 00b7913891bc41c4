#include "ui/win32/units_list.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "editor/units_layout.h"
#include "ui/win32/clipboard.h"
#include "ui/win32/control_names.h"
#include "ui/win32/controls.h"
#include "ui/win32/wide_text.h"

namespace klvr::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;
// Posted to the list when its edit lost the focus to another control of the window: the edit stores
// its value then, once the focus has settled.
constexpr UINT kStoreOnLeaveMessage = WM_APP + 10;
// Room beside a column's widest text: the cell's margins, and in the header its sort arrow.
constexpr int kCellPadding = 12;
constexpr int kArrowRoom = 18;
// The side of the triangle in a changed value's top left corner, at 96 DPI.
constexpr int kChangedMark = 7;

bool KeyDown(int key) { return ::GetKeyState(key) < 0; }

// The span that shows the selected cells: the current cell's column, and the far end of the columns
// selected with it.
TColumnSpan ShownSpan(const std::vector<TTableCell>& cells, const std::optional<TTableCell>& current) {
  if (!current) return {};
  TColumnSpan span{current->Column, current->Column};
  for (const TTableCell& cell : cells) {
    if (std::abs(cell.Column - current->Column) > std::abs(span.Anchor - current->Column)) span.Anchor = cell.Column;
  }
  return span;
}

}  // namespace

TKeyState KeysNow() { return {KeyDown(VK_SHIFT), KeyDown(VK_CONTROL)}; }

TListCommand ListCommand(WPARAM key, TKeyState keys) {
  switch (key) {
    case VK_LEFT: return keys.Control ? TListCommand::None : TListCommand::MoveLeft;
    case VK_RIGHT: return keys.Control ? TListCommand::None : TListCommand::MoveRight;
    case VK_F2:
    case VK_RETURN: return TListCommand::Edit;
    case 'A': return keys.Control ? TListCommand::SelectAll : TListCommand::None;
    case 'C':
    case VK_INSERT: return keys.Control ? TListCommand::Copy : TListCommand::None;
    case 'V': return keys.Control ? TListCommand::Paste : TListCommand::None;
    default: return TListCommand::None;
  }
}

TColumnSpan MovedSpan(TColumnSpan span, int column, bool widen, int count) {
  span.Current = std::clamp(column, 0, std::max(0, count - 1));
  if (!widen) span.Anchor = span.Current;
  return span;
}

COLORREF DiffersColour() {
  const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF window = ::GetSysColor(COLOR_WINDOW);
  // A quarter of the highlight: clearly marked, and the window's text stays readable on it.
  const auto blend = [](int a, int b) { return static_cast<BYTE>((a + 3 * b) / 4); };
  return RGB(blend(GetRValue(highlight), GetRValue(window)), blend(GetGValue(highlight), GetGValue(window)),
             blend(GetBValue(highlight), GetBValue(window)));
}

TUnitsList::TUnitsList(HWND parent, TUnitsTable& table) : table_(table) {
  list_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, 0, 0,
                            0, 0, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (list_ == nullptr) throw std::runtime_error("Unable to create the table of units");
  NameControl(list_, design::kUnitsTableName);
  ::SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP);
  ::SetWindowSubclass(list_, ListProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  // The descriptions are for screen readers only: without the service the table works as before.
  if (FAILED(::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&accessibility_)))) {
    accessibility_ = nullptr;
  }
}

TUnitsList::~TUnitsList() {
  if (accessibility_ != nullptr) accessibility_->Release();
  if (boldFont_ != nullptr) ::DeleteObject(boldFont_);
}

void TUnitsList::ApplyFont(HFONT font, const TScale& scale) {
  font_ = font;
  LOGFONTW face{};
  ::GetObjectW(font, sizeof face, &face);
  face.lfWeight = FW_BOLD;
  HFONT bold = ::CreateFontIndirectW(&face);
  if (bold == nullptr) throw std::runtime_error("Unable to create the window font");
  if (boldFont_ != nullptr) ::DeleteObject(boldFont_);
  boldFont_ = bold;
  scale_ = scale.Dpi();
  ::SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (edit_ != nullptr) ::SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  MeasureColumns();
}

// ---- Showing the model

// The table's selection and current cell, kept on their units: the rows of the selected cells, the
// columns from the far end of theirs to the current one. Where the current cell does not show, the first
// row takes it: there is always a current cell.
bool TUnitsList::Show() {
  if (edit_ != nullptr && !table_.EditedCell()) CloseEdit();  // a save, a change of its field or a read ended it
  showing_ = true;
  const bool newColumns = ShowColumns();
  const int count = table_.RowCount();
  ::SendMessageW(list_, LVM_SETITEMCOUNT, count, LVSICF_NOSCROLL);
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));

  std::vector<TTableCell> cells = table_.SelectedCells();
  std::optional<TTableCell> current = table_.CurrentCell();
  const bool madeCurrent = !current && count > 0;
  if (madeCurrent) {
    current = TTableCell{0, std::clamp(columns_.Current, 0, std::max(0, static_cast<int>(captions_.size()) - 1))};
    cells.push_back(*current);
  }
  columns_ = ShownSpan(cells, current);
  for (const TTableCell& cell : cells) SetRowState(cell.Row, LVIS_SELECTED);
  if (current) {
    SetRowState(current->Row, LVIS_FOCUSED);
    ::SendMessageW(list_, LVM_SETSELECTIONMARK, 0, current->Row);
  }
  showing_ = false;
  if (madeCurrent) PassSelection();
  ShowSortArrow();
  ::InvalidateRect(list_, nullptr, FALSE);
  DescribeCurrentCell();
  return newColumns;
}

void TUnitsList::SetRowState(int row, UINT state) {
  LVITEMW item{};
  item.stateMask = state;
  item.state = state;
  ::SendMessageW(list_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

void TUnitsList::PassSelection() {
  if (!showing_) table_.Select(ViewSelection(), CurrentCell());
}

// The columns change only when a comparison begins or ends.
bool TUnitsList::ShowColumns() {
  const std::vector<TTableColumn>& columns = table_.Columns();
  std::vector<std::u16string> captions;
  for (const TTableColumn& column : columns) captions.push_back(column.Caption);
  if (captions == captions_) return false;

  while (::SendMessageW(list_, LVM_DELETECOLUMN, 0, 0)) {
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    std::wstring caption = Wide(columns[i].Caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    // Names to the left, numbers to the right; a ListView draws its first column to the left whatever it is told.
    column.fmt = ColumnDescriptor(columns[i].Id).Alignment == TColumnAlignment::Right ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.pszText = caption.data();
    column.cx = 60;
    ::SendMessageW(list_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  captions_ = std::move(captions);
  MeasureColumns();
  return true;
}

// As wide as its widest text in bold, or its caption; with room for the sort arrow where the header shows
// it beside the caption (where it shows above, the room is to spare).
int TUnitsList::NaturalWidth(int column, bool sorted) const {
  const TScale scale(static_cast<UINT>(scale_));
  HDC dc = ::GetDC(list_);
  const auto width = [dc](HFONT font, const std::u16string& text) {
    const HGDIOBJ old = ::SelectObject(dc, font);
    const std::wstring wide = Wide(text);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    ::SelectObject(dc, old);
    return static_cast<int>(size.cx);
  };
  int widest = width(font_, captions_.at(static_cast<std::size_t>(column))) + (sorted ? scale(kArrowRoom) : 0);
  for (int row = 0; row < table_.RowCount(); ++row) widest = std::max(widest, width(boldFont_, table_.CellText(row, column)));
  ::ReleaseDC(list_, dc);
  return widest + scale(kCellPadding);
}

void TUnitsList::MeasureColumns() {
  if (font_ == nullptr) return;
  const std::optional<int> sorted = table_.SortColumn();
  for (int column = 0; column < static_cast<int>(captions_.size()); ++column) {
    ::SendMessageW(list_, LVM_SETCOLUMNWIDTH, column, NaturalWidth(column, sorted == column));
  }
}

void TUnitsList::ShowSortArrow() {
  HWND header = reinterpret_cast<HWND>(::SendMessageW(list_, LVM_GETHEADER, 0, 0));
  const std::optional<int> sorted = table_.SortColumn();
  for (int i = 0; i < static_cast<int>(captions_.size()); ++i) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    ::SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (sorted == i) item.fmt |= table_.SortAscending() ? HDF_SORTUP : HDF_SORTDOWN;
    ::SendMessageW(header, HDM_SETITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  if (sorted && font_ != nullptr) {
    const int width = static_cast<int>(::SendMessageW(list_, LVM_GETCOLUMNWIDTH, *sorted, 0));
    ::SendMessageW(list_, LVM_SETCOLUMNWIDTH, *sorted, std::max(width, NaturalWidth(*sorted, true)));
  }
}

// ---- Cells and selection

int TUnitsList::FocusedRow() const {
  return static_cast<int>(::SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

std::vector<int> TUnitsList::SelectedRows() const {
  std::vector<int> rows;
  int row = -1;
  while ((row = static_cast<int>(::SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED))) >=
         0) {
    rows.push_back(row);
  }
  return rows;
}

std::vector<TTableCell> TUnitsList::ViewSelection() const {
  std::vector<TTableCell> cells;
  const auto [first, last] = std::minmax(columns_.Anchor, columns_.Current);
  for (const int row : SelectedRows()) {
    for (int column = first; column <= last; ++column) cells.push_back({row, column});
  }
  return cells;
}

std::optional<TTableCell> TUnitsList::CurrentCell() const {
  if (table_.RowCount() == 0) return std::nullopt;
  return TTableCell{std::max(0, FocusedRow()), columns_.Current};
}

void TUnitsList::SelectAll() {
  LVITEMW all{};
  all.stateMask = LVIS_SELECTED;
  all.state = LVIS_SELECTED;
  ::SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&all));
  columns_ = {static_cast<int>(captions_.size()) - 1, 0};
  PassSelection();
  ::InvalidateRect(list_, nullptr, FALSE);
}

// row < 0 keeps the rows as they are. With widen, the selected columns reach from the anchor to the new
// current column; else they are the current column alone.
void TUnitsList::SetCurrent(int row, int column, bool widen) {
  const int columns = static_cast<int>(captions_.size());
  if (columns == 0) return;
  columns_ = MovedSpan(columns_, column, widen, columns);
  const int rows = table_.RowCount();
  if (row >= 0 && rows > 0) {
    row = std::min(row, rows - 1);
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    ::SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    LVITEMW state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(list_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    ::SendMessageW(list_, LVM_SETSELECTIONMARK, 0, row);
    ::SendMessageW(list_, LVM_ENSUREVISIBLE, row, FALSE);
  }
  // The current cell into view across too.
  const int focused = FocusedRow();
  if (focused >= 0) {
    const RECT cell = CellPlace(focused, columns_.Current);
    RECT client;
    ::GetClientRect(list_, &client);
    int dx = 0;
    if (cell.right > client.right) dx = cell.right - client.right;
    if (cell.left - dx < client.left) dx = cell.left - client.left;
    if (dx != 0) ::SendMessageW(list_, LVM_SCROLL, dx, 0);
  }
  PassSelection();
  ::InvalidateRect(list_, nullptr, FALSE);
  DescribeCurrentCell();
}

void TUnitsList::DescribeCurrentCell() {
  const std::optional<TTableCell> cell = CurrentCell();
  if (accessibility_ == nullptr || !cell) return;
  const MSAAPROPID description = PROPID_ACC_DESCRIPTION;
  if (describedRow_ >= 0 && describedRow_ != cell->Row) {
    accessibility_->ClearHwndProps(list_, static_cast<DWORD>(OBJID_CLIENT), describedRow_ + 1, &description, 1);
  }
  const std::wstring text = Wide(CellDescription(cell->Row, cell->Column));
  accessibility_->SetHwndPropStr(list_, static_cast<DWORD>(OBJID_CLIENT), cell->Row + 1, description, text.c_str());
  describedRow_ = cell->Row;
  ::NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, list_, OBJID_CLIENT, cell->Row + 1);
  if (::GetFocus() == list_) ::NotifyWinEvent(EVENT_OBJECT_FOCUS, list_, OBJID_CLIENT, cell->Row + 1);
}

RECT TUnitsList::CellPlace(int row, int column) const {
  RECT place{};
  place.top = column;
  place.left = LVIR_BOUNDS;
  ::SendMessageW(list_, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&place));
  if (column == 0) {
    // The first column's bounds are the whole row's; it ends where the second column begins.
    RECT second{};
    second.top = 1;
    second.left = LVIR_BOUNDS;
    if (captions_.size() > 1 && ::SendMessageW(list_, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&second))) {
      place.right = second.left;
    }
  }
  return place;
}

void TUnitsList::RedrawRow(int row) const { ::SendMessageW(list_, LVM_REDRAWITEMS, row, row); }

// ---- The clipboard

void TUnitsList::Copy() const {
  const std::vector<TTableCell> cells = table_.SelectedCells();
  if (cells.empty()) return;
  PutClipboardText(list_, table_.CopyText(cells));
}

void TUnitsList::Paste() {
  const std::optional<TTableCell> at = table_.CurrentCell();
  if (!at) return;
  const std::u16string text = ClipboardText(list_);
  table_.Paste(*at, text);  // no text is said to be none
}

// ---- Keys

LRESULT CALLBACK TUnitsList::ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR self) {
  auto& list = *reinterpret_cast<TUnitsList*>(self);
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter opens the edit; Esc is the window's, which closes.
      LRESULT code = ::DefSubclassProc(window, message, wParam, lParam);
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN: {
      bool handled = false;
      RunGuarded(window, [&] { handled = list.ListKey(wParam, KeysNow()); });
      if (handled) return 0;
      break;
    }
    case WM_CHAR:
      // Typing a character opens the edit with it; the list's own search by typing is not wanted here.
      if (wParam >= 0x20 && !KeysNow().Control) {
        RunGuarded(window, [&] { list.BeginEdit(static_cast<wchar_t>(wParam)); });
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      ::InvalidateRect(window, nullptr, FALSE);  // the focus rectangle, and the selection's colour
      break;
    case WM_COMMAND:
      if (list.edit_ != nullptr && reinterpret_cast<HWND>(lParam) == list.edit_ && HIWORD(wParam) == EN_CHANGE) {
        RunGuarded(window, [&] { list.table_.CellEditChange(Utf16(WindowText(list.edit_))); });
        return 0;
      }
      break;
    case kStoreOnLeaveMessage:
      if (list.edit_ != nullptr && ::GetFocus() != list.edit_) {
        RunGuarded(window, [&] { list.CommitEdit(); });
      }
      return 0;
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(window, ListProcedure, kSubclassId);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(window, message, wParam, lParam);
}

bool TUnitsList::ListKey(WPARAM key, TKeyState keys) {
  switch (ListCommand(key, keys)) {
    case TListCommand::MoveLeft: SetCurrent(-1, columns_.Current - 1, keys.Shift); return true;
    case TListCommand::MoveRight: SetCurrent(-1, columns_.Current + 1, keys.Shift); return true;
    case TListCommand::Edit: BeginEdit(std::nullopt); return true;
    case TListCommand::SelectAll: SelectAll(); return true;
    case TListCommand::Copy: Copy(); return true;
    case TListCommand::Paste: Paste(); return true;
    case TListCommand::None: return false;
  }
  return false;
}

// ---- The edit over a cell

void TUnitsList::BeginEdit(std::optional<wchar_t> typed) {
  const std::optional<TTableCell> cell = CurrentCell();
  if (!cell || edit_ != nullptr) return;
  if (!table_.Editable(cell->Row, cell->Column)) {
    ::MessageBeep(MB_OK);
    return;
  }
  SetCurrent(cell->Row, cell->Column, false);
  editing_ = *cell;
  const RECT place = CellPlace(cell->Row, cell->Column);
  const std::wstring text = typed ? std::wstring(1, *typed) : Wide(table_.CellText(cell->Row, cell->Column));
  table_.OpenCellEdit(*cell, Utf16(text));  // a character typed is typing from the first
  edit_ = ::CreateWindowExW(0, L"EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT,
                            place.left, place.top, place.right - place.left, place.bottom - place.top, list_, nullptr,
                            ::GetModuleHandleW(nullptr), nullptr);
  if (edit_ == nullptr) throw std::runtime_error("Unable to edit the cell");
  NameControl(edit_, "CellEdit");
  ::SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  ::SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
  ::SetWindowSubclass(edit_, EditProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  ::SetFocus(edit_);
  if (typed) {
    ::SendMessageW(edit_, EM_SETSEL, 1, 1);
  } else {
    ::SendMessageW(edit_, EM_SETSEL, 0, -1);
  }
}

bool TUnitsList::CommitEdit() {
  if (edit_ == nullptr) return true;
  const std::u16string text = Utf16(WindowText(edit_));
  bool stored = false;
  RunGuarded(list_, [&] {
    table_.CellEditChange(text);
    table_.StoreCellEdit();
    stored = true;
  });
  if (stored) {
    CloseEdit();
  } else if (edit_ != nullptr) {
    // The error box has shown why; the typing stays, for the user to mend.
    ::SetFocus(edit_);
  }
  return stored;
}

void TUnitsList::CancelEdit() {
  if (edit_ == nullptr) return;
  HWND edit = edit_;
  edit_ = nullptr;  // the table shows again as the edit ends, with nothing left to close
  table_.CancelCellEdit();
  edit_ = edit;
  CloseEdit();
}

void TUnitsList::CloseEdit() {
  if (edit_ == nullptr) return;
  HWND edit = edit_;
  edit_ = nullptr;
  const bool hadFocus = ::GetFocus() == edit;
  ::DestroyWindow(edit);
  if (hadFocus) ::SetFocus(list_);
  ::InvalidateRect(list_, nullptr, FALSE);
}

LRESULT CALLBACK TUnitsList::EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR self) {
  auto& list = *reinterpret_cast<TUnitsList*>(self);
  switch (message) {
    case WM_GETDLGCODE:
      // Enter, Esc and Tab end the edit rather than work as the window's dialog keys.
      return ::DefSubclassProc(window, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN: {
      bool handled = false;
      RunGuarded(window, [&] { handled = list.EditKey(wParam, KeysNow()); });
      if (handled) return 0;
      break;
    }
    case WM_CHAR:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB) return 0;  // no beep
      break;
    case WM_KILLFOCUS: {
      // To another control of this window: the value is stored, as a spreadsheet stores it. To a box or
      // another program: the edit waits.
      const auto next = reinterpret_cast<HWND>(wParam);
      if (next != nullptr && ::GetAncestor(next, GA_ROOT) == ::GetAncestor(window, GA_ROOT)) {
        ::PostMessageW(list.list_, kStoreOnLeaveMessage, 0, 0);
      }
      break;
    }
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(window, EditProcedure, kSubclassId);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(window, message, wParam, lParam);
}

bool TUnitsList::EditKey(WPARAM key, TKeyState keys) {
  switch (key) {
    case VK_ESCAPE:
      CancelEdit();
      return true;
    case VK_RETURN:
    case VK_TAB: {
      const int column = editing_.Column;
      if (!CommitEdit()) return true;
      // On from the unit's row as the table now orders it: down for Enter, across for Tab.
      const std::optional<TTableCell> stored = table_.CurrentCell();
      const int row = stored ? stored->Row : editing_.Row;
      if (key == VK_RETURN) {
        SetCurrent(row + 1, column, false);
      } else {
        SetCurrent(row, column + (keys.Shift ? -1 : 1), false);
      }
      return true;
    }
    default:
      return false;
  }
}

// ---- Notifications

std::optional<LRESULT> TUnitsList::Notify(const NMHDR& header) {
  if (header.hwndFrom == list_) {
    switch (header.code) {
      case LVN_GETDISPINFOW:
        GetCellText(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
        return 0;
      case NM_CUSTOMDRAW:
        return CustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
      case NM_CLICK:
      case NM_DBLCLK:
        Clicked(*reinterpret_cast<const NMITEMACTIVATE*>(&header), header.code == NM_DBLCLK);
        return 0;
      case LVN_COLUMNCLICK:
        CommitEdit();
        table_.SortBy(reinterpret_cast<const NMLISTVIEW*>(&header)->iSubItem);
        return 0;
      case LVN_GETINFOTIPW:
        ShowInfoTip(*reinterpret_cast<NMLVGETINFOTIPW*>(const_cast<NMHDR*>(&header)));
        return 0;
      case LVN_BEGINSCROLL:
        CommitEdit();
        return 0;
      case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        PassSelection();
        if ((change.uNewState & LVIS_FOCUSED) != 0 && (change.uOldState & LVIS_FOCUSED) == 0) DescribeCurrentCell();
        return 0;
      }
      case LVN_ODSTATECHANGED:  // a range of rows selected at once, as Shift with a click or a key does
        PassSelection();
        return 0;
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

// The list asks only for rows and columns it was given; a cell outside the table's (were the two ever to
// part for a moment) is drawn empty rather than asked of the table.
bool TUnitsList::InTable(int row, int column) const {
  return row >= 0 && row < table_.RowCount() && column >= 0 && column < static_cast<int>(table_.Columns().size());
}

void TUnitsList::GetCellText(NMLVDISPINFOW& info) const {
  if (!(info.item.mask & LVIF_TEXT) || info.item.pszText == nullptr || info.item.cchTextMax <= 0) return;
  if (!InTable(info.item.iItem, info.item.iSubItem)) return;
  const std::wstring text = Wide(table_.CellText(info.item.iItem, info.item.iSubItem));
  lstrcpynW(info.item.pszText, text.c_str(), info.item.cchTextMax);
}

// The tip over a row says what a screen reader hears of the cell under the pointer's column: its
// column, its text and its marks.
void TUnitsList::ShowInfoTip(NMLVGETINFOTIPW& tip) const {
  if (tip.pszText == nullptr || tip.cchTextMax <= 0 || !InTable(tip.iItem, columns_.Current)) return;
  const std::wstring text = Wide(CellDescription(tip.iItem, columns_.Current));
  lstrcpynW(tip.pszText, text.c_str(), tip.cchTextMax);
}

std::u16string TUnitsList::CellDescription(int row, int column) const {
  if (column < 0 || column >= static_cast<int>(captions_.size())) return {};
  const std::u16string text = table_.CellText(row, column);
  std::u16string description = captions_[column] + (text.empty() ? u"" : u": " + text);
  const TCellLook look = table_.Look(row, column);
  if (!look.Description.empty()) description += u", " + look.Description;
  return description;
}

void TUnitsList::Clicked(const NMITEMACTIVATE& click, bool twice) {
  LVHITTESTINFO hit{};
  hit.pt = click.ptAction;
  ::SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (hit.iItem < 0) return;
  CommitEdit();
  SetCurrent(-1, hit.iSubItem, KeysNow().Shift);
  if (twice) BeginEdit(std::nullopt);
}

LRESULT TUnitsList::CustomDraw(NMLVCUSTOMDRAW& draw) const {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      // The list would paint the whole row as selected; the cells paint their own selection.
      draw.nmcd.uItemState &= ~(CDIS_SELECTED | CDIS_FOCUS);
      return CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const int row = static_cast<int>(draw.nmcd.dwItemSpec);
      const int column = draw.iSubItem;
      draw.nmcd.uItemState &= ~(CDIS_SELECTED | CDIS_FOCUS);
      if (!InTable(row, column)) return CDRF_DODEFAULT;
      const auto [first, last] = std::minmax(columns_.Anchor, columns_.Current);
      const bool selected = column >= first && column <= last &&
                            (::SendMessageW(list_, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
      const TCellLook look = table_.Look(row, column);
      if (selected) {
        const bool focused = ::GetFocus() == list_ || (edit_ != nullptr && ::GetFocus() == edit_);
        draw.clrTextBk = ::GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        draw.clrText = ::GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
      } else {
        // A field without a line has no value to show grey: its cell takes the colour of what takes no input.
        draw.clrTextBk = look.Differs  ? DiffersColour()
                         : look.NoLine ? ::GetSysColor(COLOR_BTNFACE)
                                       : ::GetSysColor(COLOR_WINDOW);
        draw.clrText = ::GetSysColor(look.Greyed ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
      }
      ::SelectObject(draw.nmcd.hdc, look.Changed ? boldFont_ : font_);
      return CDRF_NEWFONT;
    }
    case CDDS_ITEMPOSTPAINT: {
      const int row = static_cast<int>(draw.nmcd.dwItemSpec);
      DrawChangedMarks(draw.nmcd.hdc, row);
      if (row == FocusedRow() && ::GetFocus() == list_) {
        RECT cell = CellPlace(row, columns_.Current);
        ::InflateRect(&cell, -1, -1);
        ::SetTextColor(draw.nmcd.hdc, ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkColor(draw.nmcd.hdc, ::GetSysColor(COLOR_WINDOW));
        ::DrawFocusRect(draw.nmcd.hdc, &cell);
      }
      return CDRF_DODEFAULT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

// A triangle in the highlight colour, or in the highlight's text colour where the cell is drawn selected.
void TUnitsList::DrawChangedMarks(HDC dc, int row) const {
  if (row < 0 || row >= table_.RowCount()) return;
  const int side = ::MulDiv(kChangedMark, scale_, 96);
  const auto [first, last] = std::minmax(columns_.Anchor, columns_.Current);
  const bool rowSelected = (::SendMessageW(list_, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  const bool focused = ::GetFocus() == list_ || (edit_ != nullptr && ::GetFocus() == edit_);
  for (int column = 0; column < static_cast<int>(captions_.size()); ++column) {
    if (!InTable(row, column) || !table_.Look(row, column).Changed) continue;
    const bool selected = rowSelected && column >= first && column <= last;
    const COLORREF colour = ::GetSysColor(selected && focused ? COLOR_HIGHLIGHTTEXT : COLOR_HIGHLIGHT);
    const RECT cell = CellPlace(row, column);
    const POINT corner[] = {{cell.left + 1, cell.top + 1}, {cell.left + 1 + side, cell.top + 1},
                            {cell.left + 1, cell.top + 1 + side}};
    HBRUSH brush = ::CreateSolidBrush(colour);
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    const HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);
    ::Polygon(dc, corner, 3);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(pen);
    ::DeleteObject(brush);
  }
}

POINT TUnitsList::MenuPoint(LPARAM messagePoint) const {
  POINT point{GET_X_LPARAM(messagePoint), GET_Y_LPARAM(messagePoint)};
  if (point.x != -1 || point.y != -1) return point;
  // The menu key: below the current cell.
  const std::optional<TTableCell> cell = CurrentCell();
  RECT place = cell ? CellPlace(cell->Row, cell->Column) : RECT{};
  point = {place.left, place.bottom};
  ::ClientToScreen(list_, &point);
  return point;
}

}  // namespace klvr::win32
