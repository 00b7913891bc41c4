/*
 * Runs a modal box on a plain window, with a message loop of its own in place of a Windows dialog.
 * The constructor makes the hidden window and its controls, then scales them; Run shows it and
 * pumps messages until Close sets done_. Each edit of the amount and each choice of kind sends the
 * state of the controls through Change to the table for a fresh preview, and OK hands the same
 * TBulkChange to the table to carry out. Run's answer is what Close stored in changed_.
 */
#include "ui/win32/change_by_box.h"

#include <string>

#include "editor/units_layout.h"
#include "ui/win32/control_names.h"
#include "ui/win32/controls.h"
#include "ui/win32/error_route.h"
#include "ui/win32/question_boxes.h"
#include "ui/win32/wide_text.h"

namespace klvr::win32 {
namespace {

// Without WS_VISIBLE the box stays hidden while it is built and until Run shows it.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// The box's own places, in pixels at 96 dots per inch.
constexpr int kClientWidth = 300;
// The fields and buttons keep a right margin of 12: the preview ends at 12 + 276 = 288 and Cancel
// at 213 + 75 = 288, of 300.
constexpr int kClientHeight = 236;
constexpr std::array<design::TRect, 3> kKindPlaces{{{12, 12, 130, 18}, {12, 32, 130, 18}, {12, 52, 130, 18}}};
constexpr design::TRect kAmountLabel{156, 15, 20, 15};
constexpr design::TRect kAmountField{178, 12, 110, 21};
constexpr design::TRect kPreviewLabel{12, 80, 120, 15};
constexpr design::TRect kPreviewField{12, 97, 276, 96};
constexpr design::TRect kOkButton{132, 202, 75, 25};
constexpr design::TRect kCancelButton{213, 202, 75, 25};

// A multi-line edit breaks lines at CR LF.
std::wstring WithCrLf(std::u16string_view text) {
  std::wstring lines;
  for (const char16_t c : text) {
    // "a\nb" becomes "a\r\nb", while a line end that already is CR LF stays as it is.
    if (c == u'\n' && (lines.empty() || lines.back() != L'\r')) lines += L'\r';
    lines += static_cast<wchar_t>(c);
  }
  return lines;
}

}  // namespace

TChangeByBox::TChangeByBox(HWND owner, TUnitsTable& table, std::vector<TTableCell> cells)
    : table_(table), cells_(std::move(cells)), owner_(owner) {
  Create(L"KlvrChangeByBox", kExStyle, kStyle, owner, AnsiToWide(design::kChangeByCaption).c_str());
  NameControl(Handle(), design::kChangeByBoxName);
  for (std::size_t i = 0; i < kinds_.size(); ++i) {
    kinds_[i] = AddControl(Handle(), places_, L"BUTTON", AnsiToWide(design::kBulkKindCaptions[i]),
                           BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0), 0, kKindPlaces[i],
                           design::kBulkKindNames[i]);
  }
  ::SendMessageW(kinds_[0], BM_SETCHECK, BST_CHECKED, 0);
  // WS_GROUP here ends the group begun by the first radio button, so the arrow keys and the
  // automatic unchecking stay among the three kinds.
  AddControl(Handle(), places_, L"STATIC", AnsiToWide(design::kBulkAmountLabel), SS_LEFT | WS_GROUP, 0, kAmountLabel,
             "AmountLabel");
  amount_ = AddControl(Handle(), places_, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kAmountField,
                       design::kBulkAmountName);
  AddControl(Handle(), places_, L"STATIC", AnsiToWide(design::kBulkPreviewLabel), SS_LEFT, 0, kPreviewLabel,
             "PreviewLabel");
  preview_ = AddControl(Handle(), places_, L"EDIT", L"",
                        WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE,
                        kPreviewField, design::kBulkPreviewName);
  // With the ids IDOK and IDCANCEL, IsDialogMessageW turns Enter and Esc into the WM_COMMAND of
  // these buttons.
  AddControl(Handle(), places_, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, kOkButton, "OkButton", IDOK);
  AddControl(Handle(), places_, L"BUTTON", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, kCancelButton, "CancelButton",
             IDCANCEL);

  const UINT dpi = WindowDpi(owner);
  const TScale scale(dpi);
  // AddControl makes the controls with no size, so font and places are applied once the last of
  // them exists.
  font_.Apply(Handle(), scale);
  places_.Apply(scale);
  const RECT outer = OuterRect({0, 0, scale(kClientWidth), scale(kClientHeight)}, kStyle, kExStyle, false, dpi);
  ::SetWindowPos(Handle(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceOverOwner(Handle());
}

TChangeByBox::~TChangeByBox() = default;

// The owner takes no input while the box is open, as a dialog's owner.
bool TChangeByBox::Run() {
  ::EnableWindow(owner_, FALSE);
  ::ShowWindow(Handle(), SW_SHOW);
  ::SetFocus(amount_);
  // Nothing has been typed yet, so no EN_CHANGE has filled the preview.
  ShowPreview();
  MSG message;
  while (!done_ && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Tab, the arrows, Enter and Esc are dealt with here; a message it has handled must not be
    // dispatched again.
    if (::IsDialogMessageW(Handle(), &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  // GetMessageW has taken WM_QUIT off the queue, so it is posted again with its exit code.
  if (!done_) ::PostQuitMessage(static_cast<int>(message.wParam));  // the program ends: the loop above it too
  ::EnableWindow(owner_, TRUE);
  ::ShowWindow(Handle(), SW_HIDE);
  GiveActivationBack(owner_);
  return changed_;
}

TBulkChange TChangeByBox::Change() const {
  int kind = 0;
  for (std::size_t i = 0; i < kinds_.size(); ++i) {
    if (::SendMessageW(kinds_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) kind = static_cast<int>(i);
  }
  // The index of the checked button is cast to the kind, so the buttons must keep the order of
  // TBulkKind. The amount goes along as typed, unparsed.
  return {static_cast<TBulkKind>(kind), Utf16(WindowText(amount_))};
}

// What the amount would do; while it is no amount yet, the preview says why instead.
void TChangeByBox::ShowPreview() { ::SetWindowTextW(preview_, WithCrLf(table_.BulkPreview(cells_, Change())).c_str()); }

void TChangeByBox::OkClick() {
  // When this throws, Close is not reached: RunGuarded shows the error and the box stays open for
  // another try.
  table_.ChangeBy(cells_, Change());
  Close(true);
}

// Destroys nothing: Run's loop reads done_ before it takes another message, and the window lives
// on until its object goes.
void TChangeByBox::Close(bool changed) {
  changed_ = changed;
  done_ = true;
}

LRESULT TChangeByBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const auto control = reinterpret_cast<HWND>(lParam);
      // OK and Cancel are tested before the general BN_CLICKED below, which would take them for a
      // choice of kind.
      if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
        RunGuarded(Handle(), [this] { OkClick(); });
      } else if (LOWORD(wParam) == IDCANCEL) {
        Close(false);
      } else if (control == amount_ && HIWORD(wParam) == EN_CHANGE) {
        ShowPreview();
      } else if (HIWORD(wParam) == BN_CLICKED) {
        ShowPreview();  // a kind chosen
      }
      return 0;
    }
    // Left to Windows, WM_CLOSE would destroy the window that Run still has to hide.
    case WM_CLOSE:
      Close(false);
      return 0;
    default:
      break;
  }
  return TWindow::HandleMessage(message, wParam, lParam);
}

}  // namespace klvr::win32
