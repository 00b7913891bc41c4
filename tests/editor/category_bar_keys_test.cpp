/*
 * Checks keyboard movement in a bar of categories as a plain function: PressBarKey takes the bar's
 * state and a key, and answers with the open category, the new focus and the item to show, if any.
 * No window is involved, so each case is one row of state, key and expected answer. Arrows on
 * headers move only the focus, while moves among items also choose the item they reach unless it
 * is shown already.
 */
#include "editor/category_bar_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace klvr {
namespace {

// The number counts categories for a header but items within the open category for an item, so
// Item(1) means different items when Open differs.
constexpr TBarFocus Header(int category) { return {TBarFocus::Header, category}; }
constexpr TBarFocus Item(int item) { return {TBarFocus::Item, item}; }

// A bar of three categories: four items, two, none.
TBarState Bar(int open, TBarFocus focus, std::optional<int> chosen = {}) { return {{4, 2, 0}, open, focus, chosen}; }

TEST(CategoryBarKeys, EachKeyOnAHeaderOrAnItem) {
  // An empty third value in Answer means that nothing is to be shown anew, which differs from 0,
  // the first item. Up on item 0 gives {} when item 0 is shown and 0 when none is. Enter and Space
  // on an item always choose it. Home and End on a header go by the open category, not the focused
  // one: with category 1 open and header 0 focused, End lands on item 1, the last of two.
  const struct {
    std::string Name;
    TBarState State;
    TBarKey Key;
    TBarKeyAnswer Answer;
  } cases[] = {
      {"Up to the header above", Bar(0, Header(1)), TBarKey::Up, {0, Header(0), {}}},
      {"Left as Up", Bar(0, Header(1)), TBarKey::Left, {0, Header(0), {}}},
      {"Up on the first header", Bar(0, Header(0)), TBarKey::Up, {0, Header(0), {}}},
      {"Down to the header below", Bar(0, Header(1)), TBarKey::Down, {0, Header(2), {}}},
      {"Right as Down", Bar(0, Header(0)), TBarKey::Right, {0, Header(1), {}}},
      {"Down on the last header", Bar(0, Header(2)), TBarKey::Down, {0, Header(2), {}}},
      {"Home on a header: the open category's first item", Bar(0, Header(2)), TBarKey::Home, {0, Item(0), 0}},
      {"End on a header: the open category's last item", Bar(1, Header(0)), TBarKey::End, {1, Item(1), 1}},
      {"End on a header, the last item shown already", Bar(0, Header(0), 3), TBarKey::End, {0, Item(3), {}}},
      {"Home on a header, the open category empty", Bar(2, Header(1)), TBarKey::Home, {2, Header(1), {}}},
      {"End on a header, the open category empty", Bar(2, Header(2)), TBarKey::End, {2, Header(2), {}}},
      {"Enter opens the header's category", Bar(0, Header(1)), TBarKey::Enter, {1, Header(1), {}}},
      {"Space opens the header's category", Bar(1, Header(2)), TBarKey::Space, {2, Header(2), {}}},
      {"Enter on the open category's header", Bar(1, Header(1), 0), TBarKey::Enter, {1, Header(1), {}}},
      {"Down to the next item", Bar(0, Item(1), 1), TBarKey::Down, {0, Item(2), 2}},
      {"Right as Down", Bar(0, Item(1), 1), TBarKey::Right, {0, Item(2), 2}},
      {"Up to the item above", Bar(0, Item(2), 2), TBarKey::Up, {0, Item(1), 1}},
      {"Left as Up", Bar(0, Item(2), 2), TBarKey::Left, {0, Item(1), 1}},
      {"Up on the first item, shown already", Bar(0, Item(0), 0), TBarKey::Up, {0, Item(0), {}}},
      {"Up on the first item, none shown", Bar(0, Item(0)), TBarKey::Up, {0, Item(0), 0}},
      {"Down on the last item", Bar(1, Item(1), 1), TBarKey::Down, {1, Item(1), {}}},
      {"Home on an item", Bar(0, Item(2), 2), TBarKey::Home, {0, Item(0), 0}},
      {"End on an item", Bar(0, Item(1), 1), TBarKey::End, {0, Item(3), 3}},
      {"End on the last item, shown already", Bar(0, Item(3), 3), TBarKey::End, {0, Item(3), {}}},
      {"Enter shows the item again", Bar(0, Item(1), 1), TBarKey::Enter, {0, Item(1), 1}},
      {"Space shows the item, none shown", Bar(0, Item(2)), TBarKey::Space, {0, Item(2), 2}},
      {"Space on an item, another shown", Bar(0, Item(2), 0), TBarKey::Space, {0, Item(2), 2}},
  };
  for (const auto& c : cases) {
    const TBarKeyAnswer answer = PressBarKey(c.State, c.Key);
    // The three parts are compared one by one, so a failure tells which of them is wrong.
    EXPECT_EQ(answer.Open, c.Answer.Open) << c.Name;
    EXPECT_EQ(answer.Focus, c.Answer.Focus) << c.Name;
    EXPECT_EQ(answer.Choose, c.Answer.Choose) << c.Name;
  }
}

// Header(0) names a category that does not exist here. Limiting the focus to the last header would
// give -1, and Home or End would look up an open category that is not there, so the state has to
// come back unchanged.
TEST(CategoryBarKeys, ABarWithoutCategoriesStaysAsItIs) {
  for (const TBarKey key : {TBarKey::Up, TBarKey::Down, TBarKey::Home, TBarKey::End, TBarKey::Enter}) {
    EXPECT_EQ(PressBarKey({{}, 0, Header(0), {}}, key), (TBarKeyAnswer{0, Header(0), {}}));
  }
}

}  // namespace
}  // namespace klvr
