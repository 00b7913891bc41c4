#include "game/host_path.h"

#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

class HostPathTest : public GameFixture {
 protected:
  static void MakeFile(const fs::path& path) {
    fs::create_directories(path.parent_path());
    WriteBytes(path, "x");
  }
};

TEST_F(HostPathTest, TakesTheSpellingOfExistingEntriesInAnyCase) {
  MakeFile(Work() / "data" / "MODEL" / "rules.TXT");
  EXPECT_EQ(HostPath("Data\\Model\\Rules.txt"), fs::path("data/MODEL/rules.TXT"));
  EXPECT_EQ(HostPath("DATA\\model\\"), fs::path("data/MODEL"));
}

TEST_F(HostPathTest, KeepsTheGivenSpellingOfWhatDoesNotExist) {
  fs::create_directories(Work() / "data");
  EXPECT_EQ(HostPath("Data\\Model\\Rules.txt"), fs::path("data/Model/Rules.txt"));
  EXPECT_EQ(HostPath("Rules2.txt"), fs::path("Rules2.txt"));
}

TEST_F(HostPathTest, StartupAndSaveNamesAreOneFile) {
  MakeFile(Work() / "Rules.txt");
  MakeFile(Work() / "artini.TXT");
  EXPECT_EQ(HostPath("rules.txt"), fs::path("Rules.txt"));
  EXPECT_EQ(HostPath("Rules.txt"), fs::path("Rules.txt"));
  EXPECT_EQ(HostPath("ArtIni.txt"), fs::path("artini.TXT"));
}

TEST_F(HostPathTest, PrefersTheExactSpellingWhereSeveralCasesExist) {
  MakeFile(Work() / "RULES.TXT");
  MakeFile(Work() / "Rules.txt");
  MakeFile(Work() / "rules.txt");
  EXPECT_EQ(HostPath("Rules.txt"), fs::path("Rules.txt"));
  EXPECT_EQ(HostPath("rULES.txt"), fs::path("RULES.TXT"));
}

TEST_F(HostPathTest, MapsADriveLetterToTheDriveOfThePrefix) {
  fs::create_directories(DriveC() / "GAMES" / "kelvar");
  const fs::path drive = Prefix() / "dosdevices" / "c:";
  EXPECT_EQ(HostPath("C:\\Games\\Kelvar\\Data\\Model\\"), drive / "GAMES" / "kelvar" / "Data" / "Model");
  EXPECT_EQ(HostPath("c:/games//KELVAR"), drive / "GAMES" / "kelvar");
  EXPECT_EQ(HostPath("C:Games"), drive / "GAMES");
  EXPECT_EQ(HostPath("D:\\Games"), Prefix() / "dosdevices" / "d:" / "Games");
}

TEST_F(HostPathTest, TakesARootedPathWithoutDriveFromTheHostRoot) {
  EXPECT_EQ(HostPath("\\tmp"), fs::path("/tmp"));
}

TEST_F(HostPathTest, NamesCode1252TextInUtf8AndMatchesItsLettersInAnyCase) {
  fs::create_directories(DriveC() / "Spiele" / "kelv\xc3\xa4r");
  EXPECT_EQ(HostPath("C:\\Spiele\\KELV\xc4R\\Data"), Prefix() / "dosdevices" / "c:" / "Spiele" / "kelv\xc3\xa4r" / "Data");
  EXPECT_EQ(HostPath("C:\\Spiele\\\x80"), Prefix() / "dosdevices" / "c:" / "Spiele" / "\xe2\x82\xac");
}

TEST_F(HostPathTest, KeepsDotComponents) {
  fs::create_directories(Work() / "data");
  EXPECT_EQ(HostPath(".\\Data\\..\\Data"), fs::path("./data/../data"));
}

TEST_F(HostPathTest, AFileInThePathEndsTheLookup) {
  MakeFile(Work() / "data");
  EXPECT_EQ(HostPath("Data\\Model"), fs::path("data/Model"));
}

}  // namespace
}  // namespace klvr::test
