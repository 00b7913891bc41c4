// "klvr-rules game-dir" as a user runs it: in a working folder, with the game's prefix in WINEPREFIX.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "tests/game/game_fixture.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

class GameDirCommand : public GameFixture {
 protected:
  // The exit status. Output goes to a folder of its own, so the working folder only shows what the tool made.
  int Run() const {
    const std::string command = std::string("'") + KLVR_RULES_TOOL + "' game-dir >'" + (output / "out").string() +
                                "' 2>'" + (output / "err").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() const { return ReadBytes(output / "out"); }
  std::string Err() const { return ReadBytes(output / "err"); }

  TTempDir output;
};

TEST_F(GameDirCommand, PrintsTheDataFolderInThePrefixAndCreatesNothing) {
  const fs::path data = InstallGame();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Out(), data.string() + "\n");
  EXPECT_EQ(Err(), "");
  EXPECT_TRUE(fs::is_empty(DriveC()));
  EXPECT_TRUE(fs::is_empty(Work()));
}

TEST_F(GameDirCommand, WithoutRegistryEntryPrintsTheDataFolderOfTheWorkingFolder) {
  fs::create_directory(Work() / "data");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Out(), (fs::current_path() / "data" / "Model").string() + "\n");
}

TEST_F(GameDirCommand, ARegistryValueOfAnotherTypeIsTheMessageAndStatusOne) {
  WriteSystemReg(SystemReg("[Software\\\\Wow6432Node\\\\Brannock\\\\Kelvar] 1\n\"InstallPath\"=dword:00000001\n"));
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Out(), "");
  EXPECT_EQ(Err(), "Invalid data type for 'InstallPath'\n");
}

TEST_F(GameDirCommand, AnInstallPathThatClimbsStaysOnItsDriveInThePrefix) {
  WriteSystemReg(SystemReg(GameKey("C:\\\\..\\\\..\\\\etc\\\\KelvarG.exe")));
  EXPECT_EQ(Run(), 0) << Err();
  EXPECT_EQ(Out(), (Prefix() / "dosdevices" / "c:" / "etc" / "Data" / "Model").string() + "\n");
}

TEST_F(GameDirCommand, ANetworkInstallPathWithoutTheSharesOfThePrefixIsAnError) {
  WriteSystemReg(SystemReg(GameKey("\\\\\\\\server\\\\share\\\\KelvarG.exe")));
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Out(), "");
  EXPECT_EQ(Err(), "The network path \\\\server\\share\\Data\\Model\\ cannot be reached: the Wine prefix maps no "
                   "network shares (it has no dosdevices\\unc)\n");
}

}  // namespace
}  // namespace klvr::test
