// Where the window of all units opens beside the main window, a window fitted to its screen, and the
// tool row going on to further lines in a narrow window.
#include "editor/window_places.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace klvr::design {

// For the messages of failed checks.
void PrintTo(const TRect& r, std::ostream* out) {
  *out << "{" << r.Left << ", " << r.Top << ", " << r.Width << ", " << r.Height << "}";
}

}  // namespace klvr::design

namespace klvr {
namespace {

using design::TRect;

bool Inside(const TRect& inner, const TRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && Right(inner) <= Right(outer) &&
         Bottom(inner) <= Bottom(outer);
}

// A main window's frame and its unit panel on the screen, at a scale: the panel stands 136 design pixels
// into the client area, past a frame of 4.
struct TMainAt {
  TRect Main;
  TRect Keep;
};
TMainAt MainAt(int left, int top, int percent) {
  const auto px = [percent](int designPixels) { return designPixels * percent / 100; };
  return {{left, top, px(556), px(580)}, {left + px(4 + 136), top + px(42 + 104), px(401), px(393)}};
}

struct TBesideCase {
  std::string Name;
  TRect WorkArea;
  TMainAt Main;
  int Width;
  int Height;
  int LeastWidth;
  TRect Expected;
  bool KeepsPanel;  // false where the screen leaves no room beside the panel
};

TEST(WindowPlaces, TheUnitsWindowOpensBesideTheMainWindowAndLeavesItsPanelInSight) {
  const std::vector<TBesideCase> cases{
      {"room to the right", {0, 0, 1920, 1040}, MainAt(194, 107, 100), 856, 600, 232, {750, 107, 856, 600}, true},
      {"room to the left only", {0, 0, 1920, 1040}, MainAt(1300, 107, 100), 856, 600, 232, {444, 107, 856, 600}, true},
      {"a work area that starts right of zero", {100, 30, 1820, 1010}, MainAt(1300, 107, 100), 856, 600, 232,
       {444, 107, 856, 600}, true},
      // 1024 wide: 274 to the right, 334 up to the panel: over the category bar.
      {"narrowed over the bar", {0, 0, 1024, 740}, MainAt(194, 107, 100), 856, 600, 232, {0, 107, 334, 600}, true},
      // 144 dots per inch on a 1536 x 1152 screen: 411 to the right, 501 up to the panel.
      {"at 150 %", {0, 0, 1536, 1112}, MainAt(291, 160, 150), 1284, 900, 348, {0, 160, 501, 900}, true},
      {"narrowed on the right, which has more room", {0, 0, 1280, 1000}, MainAt(0, 107, 100), 856, 600, 232,
       {556, 107, 724, 600}, true},
      {"a high window moved up onto the screen", {0, 0, 1920, 740}, MainAt(194, 300, 100), 856, 600, 232,
       {750, 140, 856, 600}, true},
      {"a window higher than the screen", {0, 0, 1920, 500}, MainAt(194, 0, 100), 856, 600, 232,
       {750, 0, 856, 500}, true},
      // No room for the least width on either side: over the main window's right part, within the screen.
      {"a screen too small", {0, 0, 600, 500}, MainAt(0, 0, 100), 856, 600, 232, {0, 0, 600, 500}, false},
      {"a screen too small, the main window to the right", {0, 0, 900, 700}, MainAt(300, 0, 100), 856, 600, 450,
       {44, 0, 856, 600}, false},
  };
  for (const TBesideCase& c : cases) {
    const TRect place = PlaceBeside({c.WorkArea, c.Main.Main, c.Main.Keep, c.Width, c.Height, c.LeastWidth});
    EXPECT_EQ(place, c.Expected) << c.Name;
    EXPECT_TRUE(Inside(place, c.WorkArea)) << c.Name;
    EXPECT_EQ(!Overlap(place, c.Main.Keep), c.KeepsPanel) << c.Name;
    if (c.KeepsPanel) {
      EXPECT_GE(place.Width, c.LeastWidth) << c.Name;
    }
  }
}

TEST(WindowPlaces, AWindowFitsItsAreaMovedAndShrunkAsLittleAsItTakes) {
  struct TFitCase {
    TRect Window;
    TRect Area;
    TRect Expected;
  };
  for (const TFitCase& c : {
           TFitCase{{194, 107, 556, 580}, {0, 0, 1024, 740}, {194, 107, 556, 580}},    // fits as it stands
           TFitCase{{800, 300, 556, 580}, {0, 0, 1024, 740}, {468, 160, 556, 580}},    // moved in
           TFitCase{{-50, -20, 556, 580}, {0, 0, 1024, 740}, {0, 0, 556, 580}},
           TFitCase{{291, 160, 834, 900}, {0, 0, 800, 470}, {0, 0, 800, 470}},        // larger than the area
           TFitCase{{291, 160, 500, 900}, {1920, 40, 800, 470}, {1920, 40, 500, 470}},  // another monitor's area
           TFitCase{{10, 10, 100, 100}, {0, 0, 0, 0}, {0, 0, 0, 0}},                  // no area at all
       }) {
    EXPECT_EQ(FitInto(c.Window, c.Area), c.Expected);
  }
}

TEST(WindowPlaces, TheToolRowIsTheDesignedRowAtTheDesignedWidth) {
  const TUnitsRowPlaces places = UnitsRowPlaces(design::kUnitsClientWidth);
  EXPECT_EQ(places.FilterLabel, design::kFilterLabel.Place);
  EXPECT_EQ(places.FilterField, design::kFilterField.Place);
  EXPECT_EQ(places.OnlyDifferences, design::kOnlyDifferences.Place);
  for (std::size_t i = 0; i < places.Buttons.size(); ++i) EXPECT_EQ(places.Buttons[i], design::kUnitsButtons[i].Place);
  EXPECT_EQ(places.SourceLineTop, design::kSourceLine.Top);
  EXPECT_EQ(places.TableTop, design::kUnitsTableTop);
}

// Every width from the least up: each control within the margins, none over another, in reading order,
// and the table below them all.
TEST(WindowPlaces, ANarrowWindowsToolRowGoesOnToFurtherLinesInItsOrder) {
  struct TLinesCase {
    int Width;
    int Lines;
  };
  for (const TLinesCase& c : {TLinesCase{UnitsLeastClientWidth(), 6}, TLinesCase{300, 4}, TLinesCase{500, 2},
                              TLinesCase{788, 1}, TLinesCase{787, 2}, TLinesCase{1600, 1}}) {
    const TUnitsRowPlaces places = UnitsRowPlaces(c.Width);
    std::vector<TRect> controls{places.FilterLabel, places.FilterField, places.OnlyDifferences};
    controls.insert(controls.end(), places.Buttons.begin(), places.Buttons.end());
    for (std::size_t i = 0; i < controls.size(); ++i) {
      EXPECT_GE(controls[i].Left, design::kUnitsMargin) << c.Width << " " << i;
      EXPECT_LE(Right(controls[i]), c.Width - design::kUnitsMargin) << c.Width << " " << i;
      EXPECT_LT(Bottom(controls[i]), places.SourceLineTop) << c.Width << " " << i;
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_FALSE(Overlap(controls[i], controls[j])) << c.Width << " " << i << " " << j;
        const bool later = controls[i].Top > Bottom(controls[j]) ||
                           (controls[i].Left >= Right(controls[j]) && controls[i].Top < Bottom(controls[j]));
        EXPECT_TRUE(later) << c.Width << " " << i << " after " << j;
      }
    }
    EXPECT_EQ(places.SourceLineTop - design::kSourceLine.Top, places.TableTop - design::kUnitsTableTop);
    EXPECT_EQ(places.TableTop, design::kUnitsTableTop + (c.Lines - 1) * (design::kSourceLine.Top - 7)) << c.Width;
    // The filter's caption stays beside its field.
    EXPECT_EQ(places.FilterLabel.Top - design::kFilterLabel.Place.Top, places.FilterField.Top - design::kFilterField.Place.Top);
  }
}

}  // namespace
}  // namespace klvr
