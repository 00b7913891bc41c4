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
  // In a few MB, however large the registry file.
  TRun RunInLittleMemory() const { return RunProgramInMemory(KLVR_RULES_TOOL, {"game-dir"}, output.Path(), 48); }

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

// The registry file is read as a stream: 2 GB of it (sparse, costing no disk), the game's key before
// them or after them, cost a few MB and the time of reading it.
TEST_F(GameDirCommand, ARegistryFileOf2GBTakesLittleMemory) {
  const fs::path systemReg = Prefix() / "system.reg";
  const std::uintmax_t size = std::uintmax_t{2} << 30;
  const std::string key = GameKey("C:\\\\Games\\\\Kelvar\\\\Kelvar2.exe");
  const fs::path data = Prefix() / "dosdevices" / "c:" / "Games" / "Kelvar" / "Data" / "Model";
  for (const auto& [head, tail] : {std::pair{SystemReg(key), std::string("\n")}, std::pair{SystemReg(""), "\n" + key}}) {
    WriteSparseFile(systemReg, head, size, tail);
    const TRun run = RunInLittleMemory();
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, data.string() + "\n");
  }
}

// An InstallPath of millions of escapes is read in bounded memory and time: where a NUL soon ends its
// text, as the text that it is; where it would make a longer path than Windows has, as an error.
TEST_F(GameDirCommand, AnInstallPathOfMillionsOfEscapesTakesLittleMemory) {
  std::string nuls, letters;
  for (int i = 0; i < 5'000'000; ++i) nuls += "\\x";
  for (int i = 0; i < 1'000'000; ++i) letters += "\\x41";
  fs::create_directory(Work() / "data");
  WriteSystemReg(SystemReg(GameKey(nuls)));
  const TRun empty = RunInLittleMemory();
  EXPECT_EQ(empty.Status, 0) << empty.Err;
  EXPECT_EQ(empty.Out, (fs::current_path() / "data" / "Model").string() + "\n");

  WriteSystemReg(SystemReg(GameKey("C:\\\\" + letters)));
  const TRun tooLong = RunInLittleMemory();
  EXPECT_EQ(tooLong.Status, 1);
  EXPECT_EQ(tooLong.Out, "");
  EXPECT_EQ(tooLong.Err, "'InstallPath' is longer than 32767 characters, which no Windows path is\n");
}

}  // namespace
}  // namespace klvr::test
