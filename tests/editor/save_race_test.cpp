// A save of the window's core racing `klvr-rules set` of another unit, as real processes: whenever the
// other program's save lands (before the window's save, during its question, after it), a value it
// reported saved is never written over unasked. The user cancels every question about values nobody
// marked, so a value written over would be one nobody agreed to.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "editor/main_editor.h"
#include "tests/editor/fake_panel.h"
#include "tests/support/child_process.h"

namespace klvr {
namespace {

using test::ReadBytes;
using test::TEditorWithPanels;
using test::TFakeWindow;
using test::TWorkingFolder;
using test::WriteBytes;

constexpr char kRules[] =
    "[ATScout]\r\nCost = 40\r\nBuildTime = 120\r\nSpeed = 4\r\nHealth = 120\r\n"
    "[ATKindjal]\r\nCost = 90\r\nBuildTime = 240\r\nSpeed = 35\r\nHealth = 260\r\n";

bool Holds(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

class SaveRace : public ::testing::Test {
 protected:
  // The other program sets the kindjal's cost; true when it reported its save done.
  bool OtherProgramSets(int cost, const std::function<void()>& meanwhile = {}) {
    test::TChildProgram other(KLVR_RULES_TOOL, {"set", "Rules.txt", "AKindjal infantry", "Cost=" + std::to_string(cost)},
                              {folder / "out", folder / "err", {}});
    if (meanwhile) meanwhile();
    return other.WaitWithin(std::chrono::seconds(10)) == 0;
  }
  // A new run of the window over the file as kRules, with the scout's cost Set to 41.
  TMainEditor& Start() {
    WriteBytes(folder / "Rules.txt", kRules);
    editor.emplace();
    editor->Editor.ReadStartupRules();
    editor->Pages[0]->ShowUnit("Scout");
    editor->Panels[0].Type(TField::Cost, u"41");
    editor->Pages[0]->StoreUnit();
    window = {};
    window.SaveUnmarkedAnswer = false;
    return editor->Editor;
  }
  void ExpectKept(bool otherSaved, int cost, bool saved, const char* when) {
    const std::string file = ReadBytes(folder / "Rules.txt");
    if (otherSaved) {
      EXPECT_TRUE(Holds(file, "Cost = " + std::to_string(cost))) << when << ": the other save was written over";
    }
    if (saved) {
      EXPECT_TRUE(Holds(file, "Cost = 41")) << when << ": a save that said it saved did not";
    }
    EXPECT_EQ(saved, window.Questions.empty()) << when << ": every question is cancelled";
  }

  TWorkingFolder folder;
  std::optional<TEditorWithPanels> editor;
  TFakeWindow window;
};

// The other program starts at a moment drawn anew each round, racing the window's save.
TEST_F(SaveRace, AnotherProgramsSaveAtAnyMomentIsNeverWrittenOver) {
  std::mt19937 random(20261218);
  int otherSaves = 0;
  for (int round = 0; round < 24; ++round) {
    TMainEditor& core = Start();
    const int cost = 100 + round;
    bool saved = false;
    const bool otherSaved = OtherProgramSets(cost, [&] {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
      saved = core.SaveFile(window);
    });
    ExpectKept(otherSaved, cost, saved, "racing");
    otherSaves += otherSaved ? 1 : 0;
  }
  EXPECT_GT(otherSaves, 0) << "the other program saved in no round: nothing raced";
}

// The other program's save lands while the question is open, and again after the read: the window's
// save asks once more about what the file holds then, and the user's Cancel writes nothing.
TEST_F(SaveRace, AnotherProgramsSaveDuringTheQuestionIsAskedAboutAgain) {
  TMainEditor& core = Start();
  ASSERT_TRUE(OtherProgramSets(95));
  bool otherSaved = false;
  window.SaveUnmarkedAnswer = true;
  window.WhileAskingSaveUnmarked = [&] {
    if (window.Questions.size() == 1) {
      otherSaved = OtherProgramSets(96);
    } else {
      window.SaveUnmarkedAnswer = false;
    }
  };
  EXPECT_FALSE(core.SaveFile(window));
  ASSERT_TRUE(otherSaved);
  ASSERT_EQ(window.Questions.size(), 2u);
  EXPECT_NE(window.Questions[1].find(u"Atreides Kindjal infantry Cost 96 \u2192 90"), std::u16string::npos);
  EXPECT_TRUE(Holds(ReadBytes(folder / "Rules.txt"), "Cost = 96"));
}

}  // namespace
}  // namespace klvr
