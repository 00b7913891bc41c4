/*
 * Checks how GetGameDataDir turns the registry's InstallPath into the game's data folder: it keeps
 * the text up to and including the last separator and appends "Data\Model\". Each case writes a
 * system.reg into the fixture's prefix and compares the returned Windows path as text, so the
 * named folders need not exist. A missing value behaves like an empty directory part and gives the
 * relative folder.
 */
#include "game/game_data_dir.h"

#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

namespace klvr::test {
namespace {

struct TInstallPathCase {
  std::string Data;  // as system.reg holds it after "InstallPath"=
  std::string Dir;
};

void PrintTo(const TInstallPathCase& c, std::ostream* out) { *out << c.Data; }

class GameDataDir : public GameFixture, public ::testing::WithParamInterface<TInstallPathCase> {};

TEST_P(GameDataDir, DropsTheProgramFileNameAndAppendsTheDataFolder) {
  // Data carries its own quotes and type prefix, so a case can choose the registry type as well as
  // the text.
  WriteSystemReg(SystemReg("[Software\\\\Wow6432Node\\\\Brannock\\\\Kelvar] 1\n\"InstallPath\"=" + GetParam().Data + "\n"));
  EXPECT_EQ(GetGameDataDir(), GetParam().Dir);
}

// Raw strings hold the registry's doubled backslashes: "C:\\Games\\Kelvar\\Kelvar2.exe" is read
// with single ones, cut to "C:\Games\Kelvar\" and extended. The str(2) case shows that
// %ProgramFiles% is passed through unexpanded, and the one with forward slashes that the kept part
// is not rewritten.
INSTANTIATE_TEST_SUITE_P(
    InstallPaths, GameDataDir,
    ::testing::Values(TInstallPathCase{R"("C:\\Games\\Kelvar\\Kelvar2.exe")", "C:\\Games\\Kelvar\\Data\\Model\\"},
                      TInstallPathCase{R"(str(2):"%ProgramFiles%\\Kelvar\\Kelvar2.exe")",
                                       "%ProgramFiles%\\Kelvar\\Data\\Model\\"},
                      // Program names of 8, 10 and 12 characters lose only themselves, never the backslash.
                      TInstallPathCase{R"("C:\\Games\\Kelvar\\KELV.EXE")", "C:\\Games\\Kelvar\\Data\\Model\\"},
                      TInstallPathCase{R"("C:\\Games\\Kelvar\\KELVAR.EXE")", "C:\\Games\\Kelvar\\Data\\Model\\"},
                      TInstallPathCase{R"("C:\\Games\\Kelvar\\Kelvar22.exe")", "C:\\Games\\Kelvar\\Data\\Model\\"},
                      TInstallPathCase{R"("D:\\Kelvar2.exe")", "D:\\Data\\Model\\"},
                      TInstallPathCase{R"("C:/Games/Kelvar/Kelvar2.exe")", "C:/Games/Kelvar/Data\\Model\\"},
                      TInstallPathCase{R"("C:\\Games\\Kelvar\\")", "C:\\Games\\Kelvar\\Data\\Model\\"},
                      // A path without a separator is a program name alone.
                      TInstallPathCase{R"("XKelvar2.exe")", "Data\\Model\\"},
                      TInstallPathCase{R"("Kelvar2.exe")", "Data\\Model\\"},
                      TInstallPathCase{R"("K.exe")", "Data\\Model\\"},
                      TInstallPathCase{R"("")", "Data\\Model\\"}));

using GameDataDirWithoutEntry = GameFixture;

// The first call has no system.reg at all; the second finds the key, but without InstallPath in
// it.
TEST_F(GameDataDirWithoutEntry, TheDataFolderIsRelative) {
  EXPECT_EQ(GetGameDataDir(), "Data\\Model\\");
  WriteSystemReg(SystemReg("[Software\\\\Wow6432Node\\\\Brannock\\\\Kelvar] 1\n\"Version\"=\"1.06\"\n"));
  EXPECT_EQ(GetGameDataDir(), "Data\\Model\\");
}

}  // namespace
}  // namespace klvr::test
