// The game's data folder and the file commands on Windows paths, in a working folder of the test's own.
// Without the game's registry entry the data folder is "Data\Model\" below the working folder; where the
// game is installed these tests stay away from its folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "editor/file_commands.h"
#include "game/force_folder.h"
#include "game/game_data_dir.h"
#include "game/host_path.h"
#include "game/registry.h"
#include "rules/rules_reader.h"
#include "tests/rules/rules_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/rules/stored_values.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

// The tests compare whole files with this text, so the Health line shows that a new cost leaves
// its neighbour alone.
std::string RulesWithCost(const std::string& cost) { return "[ATScout]\r\nCost = " + cost + "\r\nHealth = 9\r\n"; }


class WindowsGameFolder : public ::testing::Test {
 protected:
  // The working folder belongs to the whole process, so the old one is remembered before moving.
  // The catalog is built first because the records are sized from it.
  WindowsGameFolder() : previous_(fs::current_path()) {
    fs::current_path(work.Path());
    BuildCatalog(catalog);
    SizeRecords(records, catalog);
  }
  // Runs before the member work is destroyed, so the process has left that folder by then; Windows
  // does not remove a folder that is some process's current one.
  ~WindowsGameFolder() override { fs::current_path(previous_); }

  void SetUp() override {
    if (ReadMachineString("\\SOFTWARE\\Brannock\\Kelvar", "InstallPath")) {
      GTEST_SKIP() << "the game is installed here; its folder is left alone";
    }
  }

  const TUnit& Scout() const { return records.CurrentUnits[0]; }

  TTempDir work;
  TUnitCatalog catalog;
  TUnitRecords records;

 private:
  fs::path previous_;
};

TEST_F(WindowsGameFolder, NamesOfTheCodePageMatchInAnyCase) {
  // Made through the ANSI call, so that Windows itself turns the byte \xe4 into a letter by the
  // code page. CREATE_NEW fails if the file is already there.
  const HANDLE file = ::CreateFileA("K\xe4lte.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ::CloseHandle(file);
  EXPECT_EQ(NativeText(NativePath("K\xe4lte.txt")), "K\xe4lte.txt");
  WriteBytes(HostPath("K\xe4lte.txt"), RulesWithCost("7"));
  // In the Western code page \xc4 is the capital of \xe4, so this name differs from the written
  // one only in case and must reach the same file.
  ReadRules(HostPath("k\xc4LTE.TXT"), catalog, records);
  EXPECT_EQ(Scout().Cost, "7");
}

TEST_F(WindowsGameFolder, ForceFolderCreatesEveryMissingLevelOfAnAbsolutePath) {
  ForceFolder(NativeText(work.Path()) + "\\Games\\Kelvar\\Data\\Model\\");
  EXPECT_TRUE(fs::is_directory(work / "Games" / "Kelvar" / "Data" / "Model"));
}

TEST_F(WindowsGameFolder, WithoutTheGamesEntryTheCommandsWorkBelowTheWorkingFolder) {
  EXPECT_EQ(GetGameDataDir(), "Data\\Model\\");
  WriteBytes(work / "rules.txt", RulesWithCost("5"));
  // The first load fails because "Data" itself is missing. Once that folder exists the same
  // command makes "Model" below it and puts the working folder's rules there.
  EXPECT_EQ(ErrorOf([&] { LoadFromGame(catalog, records); }), "Unable to create directory");

  fs::create_directory(work / "data");
  LoadFromGame(catalog, records);
  EXPECT_EQ(ReadBytes(work / "data" / "Model" / "Rules.txt"), RulesWithCost("5"));
  // The working folder has no ArtIni.txt, so none may appear in the game's folder.
  EXPECT_FALSE(fs::exists(work / "data" / "Model" / "ArtIni.txt"));
  EXPECT_EQ(Scout().Cost, "5");

  test::Store(records, 0, {.Cost = "6", .BuildTime = "", .Speed = 0, .Health = "9"});
  SaveToGame(catalog, records);
  EXPECT_EQ(ReadBytes(work / "data" / "Model" / "Rules.txt"), RulesWithCost("6"));
  // Saving to the game leaves the working folder's copy at 5.
  EXPECT_EQ(ReadBytes(work / "rules.txt"), RulesWithCost("5"));
}

TEST_F(WindowsGameFolder, SaveFileUsesTheStartUpFileInWhateverCaseItHas) {
  // Without a rules file the save reports an error and leaves nothing behind, not even a scratch
  // file.
  EXPECT_EQ(ErrorOf([&] { SaveLocal(catalog, records); }), "File not found");
  EXPECT_TRUE(fs::is_empty(work.Path()));

  WriteBytes(work / "RULES.TXT", RulesWithCost("5"));
  ReadStartupRules(catalog, records);
  test::Store(records, 0, {.Cost = "8", .BuildTime = "", .Speed = 0, .Health = "9"});
  SaveLocal(catalog, records);
  EXPECT_EQ(ReadBytes(work / "RULES.TXT"), RulesWithCost("8"));
  EXPECT_FALSE(fs::exists(work / "Rules2.txt"));
}

}  // namespace
}  // namespace klvr::test
