// "klvr-rules game-dir" as a user runs it: in a working folder, with the game's prefix in WINEPREFIX.
#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"
#include "tests/support/child_process.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

class GameDirCommand : public GameFixture {
 protected:
  // Output goes to a folder of its own, so the working folder only shows what the tool made.
  TRun Run() const { return RunProgram(KLVR_RULES_TOOL, {"game-dir"}, output.Path()); }

  TTempDir output;
};

TEST_F(GameDirCommand, PrintsTheDataFolderInThePrefixAndCreatesNothing) {
  const fs::path data = InstallGame();
  const TRun run = Run();
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, data.string() + "\n");
  EXPECT_EQ(run.Err, "");
  EXPECT_TRUE(fs::is_empty(DriveC()));
  EXPECT_TRUE(fs::is_empty(Work()));
}

TEST_F(GameDirCommand, WithoutRegistryEntryPrintsTheDataFolderOfTheWorkingFolder) {
  fs::create_directory(Work() / "data");
  const TRun run = Run();
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, (fs::current_path() / "data" / "Model").string() + "\n");
}

TEST_F(GameDirCommand, ARegistryValueOfAnotherTypeIsTheMessageAndStatusOne) {
  WriteSystemReg(SystemReg("[Software\\\\Wow6432Node\\\\Brannock\\\\Kelvar] 1\n\"InstallPath\"=dword:00000001\n"));
  const TRun run = Run();
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "Invalid data type for 'InstallPath'\n");
}

TEST_F(GameDirCommand, AnInstallPathThatClimbsStaysOnItsDriveInThePrefix) {
  WriteSystemReg(SystemReg(GameKey("C:\\\\..\\\\..\\\\etc\\\\KelvarG.exe")));
  const TRun run = Run();
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, (Prefix() / "dosdevices" / "c:" / "etc" / "Data" / "Model").string() + "\n");
}

TEST_F(GameDirCommand, ANetworkInstallPathWithoutTheSharesOfThePrefixIsAnError) {
  WriteSystemReg(SystemReg(GameKey("\\\\\\\\server\\\\share\\\\KelvarG.exe")));
  const TRun run = Run();
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "The network path \\\\server\\share\\Data\\Model\\ cannot be reached: the Wine prefix maps no "
                   "network shares (it has no dosdevices\\unc)\n");
}

}  // namespace
}  // namespace klvr::test
