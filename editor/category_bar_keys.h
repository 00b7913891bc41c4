// The category bar's keyboard, the same in both windows. On a header, the arrow keys move to the
// header before or after it, Enter and Space open its category, and Home and End choose the first and
// the last item of the open category. On the open category's items, the arrow keys, Home and End move
// the highlight, which shows its item as a click would, and Enter and Space show the item with the
// focus again. Tab runs as each toolkit runs it: header, the open category's items, next header.
#pragma once

#include <optional>
#include <vector>

namespace klvr {

enum class TBarKey { Up, Down, Left, Right, Home, End, Enter, Space };

// Where the keyboard stands in the bar: on a header, or on an item of the open category.
struct TBarFocus {
  enum TKind { Header, Item } Kind = Header;
  int Index = 0;  // the category of a header, the item in the open category
  bool operator==(const TBarFocus&) const = default;
};

struct TBarState {
  std::vector<int> ItemCounts;  // each category's, in the bar's order
  int Open = 0;
  TBarFocus Focus;
  std::optional<int> Chosen;  // the highlighted item, where it is one of the open category
};

// What a key makes of the bar.
struct TBarKeyAnswer {
  int Open = 0;
  TBarFocus Focus;
  std::optional<int> Choose;  // the item of the open category to show, as a click on it would
  bool operator==(const TBarKeyAnswer&) const = default;
};

TBarKeyAnswer PressBarKey(const TBarState& state, TBarKey key);

}  // namespace klvr
