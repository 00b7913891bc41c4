// The window of all units: the tool row (the filter, "Only differences", "Compare with", "Stop comparing",
// "Take compared", "Change by..."), the line naming the compared source, and the table below, which grows
// with the window. Non-modal and owned by the main window; one per program, hidden when closed, so that
// it keeps its sort and filter for the next "All units". What it shows and does is the core's table.
#pragma once

#include <windows.h>

#include <array>
#include <memory>

#include "editor/units_layout.h"
#include "editor/units_table.h"
#include "editor/window_places.h"
#include "ui/win32/error_route.h"
#include "ui/win32/scaling.h"
#include "ui/win32/win32_window.h"

namespace klvr::win32 {

class TUnitsList;

class TForm3 : public TWindow, private TUnitsView {
 public:
  TForm3(HWND owner, TUnitsTable& table);
  ~TForm3() override;

  // Shows the window, beside the main window the first time (leaving keep, the main window's panel on
  // the screen, in sight where the screen has room), and brings it to the front.
  void ShowInFront(const RECT& keep);

  // Keys that belong to the whole window before any control sees them: Ctrl+F goes to the filter. True
  // when the message was one of them.
  bool HandleWindowKeys(const MSG& message);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // A control of the tool row, made from its design row.
  HWND AddRowControl(const wchar_t* windowClass, const design::TUnitsControlRow& row, DWORD style,
                     DWORD exStyle = 0);
  // Places everything for the window's DPI and its client size.
  void Place();
  void PlaceTable();
  void PlaceToolRow(const TUnitsRowPlaces& row, const TScale& scale);
  void PlaceBesideOwner(const RECT& keep);
  RECT DesignOuterRect() const;
  RECT LeastOuterRect() const;
  void ShowCommands();
  void ShowFilter();
  // A popup menu at a point of the screen; the index of the item chosen, or nothing.
  std::optional<int> ChooseFromMenu(const std::vector<std::wstring>& items, POINT at, UINT_PTR grayed = 0);

  void UnitsFilterChange();
  void OnlyDifferencesClick();
  void CompareWithClick();
  void StopComparingClick();
  void TakeComparedClick();
  void ChangeByClick();
  void UnitsTableContextMenu(LPARAM point);
  void FormClose();

  HWND Button(design::TUnitsButton button) const { return buttons_[design::UnitsButtonIndex(button)]; }

  void ShowTable() override;
  void ShowTitle(std::u16string_view title) override;
  void ShowSourceLine(std::u16string_view text) override;
  void ShowFoot(std::u16string_view text) override;
  std::optional<std::filesystem::path> AskRulesPath(const std::filesystem::path& folder) override;

  TUnitsTable& table_;
  TDesignPlaces places_;
  HWND filterLabel_ = nullptr;
  HWND filter_ = nullptr;
  HWND onlyDifferences_ = nullptr;
  HWND sourceLine_ = nullptr;
  HWND filterMessage_ = nullptr;  // in the source line's place while the filter cannot be read
  HWND foot_ = nullptr;
  std::array<HWND, design::kUnitsButtons.size()> buttons_{};  // in the order of design::kUnitsButtons
  std::unique_ptr<TUnitsList> list_;
  TWindowFont font_;
  HWND lastFocus_ = nullptr;  // the control with the focus when the window was last deactivated
  bool placed_ = false;      // beside the main window, once
};

}  // namespace klvr::win32
