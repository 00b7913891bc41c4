#include "ui/win32/unit2.h"

#include <algorithm>
#include <string>

#include "editor/program_texts.h"
#include "ui/win32/control_names.h"
#include "ui/win32/controls.h"
#include "ui/win32/shell.h"
#include "ui/win32/wide_text.h"

namespace klvr::win32 {
namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

// The design's box is 392 wide, while its picture is 400 and its button 393, both meant to span it, as
// its black rectangle is meant to fill it: the box is as wide as the widest of them, so that none is cut,
// and the black and the button span that width.
constexpr int kBoxWidth = std::max({design::kAboutWindow.Width, design::kAboutBanner.Left + design::kAboutBanner.Width,
                                    design::kAboutClose.Left + design::kAboutClose.Width});
constexpr design::TRect kBackground{0, 0, kBoxWidth, design::kAboutWindow.Height};
constexpr design::TRect kClose{design::kAboutClose.Left, design::kAboutClose.Top,
                               kBoxWidth - design::kAboutClose.Left, design::kAboutClose.Height};

}  // namespace

TForm2::TForm2(HWND owner) {
  Create(L"TForm2", kExStyle, kStyle, owner, AnsiToWide(design::kAboutCaption).c_str());
  NameControl(Handle(), "Form2");
  // The banner lies on the black rectangle, so it comes first and is drawn on top.
  banner_ = std::make_unique<TPictureBox>(Handle(), "about", &Picture("about"));
  places_.Add(banner_->Handle(), design::kAboutBanner);
  background_ = std::make_unique<TPictureBox>(Handle(), "Shape1", nullptr);
  places_.Add(background_->Handle(), kBackground);
  labels_ = {AddLabel("Label1", program::kApplicationTitle), AddLabel("Label2", program::kVersionLine),
             AddLabel("Label3", program::kContactText)};
  ::SetWindowLongPtrW(labels_[2], GWL_STYLE, ::GetWindowLongPtrW(labels_[2], GWL_STYLE) | SS_NOTIFY);
  close_ = AddControl(Handle(), places_, L"BUTTON", L"Close", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, kClose, "Button1", IDOK);
  // The labels and the button stand on the black rectangle too.
  ::SetWindowPos(background_->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  onCloseClick_ = Guarded(Handle(), [this] { Button1Click(); });
  onContactClick_ = Guarded(Handle(), [this] { Label3Click(); });
  Place();
  PlaceOverOwner();
}

TForm2::~TForm2() = default;

HWND TForm2::AddLabel(const char* name, const char* text) {
  HWND label = ::CreateWindowExW(0, L"STATIC", AnsiToWide(text).c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                 0, 0, 0, 0, Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (label == nullptr) throw std::runtime_error("Unable to create a control");
  NameControl(label, name);
  return label;
}

void TForm2::Place() {
  const UINT dpi = WindowDpi(Handle());
  const TScale scale(dpi);
  font_.Apply(Handle(), scale);
  linkFont_.Apply(labels_[2], scale, /*underlined=*/true);
  places_.Apply(scale);
  // Each label is as large as its text, as the design's labels size themselves.
  HDC dc = ::GetDC(Handle());
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    HGDIOBJ old = ::SelectObject(dc, i == 2 ? linkFont_.Get() : font_.Get());
    const std::wstring text = WindowText(labels_[i]);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::SetWindowPos(labels_[i], nullptr, scale(design::kAboutLabelLeft), scale(design::kAboutLabelTops[i]), size.cx,
                   size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::ReleaseDC(Handle(), dc);
  const RECT client{0, 0, scale(kBoxWidth), scale(design::kAboutWindow.Height)};
  const RECT outer = OuterRect(client, kStyle, kExStyle, false, dpi);
  ::SetWindowPos(Handle(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm2::PlaceOverOwner() {
  HWND owner = ::GetWindow(Handle(), GW_OWNER);
  RECT ownerPlace{};
  if (owner == nullptr || !::GetWindowRect(owner, &ownerPlace)) return;
  const TScale scale(WindowDpi(owner));
  RECT place;
  ::GetWindowRect(Handle(), &place);
  ::OffsetRect(&place, ownerPlace.left + scale(design::kAboutWindow.Left - design::kMainWindow.Left) - place.left,
               ownerPlace.top + scale(design::kAboutWindow.Top - design::kMainWindow.Top) - place.top);
  place = OnWorkArea(place);
  ::SetWindowPos(Handle(), nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm2::ShowAbout() {
  // The main window may have moved since the box was last shown.
  if (!::IsWindowVisible(Handle())) PlaceOverOwner();
  ::ShowWindow(Handle(), SW_SHOW);
  ::SetForegroundWindow(Handle());
  ::SetFocus(close_);
}

LRESULT TForm2::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const auto control = reinterpret_cast<HWND>(lParam);
      // Escape is the dialog keys' IDCANCEL; it closes the box as "Close" does.
      if ((control == close_ && HIWORD(wParam) == BN_CLICKED) || LOWORD(wParam) == IDCANCEL) Fire(onCloseClick_);
      if (control == labels_[2] && HIWORD(wParam) == STN_CLICKED) Fire(onContactClick_);
      return 0;
    }
    case WM_CTLCOLORSTATIC: {
      // White text on black.
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(dc, RGB(255, 255, 255));
      ::SetBkColor(dc, RGB(0, 0, 0));
      return reinterpret_cast<LRESULT>(::GetStockObject(BLACK_BRUSH));
    }
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == labels_[2]) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      ::SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      Place();
      return 0;
    }
    case WM_CLOSE:
      Fire(onCloseClick_);  // the box stays for the next "About"
      return 0;
    default:
      break;
  }
  return TWindow::HandleMessage(message, wParam, lParam);
}

// The main window takes the focus back: a hidden box would keep it where no desktop hands it on.
void TForm2::Button1Click() {
  ::ShowWindow(Handle(), SW_HIDE);
  ::SetForegroundWindow(::GetWindow(Handle(), GW_OWNER));
}

void TForm2::Label3Click() { OpenAddress(program::kContactAddress); }

}  // namespace klvr::win32
