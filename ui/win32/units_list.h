// The table of all units as a ListView in report view: virtual (its rows are the core's table, asked for
// as they are drawn), with full-row selection and grid lines, custom-drawn for the marks (bold for a
// changed value, grey for a unit never read, a background for a value that differs from the compared one).
//
// A ListView selects rows; the list keeps a current column besides, so that a cell is current: Left and
// Right move it (Shift widens the selection to the columns passed), a click sets it, and the current cell
// carries a focus rectangle. The selected cells are the selected rows in the selected columns. F2, Enter,
// a double-click or typing opens an edit over the current cell; in it, Enter stores the value and moves
// down, Esc drops it.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/units_table.h"
#include "ui/win32/error_route.h"
#include "ui/win32/scaling.h"

namespace klvr::win32 {

// The modifier keys held with a key, passed in so that the list's keys can be tried without a keyboard.
struct TKeyState {
  bool Shift = false;
  bool Control = false;
};
TKeyState KeysNow();

// What a key does in the list with the modifiers held; None leaves it to the ListView.
enum class TListCommand { None, MoveLeft, MoveRight, Edit, SelectAll, Copy, Paste };
TListCommand ListCommand(WPARAM key, TKeyState keys);

// The selected columns: from the anchor to the current one, either way round.
struct TColumnSpan {
  int Current = 0;
  int Anchor = 0;
};
// The current column moved to column, kept among count columns; widened, the anchor stays where it was.
TColumnSpan MovedSpan(TColumnSpan span, int column, bool widen, int count);

class TUnitsList {
 public:
  TUnitsList(HWND parent, TUnitsTable& table);
  ~TUnitsList();
  TUnitsList(const TUnitsList&) = delete;
  TUnitsList& operator=(const TUnitsList&) = delete;

  HWND Handle() const { return list_; }

  // Shows the table again from the model, with the table's selection and current cell; true when the
  // columns changed.
  bool Show();
  // The font and the columns' widths for the DPI.
  void ApplyFont(HFONT font, const TScale& scale);

  // Ctrl+C and Ctrl+V: the selected cells to the clipboard as tab-separated text, and such text from it
  // into the cells from the current one.
  void Copy() const;
  void Paste();
  // The focused row in the current column; the first row when none has the focus.
  std::optional<TTableCell> CurrentCell() const;
  void SelectAll();
  bool Editing() const { return edit_ != nullptr; }
  // Drops an open edit, as Esc does.
  void CancelEdit();
  // Stores an open edit, as leaving it for another control does; false (the edit kept open, the error
  // shown) when the table refused it.
  bool StoreEdit() { return CommitEdit(); }

  // The parent's WM_NOTIFY from the list or its header; true when handled, with the result.
  std::optional<LRESULT> Notify(const NMHDR& header);

  // The context menu's place: the mouse's, or below the current cell for the menu key.
  POINT MenuPoint(LPARAM messagePoint) const;

 private:
  static LRESULT CALLBACK ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self);
  static LRESULT CALLBACK EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self);
  // The list's own keys; true when one of them was handled.
  bool ListKey(WPARAM key, TKeyState keys);
  bool EditKey(WPARAM key, TKeyState keys);
  // The selection as the list shows it, which the table keeps.
  std::vector<TTableCell> ViewSelection() const;
  void PassSelection();
  void SetRowState(int row, UINT state);

  bool ShowColumns();
  void MeasureColumns();
  int NaturalWidth(int column, bool sorted) const;
  void ShowSortArrow();
  int FocusedRow() const;
  std::vector<int> SelectedRows() const;
  void SetCurrent(int row, int column, bool widen);
  void RedrawRow(int row) const;
  // The current cell's place in the list's client area.
  RECT CellPlace(int row, int column) const;

  void BeginEdit(std::optional<wchar_t> typed);
  // Stores the edit's text; false (the edit kept open) when the table refused it.
  bool CommitEdit();
  void CloseEdit();

  LRESULT CustomDraw(NMLVCUSTOMDRAW& draw) const;
  // The corner mark of each changed value in the row, which shows on an empty cell as on any other.
  void DrawChangedMarks(HDC dc, int row) const;
  bool InTable(int row, int column) const;
  void GetCellText(NMLVDISPINFOW& info) const;
  void ShowInfoTip(NMLVGETINFOTIPW& tip) const;
  // A cell as a screen reader hears it: its column, its text and its marks ("Cost: 41, changed").
  std::u16string CellDescription(int row, int column) const;
  // The current cell's description becomes its row's accessible description, which screen readers say
  // of the focused row; the row described before gets the list's own back.
  void DescribeCurrentCell();
  void Clicked(const NMITEMACTIVATE& click, bool twice);

  TUnitsTable& table_;
  HWND list_ = nullptr;
  HWND edit_ = nullptr;
  TTableCell editing_{0, 0};
  HFONT font_ = nullptr;       // the window's
  HFONT boldFont_ = nullptr;   // ours, made from it
  int scale_ = 96;             // the DPI the widths were measured for
  std::vector<std::u16string> captions_;  // the columns shown
  IAccPropServices* accessibility_ = nullptr;  // where the system offers it
  int describedRow_ = -1;
  TColumnSpan columns_;        // the selected columns as drawn, from the table's selection
  bool showing_ = false;       // while the list shows the table's state, its own changes are not the user's
};

// The background of a value that differs from the compared one: the highlight colour thinned into the
// window's, so that it reads in light and dark colour schemes alike.
COLORREF DiffersColour();

}  // namespace klvr::win32
