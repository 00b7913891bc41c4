// Where the windows stand on the screen and how the window of all units lays out its tool row: pure
// functions over rectangles, for both windows. Screen rectangles are in the window's own pixels; the
// tool row's are in design pixels (96 dots per inch), which each window scales.
#pragma once

#include <array>

#include "editor/layout.h"
#include "editor/units_layout.h"

namespace klvr {

constexpr int Right(const design::TRect& r) { return r.Left + r.Width; }
constexpr int Bottom(const design::TRect& r) { return r.Top + r.Height; }
bool Overlap(const design::TRect& a, const design::TRect& b);

// A window's place made to fit the area: no larger than it, and moved onto it as little as it takes.
design::TRect FitInto(const design::TRect& window, const design::TRect& area);

// What the window of all units opens beside.
struct TBesideRequest {
  design::TRect WorkArea;  // of the screen the main window stands on
  design::TRect Main;      // the main window's frame
  design::TRect Keep;      // the part of the main window never to cover: its unit panel, on the screen
  int Width;               // the frame the window wants
  int Height;
  int LeastWidth;          // narrower than this it is of no use
};

// The window of all units at the main window's side, top edges level: to its right where it fits whole,
// else to its left; else as wide as fits on the side with more room, the left side running over the
// main window's category bar up to its panel. Only a screen too narrow for even the least width beside
// the panel gets a window that covers the panel, over the main window's right side where most room is.
design::TRect PlaceBeside(const TBesideRequest& request);

// The tool row of the window of all units, laid out for a client width in design pixels: the controls in
// their designed order and gaps, going on to a further line where the next would pass the right margin
// (the filter's caption and field stay together). At the designed width it is the designed row.
struct TUnitsRowPlaces {
  design::TRect FilterLabel;
  design::TRect FilterField;
  design::TRect OnlyDifferences;
  std::array<design::TRect, design::kUnitsButtons.size()> Buttons;
  int SourceLineTop;
  int TableTop;
};
TUnitsRowPlaces UnitsRowPlaces(int clientWidth);

// The least client width of the window of all units, in design pixels: its widest group of the tool row
// with its margins.
int UnitsLeastClientWidth();

}  // namespace klvr
