// A picture stored with a window (a banner, an emblem), drawn stretched to the box, on black where it
// has none: the black rectangle behind the pictures is a box without a picture.
#pragma once

#include <string_view>

#include "ui/win32/pictures.h"
#include "ui/win32/win32_window.h"

namespace klvr::win32 {

class TPictureBox : public TWindow {
 public:
  // picture may be null; the box is named name.
  TPictureBox(HWND parent, std::string_view name, const TPicture* picture);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  const TPicture* picture_;
};

}  // namespace klvr::win32
