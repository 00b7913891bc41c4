// Where everything stands in the two windows, in pixels at 96 dots per inch, and what the controls that
// every page has say and are named. Each window builds and places its own controls from these tables; the
// house page table holds what differs between pages.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "editor/picture_sizes.h"
#include "rules/fields.h"

namespace klvr::design {

struct TRect {
  int Left;
  int Top;
  int Width;
  int Height;

  constexpr bool operator==(const TRect&) const = default;
};

// The main window.
inline constexpr std::string_view kMainCaption = "KLVR-IE";
inline constexpr std::string_view kMainName = "Form1";
inline constexpr std::string_view kPageControlName = "PageControl1";
// The status line at the window's foot, below the designed client area, which grows by its height.
inline constexpr std::string_view kStatusBarName = "StatusBar1";
inline constexpr TRect kMainWindow{194, 107, 556, 580};  // outer size, with a classic frame and the menu
// Its client area below the menu: the outer size less a classic frame of 4 on each side, a title bar
// and a menu bar of 19 each. A window sizes its client area and leaves the frame to the system.
inline constexpr int kMainClientWidth = 548;
inline constexpr int kMainClientHeight = 534;
inline constexpr TRect kPageControl{0, 0, 545, 529};

// A house page, relative to the page.
inline constexpr TRect kBar{0, 0, 129, 501};
inline constexpr TRect kPictureBackground{136, 0, 400, 100};
inline constexpr std::string_view kPictureBackgroundName = "Shape1";
inline constexpr int kPicturesLeft = 136;
inline constexpr int kEmblemTop = 24;
inline constexpr int kEmblemSize = pictures::kEmblemSize;
inline constexpr TRect kPanel{136, 104, 401, 393};

// The unit panel, relative to the panel. Its title until a unit is clicked:
inline constexpr std::string_view kPanelTitle = "Name";

// The panel's rows, one per field in the order of TField: a caption on the left and the field's control
// beside it, named with the house letter and its role ("ACost"). The speed's control is the slider, with
// the speed label to its right.
struct TPanelRow {
  TField Field;
  std::string_view Caption;
  std::size_t AccessKey;  // the position of its letter in the caption: Alt and the letter go to the field
  int Top;
  std::string_view Role;

  // The caption without its colon: the field's name in its errors and to a screen reader ("Buildtime").
  constexpr std::string_view FieldName() const { return Caption.substr(0, Caption.size() - 1); }
};

// The access keys are unique on a page, and leave the menus' letters (File, Edit, View, Help) alone.
inline constexpr std::array<TPanelRow, kFieldCount> kPanelRows{{
    {TField::Cost, "Cost:", 0, 24, "Cost"},             // C
    {TField::BuildTime, "Buildtime:", 0, 48, "BuildTime"},  // B
    {TField::Speed, "Speed:", 1, 72, "Speed"},          // p
    {TField::Health, "Health:", 3, 104, "Health"},      // l
}};
inline constexpr std::string_view kSpeedLabelRole = "Speedlabel";

constexpr const TPanelRow& PanelRow(TField field) { return kPanelRows[static_cast<std::size_t>(field)]; }

static_assert([] {
  for (std::size_t i = 0; i < kPanelRows.size(); ++i) {
    if (static_cast<std::size_t>(kPanelRows[i].Field) != i || kPanelRows[i].Caption.back() != ':') return false;
  }
  return true;
}(), "kPanelRows lists the fields in the order of TField, each caption ending in its colon");

inline constexpr int kLabelLeft = 16;
inline constexpr int kFieldLeft = 112;
inline constexpr int kFieldWidth = 121;
inline constexpr int kRowHeight = 21;
inline constexpr TRect kSlider{104, 72, 137, 45};
inline constexpr int kSpeedLabelTop = 80;

constexpr TRect CaptionPlace(const TPanelRow& row) {
  return {kLabelLeft, row.Top, kFieldLeft - kLabelLeft - 8, kRowHeight};
}
constexpr TRect FieldPlace(const TPanelRow& row) { return {kFieldLeft, row.Top, kFieldWidth, kRowHeight}; }
// The speed label, given its distance from the panel's left edge, reaches nearly to the panel's right.
constexpr TRect SpeedLabelPlace(int left) { return {left, kSpeedLabelTop, kPanel.Width - left - 8, kRowHeight}; }

// The panel's buttons in the order of THousePageRow::Buttons, which names them on each page; each with
// what it does, as its tooltip says. "Set" is the panel's default button: Enter in a field clicks it.
struct TPanelButton {
  std::string_view Caption;
  std::size_t AccessKey;
  int Left;
  std::string_view Hint;
};

inline constexpr std::array<TPanelButton, 3> kPanelButtons{{
    {"Set", 0, 320, "Keep these values for the unit"},
    {"Reset", 0, 240, "Show the unit's kept values again"},
    {"Default", 0, 160, "Go back to the values last read from a file"},
}};

// No two of a page's access keys are the same letter.
static_assert([] {
  std::array<char, kFieldCount + kPanelButtons.size()> letters{};
  std::size_t n = 0;
  for (const TPanelRow& row : kPanelRows) letters[n++] = static_cast<char>(row.Caption[row.AccessKey] | 0x20);
  for (const TPanelButton& button : kPanelButtons) {
    letters[n++] = static_cast<char>(button.Caption[button.AccessKey] | 0x20);
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (letters[i] == letters[j]) return false;
    }
  }
  return true;
}(), "a page's access keys are unique");
inline constexpr std::size_t kSetButton = 0;
// The order a window creates the buttons in, so that the tab order runs along them from left to right.
inline constexpr std::array<std::size_t, kPanelButtons.size()> kButtonsLeftToRight{2, 1, 0};
static_assert(kPanelButtons[2].Left < kPanelButtons[1].Left && kPanelButtons[1].Left < kPanelButtons[0].Left);

inline constexpr int kButtonTop = 360;
inline constexpr int kButtonWidth = 75;
inline constexpr int kButtonHeight = 25;

constexpr TRect ButtonPlace(const TPanelButton& button) {
  return {button.Left, kButtonTop, kButtonWidth, kButtonHeight};
}

// The speed slider's range: a unit's speed is shown held to it.
inline constexpr int kLowestSpeed = 1;
inline constexpr int kHighestSpeed = 28;

// The About box.
inline constexpr std::string_view kAboutCaption = "About";
inline constexpr TRect kAboutWindow{168, 157, 392, 250};  // client area; the box has no frame
inline constexpr TRect kAboutBackground{-8, 0, 401, 249};
inline constexpr TRect kAboutBanner{0, 0, pictures::kAboutBannerWidth, pictures::kAboutBannerHeight};
inline constexpr int kAboutLabelLeft = 32;
inline constexpr std::array<int, 3> kAboutLabelTops{144, 168, 192};
inline constexpr TRect kAboutClose{0, 224, 393, 25};

}  // namespace klvr::design
