/*
 * Checks HostPath, which turns a Windows path into the host path of the same file. Relative paths
 * are looked up in the working folder, drive and network paths through the prefix's dosdevices,
 * and each component takes the spelling of an existing entry that matches in any case. What does
 * not exist keeps the given spelling, so the result can also name a file still to be created. The
 * tests lay out folders first and compare the path itself, without opening it.
 */
#include "game/host_path.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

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
  // "Data" finds "data", but below it nothing matches, so "Model" and "Rules.txt" stay as given.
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
  // No entry is spelled "rULES.txt", so one of the three has to be chosen: "RULES.TXT", the first
  // of them in byte order.
  EXPECT_EQ(HostPath("rULES.txt"), fs::path("RULES.TXT"));
}

TEST_F(HostPathTest, MapsADriveLetterToTheDriveOfThePrefix) {
  fs::create_directories(DriveC() / "GAMES" / "kelvar");
  const fs::path drive = Prefix() / "dosdevices" / "c:";
  EXPECT_EQ(HostPath("C:\\Games\\Kelvar\\Data\\Model\\"), drive / "GAMES" / "kelvar" / "Data" / "Model");
  EXPECT_EQ(HostPath("c:/games//KELVAR"), drive / "GAMES" / "kelvar");
  // A drive letter without a backslash is taken from the drive's root, not from a current folder
  // of that drive.
  EXPECT_EQ(HostPath("C:Games"), drive / "GAMES");
  // The prefix has no "d:" entry, yet the path is still formed and no error is raised.
  EXPECT_EQ(HostPath("D:\\Games"), Prefix() / "dosdevices" / "d:" / "Games");
}

TEST_F(HostPathTest, TakesARootedPathWithoutDriveFromTheHostRoot) {
  EXPECT_EQ(HostPath("\\tmp"), fs::path("/tmp"));
}

// In code page 1252 the byte C4 is "Ä", which must match the "ä" stored on disk as the UTF-8 bytes
// C3 A4. The byte 80 is the euro sign there and becomes the three bytes E2 82 AC, although no such
// folder exists.
TEST_F(HostPathTest, NamesCode1252TextInUtf8AndMatchesItsLettersInAnyCase) {
  fs::create_directories(DriveC() / "Spiele" / "kelv\xc3\xa4r");
  EXPECT_EQ(HostPath("C:\\Spiele\\KELV\xc4R\\Data"), Prefix() / "dosdevices" / "c:" / "Spiele" / "kelv\xc3\xa4r" / "Data");
  EXPECT_EQ(HostPath("C:\\Spiele\\\x80"), Prefix() / "dosdevices" / "c:" / "Spiele" / "\xe2\x82\xac");
}

// As Windows resolves them on the text: ".." at a drive's root stays at the root, so no path leaves the prefix.
TEST_F(HostPathTest, ResolvesDotComponentsOfARootedPathNeverAboveItsRoot) {
  const fs::path drive = Prefix() / "dosdevices" / "c:";
  const struct {
    const char* Windows;
    fs::path Host;
  } cases[] = {
      {"C:\\..\\..\\etc\\KelvarG.exe", drive / "etc" / "KelvarG.exe"},
      {"C:\\Games\\..\\..\\..\\Kelvar\\.\\Data", drive / "Kelvar" / "Data"},
      {"C:..\\Kelvar", drive / "Kelvar"},
      {"C:\\Games\\Kelvar\\..", drive / "Games"},
      {"C:\\..", drive},
      {"\\..\\tmp", fs::path("/tmp")},
  };
  for (const auto& c : cases) EXPECT_EQ(HostPath(c.Windows), c.Host) << c.Windows;
}

TEST_F(HostPathTest, MapsANetworkPathThroughTheSharesOfThePrefix) {
  const fs::path unc = Prefix() / "dosdevices" / "unc";
  for (const char* path : {"\\\\server\\share\\Kelvar", "\\\\?\\UNC\\server\\share\\Kelvar"}) {
    // No unc folder exists yet, so both forms fail, and the message repeats the path as it was
    // given.
    EXPECT_THAT([&] { HostPath(path); },
                ThrowsMessage<EHostPathError>(StrEq(std::string("The network path ") + path +
                                                    " cannot be reached: the Wine prefix maps no network shares (it "
                                                    "has no dosdevices\\unc)")));
  }
  fs::create_directories(unc / "server" / "Share" / "KELVAR");
  // For a network path the root is the share: the first ".." removes "Kelvar", the second stays at
  // "Share" instead of climbing to the server.
  EXPECT_EQ(HostPath("\\\\server\\share\\Kelvar\\..\\..\\Rules.txt"), unc / "server" / "Share" / "Rules.txt");
  EXPECT_EQ(HostPath("//server/share/kelvar"), unc / "server" / "Share" / "KELVAR");
  EXPECT_EQ(HostPath("\\\\?\\UNC\\server\\share\\kelvar"), unc / "server" / "Share" / "KELVAR");
  EXPECT_EQ(HostPath("\\\\?\\C:\\Games"), Prefix() / "dosdevices" / "c:" / "Games");
  // A device path is refused even though the unc folder now exists.
  EXPECT_THROW(HostPath("\\\\.\\pipe\\x"), EHostPathError);
}

TEST_F(HostPathTest, KeepsDotComponentsOfARelativePath) {
  fs::create_directories(Work() / "data");
  // Unlike in a rooted path, the dots stay for the host to resolve, while the names around them
  // still take the spelling on disk.
  EXPECT_EQ(HostPath(".\\Data\\..\\Data"), fs::path("./data/../data"));
}

// "data" is a file, so nothing can be looked up below it; its spelling is used and the rest is
// appended as given.
TEST_F(HostPathTest, AFileInThePathEndsTheLookup) {
  MakeFile(Work() / "data");
  EXPECT_EQ(HostPath("Data\\Model"), fs::path("data/Model"));
}

}  // namespace
}  // namespace klvr::test
