// A house page built from its row of the page table: the category bar, the pictures and the unit
// panel. What the page does is the editor core's; the page shows what the core asks for, and its
// controls' events go to the handlers the main window binds to them.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <memory>
#include <vector>

#include "editor/house_pages.h"
#include "editor/layout.h"
#include "editor/page_editor.h"
#include "ui/win32/category_bar.h"
#include "ui/win32/error_route.h"
#include "ui/win32/picture_box.h"
#include "ui/win32/scaling.h"
#include "ui/win32/win32_window.h"

namespace klvr::win32 {

class THousePage : public TWindow, private TPanelView {
 public:
  // firstId numbers the page's buttons, apart from every other page's; toolTips, a tool tip control
  // that all pages share, takes the tips of its buttons (none where it is null).
  THousePage(HWND parent, const THousePageRow& row, int firstId, HWND toolTips);

  // The panel as the page's editor in the core sees it.
  TPanelView& View() { return *this; }
  TCategoryBar& Bar() { return *bar_; }
  HWND SetButton() const { return buttons_[design::kSetButton]; }
  HWND Panel() const { return panel_; }

  // Places the page and its controls for the DPI, the page filling the area given.
  void Place(const RECT& area, const TScale& scale);

  // The control events the main window handles; the bar's item click is Bar().OnItemClick.
  TEvent<> OnSpeedChange;
  TEvent<> OnFieldChange;  // the text of the cost, build time or health field changed
  std::array<TEvent<>, design::kPanelButtons.size()> OnButtonClick;  // in the order of design::kPanelButtons

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void BuildPictures(const THousePageRow& row);
  void BuildPanel(const THousePageRow& row, int firstId);
  void AddSpeed(const THousePageRow& row, std::string_view name);
  void AddToolTips(HWND toolTips);
  HWND FieldEdit(TField field) const;
  void SliderMoved();
  LRESULT DrawSlider(NMCUSTOMDRAW& draw) const;

  void ShowTitle(std::u16string_view title) override;
  void ShowText(TField field, std::u16string_view text) override;
  TTypedText TypedText(TField field) const override;
  void PlaceSlider(int position) override;
  int SliderPosition() const override;
  void EnableSlider(bool enabled) override;
  void ShowSpeedLabel(std::u16string_view text) override;
  void EnableInput(bool enabled) override;
  void EnableField(TField field, bool enabled) override;
  void MarkChanged(std::u16string_view caption, bool changed) override;
  void SelectItem(std::u16string_view caption) override;
  TStoreAnswer AskStoreTyping(std::u16string_view question) override;

  TDesignPlaces places_;
  std::unique_ptr<TCategoryBar> bar_;
  std::vector<std::unique_ptr<TPictureBox>> pictures_;
  HWND panel_ = nullptr;
  std::array<HWND, kFieldCount> fields_{};  // by TField; the speed has the slider instead
  HWND speed_ = nullptr;
  HWND speedLabel_ = nullptr;
  std::array<HWND, design::kPanelButtons.size()> buttons_{};  // in the order of design::kPanelButtons
  int sliderPosition_ = design::kLowestSpeed;  // as last reported
};

}  // namespace klvr::win32
