/*
 * Walks the main menu table and runs each row's command through a handler class that records the
 * calls, then compares the record with the row's name. A second test asks a live editor which
 * commands are enabled before, during and after a comparison. It drives the units table directly,
 * so the answers have to follow the table's state and not a menu click.
 */
#include "editor/menu_handlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/fake_panel.h"

namespace klvr {
namespace {

// Each handler notes the name of the item it belongs to.
class TRecordingHandlers : public TMenuEventHandlers {
 public:
  using TMenuEventHandlers::RunMenuCommand;
  // Keeps order and repeats, so a command that reached two handlers, or one handler twice, would
  // not match the expected list.
  std::vector<std::string> Ran;

 protected:
  // The text must equal the Name in the item's row exactly, case included, since the test compares
  // the two.
  void Readfromkelvar1Click() override { Ran.push_back("Readfromkelvar1"); }
  void Savefile1Click() override { Ran.push_back("Savefile1"); }
  void Savetokelvar1Click() override { Ran.push_back("Savetokelvar1"); }
  void Exportchanges1Click() override { Ran.push_back("Exportchanges1"); }
  void Applypatch1Click() override { Ran.push_back("Applypatch1"); }
  void Exporttableascsv1Click() override { Ran.push_back("Exporttableascsv1"); }
  void Importvaluesfromcsv1Click() override { Ran.push_back("Importvaluesfromcsv1"); }
  void Exit1Click() override { Ran.push_back("Exit1"); }
  void Undo1Click() override { Ran.push_back("Undo1"); }
  void Redo1Click() override { Ran.push_back("Redo1"); }
  void Allunits1Click() override { Ran.push_back("Allunits1"); }
  void Comparewithvalueslastread1Click() override { Ran.push_back("Comparewithvalueslastread1"); }
  void Comparewiththegamesfile1Click() override { Ran.push_back("Comparewiththegamesfile1"); }
  void Comparewithafile1Click() override { Ran.push_back("Comparewithafile1"); }
  void Stopcomparing1Click() override { Ran.push_back("Stopcomparing1"); }
  void Homepage1Click() override { Ran.push_back("Homepage1"); }
  void About1Click() override { Ran.push_back("About1"); }
};

TEST(MenuHandlers, EveryItemRunsTheHandlerNamedAfterItAndASeparatorNone) {
  for (const TMenuItemRow& row : kMainMenu) {
    // A new recorder for each row starts with Ran empty, so no earlier call can leak into this
    // comparison.
    TRecordingHandlers handlers;
    handlers.RunMenuCommand(row.Command);
    // The row named Undo1 expects {"Undo1"}; a separator, whose command is None, expects an empty
    // list.
    const std::vector<std::string> expected =
        row.Command == TMenuCommand::None ? std::vector<std::string>{} : std::vector<std::string>{std::string(row.Name)};
    EXPECT_EQ(handlers.Ran, expected) << row.Name;
  }
}

TEST(MenuHandlers, StopComparingIsOfferedOnlyWhileTheTableCompares) {
  test::TEditorWithPanels editor;
  TMainEditor& core = editor.Editor;
  // Holds the editor by reference, so each call sees its state at that moment.
  const auto enabled = [&](TMenuCommand command) { return MenuItemEnabled(core, command); };
  EXPECT_FALSE(enabled(TMenuCommand::StopComparing));
  EXPECT_FALSE(enabled(TMenuCommand::Undo));
  EXPECT_FALSE(enabled(TMenuCommand::Redo));
  EXPECT_TRUE(enabled(TMenuCommand::CompareWithLastRead));
  EXPECT_FALSE(enabled(TMenuCommand::None));
  core.UnitsTable().CompareWith(TCompareSource::LastRead);
  EXPECT_TRUE(enabled(TMenuCommand::StopComparing));
  core.UnitsTable().StopComparing();
  EXPECT_FALSE(enabled(TMenuCommand::StopComparing));
}

}  // namespace
}  // namespace klvr
