// The main menu's access keys: one for each menu and item, marked in its caption, none twice in a menu.
#include "editor/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace klvr {
namespace {

char KeyOf(std::string_view caption) {
  const std::string marked = AccessKeyCaption(caption);
  const std::size_t at = marked.find('&');
  if (at == std::string::npos || at + 1 >= marked.size()) return '\0';
  return static_cast<char>(std::tolower(static_cast<unsigned char>(marked[at + 1])));
}

TEST(MainMenu, EveryMenuAndItemHasAnAccessKeyOfItsOwnAndKeepsItsCaption) {
  std::map<std::string_view, std::set<char>> keysOfMenu;  // "" is the menu bar
  std::set<std::string_view> menus;
  for (const TMenuItemRow& row : kMainMenu) {
    if (menus.insert(row.Menu).second) {
      SCOPED_TRACE(row.Menu);
      EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(KeyOf(row.Menu))));
      EXPECT_TRUE(keysOfMenu[""].insert(KeyOf(row.Menu)).second) << "a second menu on its key";
    }
    if (row.Command == TMenuCommand::None) {
      EXPECT_EQ(AccessKeyCaption(row.Caption), "-");
      continue;
    }
    SCOPED_TRACE(row.Caption);
    std::string marked = AccessKeyCaption(row.Caption);
    EXPECT_EQ(std::count(marked.begin(), marked.end(), '&'), 1);
    marked.erase(marked.find('&'), 1);
    EXPECT_EQ(marked, row.Caption);
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(KeyOf(row.Caption))));
    EXPECT_TRUE(keysOfMenu[row.Menu].insert(KeyOf(row.Caption)).second) << "a second item on its key";
  }
  EXPECT_EQ(AccessKeyCaption("Exit"), "E&xit");
  EXPECT_EQ(AccessKeyCaption("Save to kelvar"), "Save &to kelvar");
}

// The Edit menu stands between File and View; only its two items and Save file have the platform's
// standard keys.
TEST(MainMenu, EditMenuHasUndoAndRedoWithTheStandardKeys) {
  EXPECT_EQ(kMenus[1].Caption, "Edit");
  std::vector<std::string_view> menus;
  for (const TMenuItemRow& row : kMainMenu) {
    if (menus.empty() || menus.back() != row.Menu) menus.push_back(row.Menu);
    const TStandardKey key = StandardKey(row.Command);
    if (row.Name == "Undo1") {
      EXPECT_EQ(key, TStandardKey::Undo);
    } else if (row.Name == "Redo1") {
      EXPECT_EQ(key, TStandardKey::Redo);
    } else if (row.Name == "Savefile1") {
      EXPECT_EQ(key, TStandardKey::Save);
    } else {
      EXPECT_EQ(key, TStandardKey::None) << row.Name;
    }
  }
  EXPECT_EQ(menus, (std::vector<std::string_view>{"File", "Edit", "View", "Help"}));
  EXPECT_EQ(AccessKeyCaption("Undo"), "&Undo");
  EXPECT_EQ(AccessKeyCaption("Redo"), "&Redo");
}

// A step's name goes into the caption as it stands: its own "&" shows, and marks no key.
TEST(MainMenu, CaptionMadeWhileRunningMarksItsKeyAndKeepsItsAmpersands) {
  EXPECT_EQ(AccessKeyCaption(u"Undo apply of a&b.patch", 0), u"&Undo apply of a&&b.patch");
  EXPECT_EQ(AccessKeyCaption(u"Redo", 0), u"&Redo");
  EXPECT_EQ(AccessKeyCaption(u"", 0), u"");
  EXPECT_EQ(AccessKeyCaption(u"Undo", kNoAccessKey), u"Undo");
}

}  // namespace
}  // namespace klvr
