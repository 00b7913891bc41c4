/*
 * Computes window and tool row rectangles from the arguments and the design constants alone,
 * keeping no state between calls. PlaceBeside tries the places beside the main window in order of
 * preference and leaves the last resort to FitInto. The tool row starts as a fresh copy of the
 * designed one; UnitsRowPlaces shifts its groups in place, and UnitsLeastClientWidth measures the
 * same groups, so a change to the grouping reaches both.
 */
#include "editor/window_places.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace klvr {

using design::TRect;

namespace {

// A line of the tool row under the one before: the designed row's height and its gap to the source line.
constexpr int kRowLinePitch = design::kSourceLine.Top - design::kUnitsButtons.front().Place.Top;

// The controls of the tool row in their order, as groups that stay on one line together.
struct TRowGroup {
  std::vector<TRect*> Members;
};

// The groups point into places, so moving a member moves the caller's rectangle, and places must
// outlive them.
std::vector<TRowGroup> Groups(TUnitsRowPlaces& places) {
  std::vector<TRowGroup> groups{{{&places.FilterLabel, &places.FilterField}}, {{&places.OnlyDifferences}}};
  for (TRect& button : places.Buttons) groups.push_back({{&button}});
  return groups;
}

TUnitsRowPlaces DesignedRow() {
  TUnitsRowPlaces places{design::kFilterLabel.Place, design::kFilterField.Place, design::kOnlyDifferences.Place, {},
                         design::kSourceLine.Top, design::kUnitsTableTop};
  for (std::size_t i = 0; i < places.Buttons.size(); ++i) places.Buttons[i] = design::kUnitsButtons[i].Place;
  return places;
}

}  // namespace

bool Overlap(const TRect& a, const TRect& b) {
  // The comparisons are strict: rectangles that merely share an edge do not overlap.
  return a.Left < Right(b) && b.Left < Right(a) && a.Top < Bottom(b) && b.Top < Bottom(a);
}

TRect FitInto(const TRect& window, const TRect& area) {
  const int width = std::clamp(window.Width, 0, std::max(0, area.Width));
  const int height = std::clamp(window.Height, 0, std::max(0, area.Height));
  // The inner max keeps clamp's upper bound from falling below its lower one if the area's size is
  // negative. In an area from 0 to 1000, a window 300 wide at 900 moves to 700.
  return {std::clamp(window.Left, area.Left, std::max(area.Left, Right(area) - width)),
          std::clamp(window.Top, area.Top, std::max(area.Top, Bottom(area) - height)), width, height};
}

TRect PlaceBeside(const TBesideRequest& request) {
  const TRect& area = request.WorkArea;
  const TRect& main = request.Main;
  const int height = std::min(request.Height, std::max(0, area.Height));
  const int top = std::clamp(main.Top, area.Top, std::max(area.Top, Bottom(area) - height));
  const auto at = [&](int left, int width) { return TRect{left, top, width, height}; };

  if (Right(area) - Right(main) >= request.Width) return at(Right(main), request.Width);
  if (main.Left - area.Left >= request.Width) return at(main.Left - request.Width, request.Width);
  const int rightWidth = std::min(request.Width, Right(area) - Right(main));
  // Measured up to Keep, not to the main window's left edge, so this side may cover what lies left
  // of the panel.
  const int leftWidth = std::min(request.Width, request.Keep.Left - area.Left);
  if (std::max(rightWidth, leftWidth) >= request.LeastWidth) {
    if (rightWidth >= leftWidth) return at(Right(main), rightWidth);
    return at(request.Keep.Left - leftWidth, leftWidth);
  }
  return FitInto(at(Right(main), request.Width), area);
}

TUnitsRowPlaces UnitsRowPlaces(int clientWidth) {
  TUnitsRowPlaces places = DesignedRow();
  int shift = 0;  // how far the line at hand stands left of the design
  int line = 0;
  bool first = true;
  for (const TRowGroup& group : Groups(places)) {
    const int designedLeft = group.Members.front()->Left;
    // A break puts the group's left edge at the margin; later groups keep that shift, and so their
    // designed gaps. The first group stays on the first line however narrow the client is.
    if (!first && Right(*group.Members.back()) + shift > clientWidth - design::kUnitsMargin) {
      ++line;
      shift = design::kUnitsMargin - designedLeft;
    }
    first = false;
    for (TRect* member : group.Members) {
      member->Left += shift;
      member->Top += line * kRowLinePitch;
    }
  }
  places.SourceLineTop += line * kRowLinePitch;
  places.TableTop += line * kRowLinePitch;
  return places;
}

int UnitsLeastClientWidth() {
  TUnitsRowPlaces places = DesignedRow();
  int widest = 0;
  for (const TRowGroup& group : Groups(places)) {
    widest = std::max(widest, Right(*group.Members.back()) - group.Members.front()->Left);
  }
  // At this width even the widest group, alone on a line from the left margin, ends at the right
  // margin.
  return widest + 2 * design::kUnitsMargin;
}

}  // namespace klvr
