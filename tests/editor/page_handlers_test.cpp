/*
 * Drives page event handlers with no real window, through the table of member function pointers
 * that PageHandlers returns. The single test writes a rules file with one section for each house
 * page, lets the core read it, and attaches a fake window for the status line. It then goes
 * through the pages in turn, calling each page's handlers as the controls would and checking the
 * panel, the records and the status line after each call.
 */
#include "editor/page_handlers.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/field_text.h"
#include "rules/catalog.h"
#include "tests/editor/fake_panel.h"

namespace klvr {
namespace {

using test::TEditorWithPanels;
using test::TWorkingFolder;
using test::WriteBytes;

// The window's side: its handlers over the core's pages.
class TPageWindow : public TPageEventHandlers {
 public:
  explicit TPageWindow(const std::array<TPageEditor*, 5>& pages) { pageEditors_ = pages; }
  void Run(THandler handler) { (this->*handler)(); }
  void Run(TCaptionHandler handler, std::string_view caption) { (this->*handler)(caption); }
  using TPageEventHandlers::PageHandlers;
};

// Every page's handlers reach that page's editor, and no other: the first unit of each page in the file,
// costing 1, is shown, set, reset and brought back to its default through them.
TEST(PageHandlers, EachPagesHandlersWorkOnThatPage) {
  TWorkingFolder folder;
  TUnitCatalog catalog;
  BuildCatalog(catalog);
  std::string rules;
  // Speed 2 lies within the slider's range, so the later move to 9 starts from an enabled slider.
  // Cost 1 is the value Default must bring back at the end.
  for (const char letter : kHouseLetters) rules += catalog[PageRange(letter)->First].Header + "\r\nCost = 1\r\nSpeed = 2\r\n";
  WriteBytes(folder / "Rules.txt", rules);
  TEditorWithPanels editor;
  editor.Editor.ReadStartupRules();
  TPageWindow window(editor.Pages);
  test::TFakeWindow mainWindow;
  editor.Editor.AttachWindow(mainWindow);

  for (int page = 0; page < 5; ++page) {
    SCOPED_TRACE(page);
    const int unit = PageRange(kHouseLetters[page])->First;
    const std::string caption = catalog[unit].Key.substr(1);
    const auto& handlers = TPageWindow::PageHandlers()[page];
    test::TFakePanel& panel = editor.Panels[page];
    // A reference into the live records, so the checks below see what Set and Default store
    // without fetching the unit again.
    const std::string& cost = editor.Editor.Records().CurrentUnits[unit].Cost;

    window.Run(handlers.ItemClick, caption);
    EXPECT_EQ(panel.Title, FieldText(caption));
    EXPECT_EQ(editor.Editor.SelectedUnit(page), unit);
    panel.Position = 9;
    window.Run(handlers.SpeedChange);
    EXPECT_EQ(panel.SpeedLabel, u"9");
    panel.Type(TField::Cost, u"5");
    window.Run(handlers.SetClick);
    EXPECT_EQ(cost, "5");
    panel.Type(TField::Cost, u"6");
    window.Run(handlers.FieldChange);
    EXPECT_TRUE(mainWindow.Status.ends_with(u", 1 with typing not Set")) << "the status line hears of the typing";
    window.Run(handlers.ResetClick);
    EXPECT_EQ(panel.Texts.at(TField::Cost).Text, u"5");
    EXPECT_FALSE(mainWindow.Status.ends_with(u"with typing not Set")) << "Reset drops the typing";
    window.Run(handlers.DefaultClick);
    EXPECT_EQ(cost, "1");
    // Only later pages can be checked: the earlier ones have shown their own unit by now.
    for (int other = page + 1; other < 5; ++other) EXPECT_EQ(editor.Panels[other].Title, u"Name") << other;
  }
}

}  // namespace
}  // namespace klvr
