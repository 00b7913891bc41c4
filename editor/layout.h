// Where everything stands in the two windows, in pixels at 96 dots per inch. Each window places its own
// controls from these figures; the house page table holds what differs between pages.
#pragma once

#include <array>
#include <string_view>

#include "editor/picture_sizes.h"

namespace klvr::design {

struct TRect {
  int Left;
  int Top;
  int Width;
  int Height;
};

// The main window.
inline constexpr std::string_view kMainCaption = "KLVR-IE";
inline constexpr TRect kMainWindow{194, 107, 556, 580};  // outer size, with a classic frame and the menu
// Its client area below the menu: the outer size less a classic frame of 4 on each side, a title bar
// and a menu bar of 19 each. A window sizes its client area and leaves the frame to the system.
inline constexpr int kMainClientWidth = 548;
inline constexpr int kMainClientHeight = 534;
inline constexpr TRect kPageControl{0, 0, 545, 529};

// A house page, relative to the page.
inline constexpr TRect kBar{0, 0, 129, 501};
inline constexpr TRect kPictureBackground{136, 0, 400, 100};
inline constexpr int kPicturesLeft = 136;
inline constexpr int kEmblemTop = 24;
inline constexpr int kEmblemSize = pictures::kEmblemSize;
inline constexpr TRect kPanel{136, 104, 401, 393};

// The unit panel, relative to the panel.
inline constexpr int kLabelLeft = 16;
inline constexpr int kFieldLeft = 112;
inline constexpr int kFieldWidth = 121;
inline constexpr int kRowHeight = 21;
inline constexpr int kCostTop = 24;
inline constexpr int kBuildTimeTop = 48;
inline constexpr int kSpeedTop = 72;
inline constexpr int kHealthTop = 104;
inline constexpr TRect kSlider{104, 72, 137, 45};
inline constexpr int kSpeedLabelTop = 80;
inline constexpr int kButtonTop = 360;
inline constexpr int kButtonWidth = 75;
inline constexpr int kButtonHeight = 25;
inline constexpr int kDefaultLeft = 160;
inline constexpr int kResetLeft = 240;
inline constexpr int kSetLeft = 320;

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
