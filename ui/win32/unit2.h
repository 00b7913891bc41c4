// The About box: a borderless window naming the program and its version, with a contact link. Created
// hidden at start-up; "Close" hides it again, so that it is only ever one window.
#pragma once

#include <array>
#include <memory>

#include "ui/win32/error_route.h"
#include "ui/win32/picture_box.h"
#include "ui/win32/scaling.h"
#include "ui/win32/win32_window.h"

namespace klvr::win32 {

class TForm2 : public TWindow {
 public:
  explicit TForm2(HWND owner);
  ~TForm2() override;

  // Shows the box without making it modal and brings it to the front.
  void ShowAbout();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND AddLabel(const char* name, const char* text);
  // Places the controls for the window's DPI and sizes the window to them.
  void Place();
  // Over the main window: where the design places the box beside the main window at its own design
  // place, moved onto the monitor's work area where it would stand partly off it.
  void PlaceOverOwner();

  void Button1Click();
  void Label3Click();

  TDesignPlaces places_;
  std::unique_ptr<TPictureBox> banner_;
  std::unique_ptr<TPictureBox> background_;
  std::array<HWND, 3> labels_{};
  HWND close_ = nullptr;
  TWindowFont font_;
  TWindowFont linkFont_;
  TEvent<> onCloseClick_;
  TEvent<> onContactClick_;
};

}  // namespace klvr::win32
