// The pictures built into the program: the JPEG banners and emblems and the PNG icons of the bars,
// resources of the executable decoded with the Windows Imaging Component, each once.
#pragma once

#include <windows.h>

#include <string_view>

#include "rules/errors.h"

namespace klvr::win32 {

// The program lacks a picture, or one cannot be decoded.
class EPictureError : public EError {
 public:
  using EError::EError;
};

// A picture of the program, decoded when it is first drawn, and its twin of twice the size where the
// program has one, decoded only where it is drawn instead: the pages not shown at the start, and the
// twins at a DPI that needs none, cost nothing. Decoded pictures live until the program ends.
class TPicture;

// A picture by name: "banner-atreides", the file's name in assets/pictures without ".jpg". A picture
// the program lacks is refused here; one that cannot be decoded, where it is drawn.
const TPicture& Picture(std::string_view name);

// The icon of a unit by its key ("AKindjal infantry" is the icon "akindjal-infantry"), or nothing.
const TPicture* UnitIcon(std::string_view key);

// Draws a picture into a rectangle, with its alpha: its double-size twin where the rectangle is half as
// large again as the picture or more (as at 144 DPI), scaled with a smoothing filter to the rectangle's
// size where the two differ.
void DrawPicture(HDC target, const TPicture& picture, const RECT& place);

// COM for the Windows Imaging Component, on the thread that creates the windows.
class TComApartment {
 public:
  TComApartment();
  ~TComApartment();
  TComApartment(const TComApartment&) = delete;
  TComApartment& operator=(const TComApartment&) = delete;
};

}  // namespace klvr::win32
