// The keys of the table of all units on Windows, in-process with the modifiers given: what each key does,
// and how Left and Right move the current column, Shift widening the selected columns.
#include "ui/win32/units_list.h"

#include <gtest/gtest.h>

namespace klvr::win32 {
namespace {

constexpr TKeyState kNone{};
constexpr TKeyState kShift{true, false};
constexpr TKeyState kControl{false, true};

TEST(UnitsListKeys, EachKeyDoesItsCommandWithTheModifiersItTakes) {
  struct TCase {
    WPARAM Key;
    TKeyState Keys;
    TListCommand Command;
  };
  for (const TCase& key : {
           TCase{VK_LEFT, kNone, TListCommand::MoveLeft}, TCase{VK_RIGHT, kShift, TListCommand::MoveRight},
           TCase{VK_LEFT, kControl, TListCommand::None},  // the ListView scrolls
           TCase{VK_F2, kNone, TListCommand::Edit}, TCase{VK_RETURN, kNone, TListCommand::Edit},
           TCase{'A', kControl, TListCommand::SelectAll}, TCase{'A', kNone, TListCommand::None},  // typing opens an edit
           TCase{'C', kControl, TListCommand::Copy}, TCase{VK_INSERT, kControl, TListCommand::Copy},
           TCase{'V', kControl, TListCommand::Paste}, TCase{'V', kShift, TListCommand::None},
           TCase{VK_DOWN, kShift, TListCommand::None},  // the ListView's own
       }) {
    EXPECT_EQ(ListCommand(key.Key, key.Keys), key.Command) << key.Key;
  }
}

TEST(UnitsListKeys, LeftAndRightMoveTheCurrentColumnAndShiftWidensTheSelectedColumns) {
  TColumnSpan span{3, 3};
  span = MovedSpan(span, 4, kShift.Shift, 7);
  EXPECT_EQ(span.Current, 4);
  EXPECT_EQ(span.Anchor, 3);
  span = MovedSpan(span, 5, kShift.Shift, 7);
  EXPECT_EQ(span.Anchor, 3);
  span = MovedSpan(span, 4, kNone.Shift, 7);  // without Shift the selection is the current column alone
  EXPECT_EQ(span.Current, 4);
  EXPECT_EQ(span.Anchor, 4);
  span = MovedSpan(span, 7, kNone.Shift, 7);  // the last column stays current at the right edge
  EXPECT_EQ(span.Current, 6);
  span = MovedSpan({0, 2}, -1, kShift.Shift, 7);
  EXPECT_EQ(span.Current, 0);
  EXPECT_EQ(span.Anchor, 2);
  span = MovedSpan({0, 0}, 1, kNone.Shift, 0);  // no columns yet
  EXPECT_EQ(span.Current, 0);
}

}  // namespace
}  // namespace klvr::win32
