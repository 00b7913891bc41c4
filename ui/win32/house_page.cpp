#include "ui/win32/house_page.h"

#include <commctrl.h>

#include <string>

#include "editor/main_menu.h"
#include "ui/win32/control_names.h"
#include "ui/win32/controls.h"
#include "ui/win32/question_boxes.h"
#include "ui/win32/wide_text.h"

namespace klvr::win32 {
namespace {

constexpr int kThumbLength = 20;

// A place in the unit panel, on the page.
design::TRect InPanel(const design::TRect& place) {
  return {design::kPanel.Left + place.Left, design::kPanel.Top + place.Top, place.Width, place.Height};
}

// The slider's designed place, its window cut off where the Health field begins: a trackbar of the
// designed height would stand over the field's upper half, taking its clicks and painting over its text.
// Rounded at every DPI as the field's top is, so the two never meet.
design::TRect SliderPlace() {
  return InPanel({design::kSlider.Left, design::kSlider.Top, design::kSlider.Width,
                  design::PanelRow(TField::Health).Top - design::kSlider.Top});
}

}  // namespace

THousePage::THousePage(HWND parent, const THousePageRow& row, int firstId, HWND toolTips) {
  // The page draws its face beneath every control: the group box leaves its inside to it.
  Create(L"KlvrHousePage", WS_EX_CONTROLPARENT, WS_CHILD | WS_CLIPSIBLINGS, parent);
  NameControl(Handle(), row.Caption);

  bar_ = std::make_unique<TCategoryBar>(Handle(), row.Bar);
  places_.Add(bar_->Handle(), design::kBar);
  for (const TBarCategoryRow& category : row.Categories) {
    std::vector<TCategoryBar::TItem> items;
    for (const std::string_view caption : category.Items) {
      items.push_back({std::string(caption), UnitIcon(row.Letter + std::string(caption))});
    }
    bar_->AddCategory(category.Caption, std::move(items));
  }
  BuildPictures(row);
  BuildPanel(row, firstId);
  AddToolTips(toolTips);
}

void THousePage::BuildPictures(const THousePageRow& row) {
  const auto addBox = [this](std::string_view name, const TPicture* picture, const design::TRect& place) {
    pictures_.push_back(std::make_unique<TPictureBox>(Handle(), name, picture));
    places_.Add(pictures_.back()->Handle(), place);
  };
  // The pictures lie on the black rectangle, so they come first: the first child is drawn on top, and
  // each box leaves out those above it.
  addBox(row.Banner, &Picture(row.Banner),
         {design::kPicturesLeft, 0, row.BannerSize.Width, row.BannerSize.Height});
  int left = design::kPicturesLeft;
  for (const std::string_view emblem : row.Emblems) {
    addBox(emblem, &Picture(emblem), {left, design::kEmblemTop, design::kEmblemSize, design::kEmblemSize});
    left += design::kEmblemSize;
  }
  addBox(design::kPictureBackgroundName, nullptr, design::kPictureBackground);
}

// Each caption comes just before its field, so that the dialog keys take its access key to the field.
void THousePage::BuildPanel(const THousePageRow& row, int firstId) {
  for (const design::TPanelRow& panelRow : design::kPanelRows) {
    AddControl(Handle(), places_, L"STATIC", AnsiToWide(AccessKeyCaption(panelRow.Caption, panelRow.AccessKey)),
               SS_LEFT | SS_CENTERIMAGE, 0, InPanel(design::CaptionPlace(panelRow)), {});
    const std::string name = ControlName(row.Letter, panelRow.Role);
    if (panelRow.Field == TField::Speed) {
      AddSpeed(row, name);
    } else {
      HWND field = AddControl(Handle(), places_, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                              InPanel(design::FieldPlace(panelRow)), name);
      ::SendMessageW(field, EM_SETLIMITTEXT, 0, 0);  // any text
      fields_.at(static_cast<std::size_t>(panelRow.Field)) = field;
    }
  }

  // Created left to right, so that the tab order runs down the panel and then along the buttons.
  for (const std::size_t i : design::kButtonsLeftToRight) {
    const design::TPanelButton& button = design::kPanelButtons[i];
    buttons_[i] = AddControl(Handle(), places_, L"BUTTON", AnsiToWide(AccessKeyCaption(button.Caption, button.AccessKey)),
                             WS_TABSTOP | (i == design::kSetButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0,
                             InPanel(design::ButtonPlace(button)), row.Buttons[i], firstId + static_cast<int>(i));
  }

  // The group box is drawn beneath the controls it frames: it comes last and leaves them out.
  panel_ = AddControl(Handle(), places_, L"BUTTON", AnsiToWide(design::kPanelTitle), BS_GROUPBOX | WS_CLIPSIBLINGS,
                      0, design::kPanel, row.Panel);
}

// The slider, and the speed label to its right.
void THousePage::AddSpeed(const THousePageRow& row, std::string_view name) {
  speed_ = AddControl(Handle(), places_, TRACKBAR_CLASSW, L"",
                      WS_TABSTOP | TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_TOOLTIPS | TBS_FIXEDLENGTH, 0,
                      SliderPlace(), name);
  ::SendMessageW(speed_, TBM_SETRANGE, FALSE, MAKELPARAM(design::kLowestSpeed, design::kHighestSpeed));
  ::SendMessageW(speed_, TBM_SETTICFREQ, 1, 0);
  ::SendMessageW(speed_, TBM_SETLINESIZE, 0, 1);
  ::SendMessageW(speed_, TBM_SETPAGESIZE, 0, 1);
  ::SendMessageW(speed_, TBM_SETPOS, TRUE, design::kLowestSpeed);
  speedLabel_ = AddControl(Handle(), places_, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, 0,
                           InPanel(design::SpeedLabelPlace(row.SpeedLabelLeft)),
                           ControlName(row.Letter, design::kSpeedLabelRole));
}

void THousePage::AddToolTips(HWND toolTips) {
  if (toolTips == nullptr) return;  // the buttons work without their tips
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(buttons_[i]);
    std::wstring tip = AnsiToWide(design::kPanelButtons[i].Hint);  // the tool tip control keeps a copy
    tool.lpszText = tip.data();
    ::SendMessageW(toolTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void THousePage::Place(const RECT& area, const TScale& scale) {
  ::SetWindowPos(Handle(), nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  places_.Apply(scale);
  // The bar is docked to the left edge, as high as the page.
  ::SetWindowPos(bar_->Handle(), nullptr, 0, 0, scale(design::kBar.Width), area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::SendMessageW(speed_, TBM_SETTHUMBLENGTH, scale(kThumbLength), 0);
}

LRESULT THousePage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const auto control = reinterpret_cast<HWND>(lParam);
      if (HIWORD(wParam) == EN_CHANGE && control != nullptr) {
        Fire(OnFieldChange);
        return 0;
      }
      if (HIWORD(wParam) != BN_CLICKED || control == nullptr) break;
      for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (control == buttons_[i]) Fire(OnButtonClick[i]);
      }
      return 0;
    }
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) == speed_) SliderMoved();
      return 0;
    case WM_NOTIFY: {
      auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
      if (draw->hdr.hwndFrom == speed_ && draw->hdr.code == NM_CUSTOMDRAW) return DrawSlider(*draw);
      break;
    }
    case WM_PRINTCLIENT: {
      // Controls that draw the page behind them (the group box, the trackbar) ask for it this way.
      RECT client;
      ::GetClientRect(Handle(), &client);
      ::FillRect(reinterpret_cast<HDC>(wParam), &client, ::GetSysColorBrush(COLOR_BTNFACE));
      return 0;
    }
    default:
      break;
  }
  return TWindow::HandleMessage(message, wParam, lParam);
}

// A trackbar reports every step of the user's, also those that end where they began.
void THousePage::SliderMoved() {
  const int position = SliderPosition();
  if (position == sliderPosition_) return;
  sliderPosition_ = position;
  Fire(OnSpeedChange);
}

// A disabled trackbar draws its thumb as an enabled one; ours shows it greyed, so that a unit without a
// speed does not look as if it had one.
LRESULT THousePage::DrawSlider(NMCUSTOMDRAW& draw) const {
  if (::IsWindowEnabled(speed_)) return CDRF_DODEFAULT;
  if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw.dwDrawStage != CDDS_ITEMPREPAINT || draw.dwItemSpec != TBCD_THUMB) return CDRF_DODEFAULT;
  ::FillRect(draw.hdc, &draw.rc, ::GetSysColorBrush(COLOR_BTNFACE));
  ::DrawEdge(draw.hdc, &draw.rc, EDGE_ETCHED, BF_RECT);
  return CDRF_SKIPDEFAULT;
}

HWND THousePage::FieldEdit(TField field) const {
  HWND edit = fields_.at(static_cast<std::size_t>(field));
  if (edit == nullptr) throw std::logic_error("The speed has no field");
  return edit;
}

void THousePage::ShowTitle(std::u16string_view title) { ::SetWindowTextW(panel_, Wide(title).c_str()); }

void THousePage::ShowText(TField field, std::u16string_view text) {
  HWND edit = FieldEdit(field);
  ::SetWindowTextW(edit, Wide(text).c_str());
  ::SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
  ::SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);  // the text shown is no typing to take back
}

TTypedText THousePage::TypedText(TField field) const {
  HWND edit = FieldEdit(field);
  return {Utf16(WindowText(edit)), ::SendMessageW(edit, EM_GETMODIFY, 0, 0) != 0};
}

// A trackbar does not report a position set from the program, so the page reports it as a move.
void THousePage::PlaceSlider(int position) {
  ::SendMessageW(speed_, TBM_SETPOS, TRUE, position);
  SliderMoved();
}

int THousePage::SliderPosition() const { return static_cast<int>(::SendMessageW(speed_, TBM_GETPOS, 0, 0)); }

void THousePage::EnableSlider(bool enabled) { ::EnableWindow(speed_, enabled); }

void THousePage::ShowSpeedLabel(std::u16string_view text) { ::SetWindowTextW(speedLabel_, Wide(text).c_str()); }

// With no unit shown the slider is closed too; with one, the unit's speed opens it or not.
void THousePage::EnableInput(bool enabled) {
  for (HWND field : fields_) {
    if (field != nullptr) ::EnableWindow(field, enabled);
  }
  for (HWND button : buttons_) ::EnableWindow(button, enabled);
  if (!enabled) EnableSlider(false);
}

void THousePage::EnableField(TField field, bool enabled) {
  if (HWND edit = fields_.at(static_cast<std::size_t>(field))) ::EnableWindow(edit, enabled);
}

void THousePage::MarkChanged(std::u16string_view caption, bool changed) {
  bar_->MarkItem(std::string(FieldBytes(caption, "caption")), changed);
}

void THousePage::SelectItem(std::u16string_view caption) { bar_->SelectItem(FieldBytes(caption, "caption")); }

TStoreAnswer THousePage::AskStoreTyping(std::u16string_view question) {
  return win32::AskStoreTyping(::GetAncestor(Handle(), GA_ROOT), question);
}

}  // namespace klvr::win32
