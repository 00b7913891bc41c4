// The box of "Change by...": how the selected value cells change (by N %, by +N / -N, or set to N), the
// amount, and a preview of the first values, old and new, that follows the typing. Modal over the window
// of all units; OK changes every cell or none.
#pragma once

#include <windows.h>

#include <array>
#include <vector>

#include "editor/units_table.h"
#include "ui/win32/scaling.h"
#include "ui/win32/win32_window.h"

namespace klvr::win32 {

class TChangeByBox : public TWindow {
 public:
  TChangeByBox(HWND owner, TUnitsTable& table, std::vector<TTableCell> cells);
  ~TChangeByBox() override;

  // Shows the box and waits for OK or Cancel; true when the cells changed.
  bool Run();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  TBulkChange Change() const;
  void ShowPreview();
  void OkClick();
  void Close(bool changed);

  TUnitsTable& table_;
  std::vector<TTableCell> cells_;
  HWND owner_;
  TDesignPlaces places_;
  TWindowFont font_;
  std::array<HWND, 3> kinds_{};  // in TBulkKind order
  HWND amount_ = nullptr;
  HWND preview_ = nullptr;
  bool done_ = false;
  bool changed_ = false;
};

}  // namespace klvr::win32
