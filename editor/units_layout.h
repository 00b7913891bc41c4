// The window of all units: its controls' names, captions and places, in pixels at 96 dots per inch, for
// both windows to build from. The table fills the space below the source line and grows with the window.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "editor/layout.h"

namespace klvr::design {

inline constexpr std::string_view kUnitsWindowName = "UnitsWindow";
inline constexpr std::string_view kUnitsTableName = "UnitsTable";
inline constexpr std::string_view kUnitsFilterName = "UnitsFilter";
inline constexpr std::string_view kOnlyDifferencesName = "OnlyDifferences";
inline constexpr std::string_view kSourceLineName = "CompareSource";
inline constexpr std::string_view kFilterMessageName = "FilterMessage";
inline constexpr std::string_view kUnitsFootName = "UnitsFoot";

// Client size at first opening: every column shows, the compared ones too; the window opens beside the
// main window.
inline constexpr int kUnitsClientWidth = 840;
inline constexpr int kUnitsClientHeight = 560;
inline constexpr int kUnitsMargin = 8;

// The tool row along the top, left to right. Access keys are letter positions, as in the menu.
struct TUnitsControlRow {
  std::string_view Name;
  std::string_view Caption;
  std::size_t AccessKey;
  TRect Place;  // Left and Top from the client area's corner
};

inline constexpr TUnitsControlRow kFilterLabel{"FilterLabel", "Filter:", 0, {8, 12, 36, 15}};  // F, and Ctrl+F
inline constexpr TUnitsControlRow kFilterField{kUnitsFilterName, "", std::string_view::npos, {48, 8, 160, 23}};
inline constexpr TUnitsControlRow kOnlyDifferences{kOnlyDifferencesName, "Only differences", 0, {220, 10, 120, 19}};  // O
inline constexpr std::array<TUnitsControlRow, 4> kUnitsButtons{{
    {"CompareWith", "Compare with", 0, {352, 7, 104, 25}},     // C; a drop-down of the sources
    {"StopComparing", "Stop comparing", 0, {460, 7, 104, 25}},  // S
    {"TakeCompared", "Take compared", 0, {568, 7, 104, 25}},    // T
    {"ChangeBy", "Change by...", 7, {676, 7, 104, 25}},         // b
}};
// The buttons as the windows find them in kUnitsButtons.
enum class TUnitsButton { CompareWith, StopComparing, TakeCompared, ChangeBy };

constexpr std::size_t UnitsButtonIndex(TUnitsButton button) { return static_cast<std::size_t>(button); }
constexpr const TUnitsControlRow& UnitsButton(TUnitsButton button) { return kUnitsButtons[UnitsButtonIndex(button)]; }

static_assert(UnitsButton(TUnitsButton::CompareWith).Name == "CompareWith" &&
                  UnitsButton(TUnitsButton::StopComparing).Name == "StopComparing" &&
                  UnitsButton(TUnitsButton::TakeCompared).Name == "TakeCompared" &&
                  UnitsButton(TUnitsButton::ChangeBy).Name == "ChangeBy" &&
                  kUnitsButtons.size() == UnitsButtonIndex(TUnitsButton::ChangeBy) + 1,
              "TUnitsButton names the buttons in their order");

// The line naming the compared source, between the tool row and the table. While the filter's text
// cannot be read, the line says why in its place, under the filter.
inline constexpr TRect kSourceLine{8, 38, 824, 15};
inline constexpr int kUnitsTableTop = 58;

// The foot's line of the selection's figures, along the window's bottom margin, below the table.
inline constexpr int kUnitsFootHeight = 15;
inline constexpr int kUnitsFootGap = 4;  // between the table and the foot

// The box of "Change by...".
inline constexpr std::string_view kChangeByCaption = "Change by";
inline constexpr std::string_view kChangeByBoxName = "ChangeByBox";
inline constexpr std::array<std::string_view, 3> kBulkKindCaptions{"By N %", "By +N / -N", "Set to N"};
inline constexpr std::array<std::string_view, 3> kBulkKindNames{"ByPercent", "ByAmount", "SetTo"};
inline constexpr std::string_view kBulkAmountName = "BulkAmount";
inline constexpr std::string_view kBulkPreviewName = "BulkPreview";
inline constexpr std::string_view kBulkAmountLabel = "N:";
inline constexpr std::string_view kBulkPreviewLabel = "Preview:";

}  // namespace klvr::design
