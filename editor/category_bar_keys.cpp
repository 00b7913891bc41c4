/*
 * Works out what a key does to the category bar without touching any window: PressBarKey takes a
 * state and returns the open category, the focus and, where one is to be shown, an item. It hands
 * the key to the header or the item rules by where the focus stands.
 */
#include "editor/category_bar_keys.h"

#include <algorithm>

namespace klvr {
namespace {

// The keyboard moves the highlight to an item of the open category; an item highlighted already is
// not shown anew, so that typing on its page stays.
TBarKeyAnswer MoveToItem(const TBarState& state, int item) {
  TBarKeyAnswer answer{state.Open, {TBarFocus::Item, item}, {}};
  if (state.Chosen != item) answer.Choose = item;
  return answer;
}

TBarKeyAnswer OnHeader(const TBarState& state, TBarKey key) {
  const int header = state.Focus.Index;
  const int lastHeader = static_cast<int>(state.ItemCounts.size()) - 1;
  // Counts the open category's items, not those of the focused header: with header 2 focused and
  // category 0 open, End goes to the last item of category 0.
  const int items = state.ItemCounts[static_cast<std::size_t>(state.Open)];
  switch (key) {
    case TBarKey::Up: case TBarKey::Left: return {state.Open, {TBarFocus::Header, std::max(0, header - 1)}, {}};
    case TBarKey::Down: case TBarKey::Right:
      return {state.Open, {TBarFocus::Header, std::min(lastHeader, header + 1)}, {}};
    case TBarKey::Home: if (items > 0) return MoveToItem(state, 0); break;
    case TBarKey::End: if (items > 0) return MoveToItem(state, items - 1); break;
    // Opens the focused header's category but chooses no item, and the focus stays on the header.
    case TBarKey::Enter: case TBarKey::Space: return {header, state.Focus, {}};
  }
  return {state.Open, state.Focus, {}};
}

TBarKeyAnswer OnItem(const TBarState& state, TBarKey key) {
  const int item = state.Focus.Index;
  const int last = state.ItemCounts[static_cast<std::size_t>(state.Open)] - 1;
  // An empty category gives last = -1, and std::clamp must not be called with an upper bound below
  // the lower one.
  if (last < 0) return {state.Open, state.Focus, {}};
  switch (key) {
    case TBarKey::Up: case TBarKey::Left: return MoveToItem(state, std::clamp(item - 1, 0, last));
    case TBarKey::Down: case TBarKey::Right: return MoveToItem(state, std::clamp(item + 1, 0, last));
    case TBarKey::Home: return MoveToItem(state, 0);
    case TBarKey::End: return MoveToItem(state, last);
    // Chooses the item even if it is highlighted already, unlike MoveToItem, so its page is shown
    // again.
    case TBarKey::Enter: case TBarKey::Space: return {state.Open, state.Focus, item};
  }
  return {state.Open, state.Focus, {}};
}

}  // namespace

TBarKeyAnswer PressBarKey(const TBarState& state, TBarKey key) {
  // Both handlers index ItemCounts by Open, which needs at least one category and an Open within
  // range.
  if (state.ItemCounts.empty()) return {state.Open, state.Focus, {}};
  return state.Focus.Kind == TBarFocus::Header ? OnHeader(state, key) : OnItem(state, key);
}

}  // namespace klvr
