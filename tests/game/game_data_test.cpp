/*
 * Exercises loading from and saving to the installed game against a real folder tree, with the
 * registry lookup and folder creation they rest on. Both commands find the data folder through the
 * registry, create it if needed, copy in the working folder's Rules.txt and ArtIni.txt where the
 * game has none, and then read or update the game's rules file. Most tests compare file bytes and
 * folder listings on both sides, since the working copy must stay as it was while the game's copy
 * changes. Startup reading and local saving use the working folder alone.
 */
#include "game/game_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "game/registry.h"
#include "tests/game/game_fixture.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Only the cost and speed vary, so comparing a saved file with RulesText("250") also proves that
// the comment, the other values, their order and the CRLF line ends came through unchanged.
std::string RulesText(const std::string& cost, const std::string& speed = "5") {
  return "; rules\r\n[ATScout]\r\nCost = " + cost + "\r\nBuildTime = 50\r\nSpeed = " + speed + "\r\nHealth = 300\r\n";
}

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

class GameData : public GameFixture {
 protected:
  void PutInWork(const std::string& name, const std::string& bytes) const { WriteBytes(Work() / name, bytes); }
  // Changes the cost of unit 0, the one RulesText describes. The four values left as nothing keep
  // what was loaded, as the byte comparisons after a save show.
  void SetCost(const std::string& cost) { StoreUnit(records, 0, cost, std::nullopt, std::nullopt, std::nullopt); }
  const TUnit& Scout() const { return records.CurrentUnits[0]; }
};

struct TInstallPathCase {
  std::string Data;  // as system.reg holds it after "InstallPath"=
  std::string Dir;
};

void PrintTo(const TInstallPathCase& c, std::ostream* out) { *out << c.Data; }

class GameDataDir : public GameData, public ::testing::WithParamInterface<TInstallPathCase> {};

TEST_P(GameDataDir, DropsTheProgramFileNameAndAppendsTheDataFolder) {
  WriteSystemReg(SystemReg("[Software\\\\Wow6432Node\\\\Brannock\\\\Kelvar] 1\n\"InstallPath\"=" + GetParam().Data + "\n"));
  EXPECT_EQ(GetGameDataDir(), GetParam().Dir);
}

INSTANTIATE_TEST_SUITE_P(
    InstallPaths, GameDataDir,
    ::testing::Values(TInstallPathCase{R"("C:\\Games\\Kelvar\\Kelvar2.exe")", "C:\\Games\\Kelvar\\Data\\Model\\"},
                      TInstallPathCase{R"(str(2):"%ProgramFiles%\\Kelvar\\Kelvar2.exe")",
                                       "%ProgramFiles%\\Kelvar\\Data\\Model\\"},
                      TInstallPathCase{R"("XKelvar2.exe")", "XData\\Model\\"},
                      TInstallPathCase{R"("Kelvar2.exe")", "Data\\Model\\"},
                      TInstallPathCase{R"("K.exe")", "Data\\Model\\"},
                      TInstallPathCase{R"("")", "Data\\Model\\"}));

// Both ways of having no path are covered: no registry file, then the key present with another
// value in it.
TEST_F(GameData, WithoutTheRegistryEntryTheDataFolderIsRelative) {
  EXPECT_EQ(GetGameDataDir(), "Data\\Model\\");
  WriteSystemReg(SystemReg("[Software\\\\Wow6432Node\\\\Brannock\\\\Kelvar] 1\n\"Version\"=\"1.06\"\n"));
  EXPECT_EQ(GetGameDataDir(), "Data\\Model\\");
}

TEST_F(GameData, AnInstallPathOfAnotherTypeFailsBeforeAnyFolderIsMade) {
  // A hex value is binary data, not a string. The lookup comes before any folder or file work, so
  // its error must leave the disk untouched even though a usable Rules.txt is waiting to be
  // copied.
  WriteSystemReg(SystemReg("[Software\\\\Wow6432Node\\\\Brannock\\\\Kelvar] 1\n\"InstallPath\"=hex:43,00\n"));
  PutInWork("Rules.txt", RulesText("100"));
  const auto dataTypeError = ThrowsMessage<ERegistryError>(StrEq("Invalid data type for 'InstallPath'"));
  EXPECT_THAT([&] { LoadFromGame(catalog, records); }, dataTypeError);
  EXPECT_THAT([&] { SaveToGame(catalog, records); }, dataTypeError);
  EXPECT_THAT(Entries(DriveC()), IsEmpty());
  EXPECT_THAT(Entries(Work()), ElementsAre("Rules.txt"));
}

TEST_F(GameData, ForceFolderCreatesAnAbsolutePathWithItsParents) {
  fs::create_directories(DriveC() / "games");
  ForceFolder("C:\\Games\\Kelvar\\Data\\Model\\");
  EXPECT_TRUE(fs::is_directory(DriveC() / "games" / "Kelvar" / "Data" / "Model"));
  // "C:\Games" has to match the existing "games"; a case-sensitive lookup would have left a second
  // folder beside it here.
  EXPECT_THAT(Entries(DriveC()), ElementsAre("games"));
}

TEST_F(GameData, ForceFolderCreatesBelowAnExistingRelativeFolderInAnyCase) {
  fs::create_directory(Work() / "data");
  ForceFolder("Data\\Model\\");
  EXPECT_TRUE(fs::is_directory(Work() / "data" / "Model"));
  ForceFolder("Data\\Model");
  // Without its trailing backslash the path names the same folder, so the second call finds it
  // present and adds nothing.
  EXPECT_THAT(Entries(Work() / "data"), ElementsAre("Model"));
}

TEST_F(GameData, ForceFolderFailsWhereARelativePathLeavesNothingToCreateFrom) {
  const auto unable = ThrowsMessage<EFolderError>(StrEq("Unable to create directory"));
  EXPECT_THAT([] { ForceFolder(""); }, unable);
  EXPECT_THAT([] { ForceFolder("Data\\Model\\"); }, unable);
  EXPECT_THAT([] { ForceFolder("Model"); }, unable);
  EXPECT_THAT(Entries(Work()), IsEmpty());
}

TEST_F(GameData, ForceFolderStopsClimbingAtAPathShorterThanThreeCharacters) {
  ForceFolder("ab\\Model\\");  // "ab" is taken for a drive: nothing to report, and nothing can be made
  EXPECT_THAT(Entries(Work()), IsEmpty());
  ForceFolder("ab");
  EXPECT_THAT(Entries(Work()), IsEmpty());
}

TEST_F(GameData, LoadFromGameSeedsTheDataFolderThenReadsIt) {
  // InstallGame only writes the registry entry and works out the path. The data folder does not
  // exist yet, so loading has to create it before it can copy anything.
  const fs::path data = InstallGame();
  PutInWork("Rules.txt", RulesText("100"));
  PutInWork("ArtIni.txt", "[Art]\r\n");
  LoadFromGame(catalog, records);
  EXPECT_EQ(Scout().Cost, "100");
  EXPECT_EQ(ReadBytes(data / "Rules.txt"), RulesText("100"));
  EXPECT_EQ(ReadBytes(data / "ArtIni.txt"), "[Art]\r\n");
}

// The two costs tell the sources apart: 900 can only come from the game's file, 100 from the
// working copy. Saving must write into "rules.TXT" under that spelling, because a new "Rules.txt"
// beside it would leave two files that are one name to Windows.
TEST_F(GameData, AnExistingRulesFileIsNeverReplacedWhateverItsCase) {
  const fs::path data = InstallGame();
  fs::create_directories(data);
  WriteBytes(data / "rules.TXT", RulesText("900"));
  PutInWork("Rules.txt", RulesText("100"));
  LoadFromGame(catalog, records);
  EXPECT_EQ(Scout().Cost, "900");
  SetCost("950");
  SaveToGame(catalog, records);
  EXPECT_THAT(Entries(data), ElementsAre("rules.TXT"));
  EXPECT_EQ(ReadBytes(data / "rules.TXT"), RulesText("950"));
  EXPECT_EQ(ReadBytes(Work() / "Rules.txt"), RulesText("100"));
}

// Rules.txt is required for loading but ArtIni.txt is not: without one to copy, loading succeeds
// and no empty file is left in its place.
TEST_F(GameData, AMissingArtIniIsPassedOverSilently) {
  const fs::path data = InstallGame();
  PutInWork("Rules.txt", RulesText("100"));
  LoadFromGame(catalog, records);
  EXPECT_THAT(Entries(data), ElementsAre("Rules.txt"));
}

// Speed "x" passes the copying, which does not look at the contents, and fails when the copied
// rules are parsed. By then both files are in the data folder, and the failure does not take them
// back. The copy gets the name "ArtIni.txt" even though its source is "artini.txt".
TEST_F(GameData, ASeedingCopyStaysAfterALaterFailure) {
  const fs::path data = InstallGame();
  PutInWork("Rules.txt", RulesText("100", "x"));
  PutInWork("artini.txt", "[Art]\r\n");
  EXPECT_THAT([&] { LoadFromGame(catalog, records); },
              ThrowsMessage<std::runtime_error>(StrEq("'x' is not a valid integer value")));
  EXPECT_EQ(ReadBytes(data / "Rules.txt"), RulesText("100", "x"));
  EXPECT_EQ(ReadBytes(data / "ArtIni.txt"), "[Art]\r\n");
}

TEST_F(GameData, AnExistingArtIniIsKept) {
  const fs::path data = InstallGame();
  fs::create_directories(data);
  WriteBytes(data / "ARTINI.TXT", "game's");
  PutInWork("Rules.txt", RulesText("100"));
  PutInWork("ArtIni.txt", "editor's");
  // The result is the Windows path with its trailing backslash, not the host path held in data.
  EXPECT_EQ(PrepareGameDataDir(), "C:\\Games\\Kelvar\\Data\\Model\\");
  EXPECT_THAT(Entries(data), ElementsAre("ARTINI.TXT", "Rules.txt"));
  EXPECT_EQ(ReadBytes(data / "ARTINI.TXT"), "game's");
}

TEST_F(GameData, SaveToGameSeedsTheDataFolderThenUpdatesIt) {
  const fs::path data = InstallGame();
  PutInWork("rules.txt", RulesText("100"));
  // The records have to be filled before the cost is set, as reading afterwards would put 100
  // back. Saving then copies the working rules into the new data folder and changes the cost there
  // to 250, so the working file still says 100.
  ReadStartupRules(catalog, records);
  SetCost("250");
  SaveToGame(catalog, records);
  EXPECT_EQ(ReadBytes(data / "Rules.txt"), RulesText("250"));
  EXPECT_THAT(Entries(data), ElementsAre("Rules.txt"));
  EXPECT_EQ(ReadBytes(Work() / "rules.txt"), RulesText("100"));
}

// Reading and saving must agree on one file, "RULES.txt", whatever spelling they ask for;
// otherwise the save would miss it or make a second one.
TEST_F(GameData, StartupReadAndSaveFileUseTheWorkingCopyWhateverItsCase) {
  PutInWork("RULES.txt", RulesText("100"));
  ReadStartupRules(catalog, records);
  EXPECT_EQ(Scout().Cost, "100");
  SetCost("120");
  SaveLocal(catalog, records);
  EXPECT_THAT(Entries(Work()), ElementsAre("RULES.txt"));
  EXPECT_EQ(ReadBytes(Work() / "RULES.txt"), RulesText("120"));
}

TEST_F(GameData, SaveFileWithoutARulesFileFailsAndCreatesNothing) {
  PutInWork("ArtIni.txt", "[Art]\r\n");
  EXPECT_THAT([&] { SaveLocal(catalog, records); }, ThrowsMessage<std::runtime_error>(StrEq("File not found")));
  EXPECT_THAT(Entries(Work()), ElementsAre("ArtIni.txt"));
}

// With no registry entry the target is the relative "Data\Model\". Nothing in the working folder
// matches "Data", so there is no folder to build on, and both commands fail before Rules.txt is
// copied.
TEST_F(GameData, WithoutRegistryEntryOrDataFolderTheGameCommandsFail) {
  PutInWork("Rules.txt", RulesText("100"));
  const auto unable = ThrowsMessage<EFolderError>(StrEq("Unable to create directory"));
  EXPECT_THAT([&] { LoadFromGame(catalog, records); }, unable);
  EXPECT_THAT([&] { SaveToGame(catalog, records); }, unable);
  EXPECT_THAT(Entries(Work()), ElementsAre("Rules.txt"));
}

TEST_F(GameData, WithoutRegistryEntryTheGameCommandsWorkBelowTheDataFolderOfTheWorkingDirectory) {
  // This folder is the one difference from the failing case above: "Model" can now be made below
  // it, and loading and saving both go there.
  fs::create_directory(Work() / "Data");
  PutInWork("Rules.txt", RulesText("100"));
  LoadFromGame(catalog, records);
  EXPECT_EQ(ReadBytes(Work() / "Data" / "Model" / "Rules.txt"), RulesText("100"));
  SetCost("300");
  SaveToGame(catalog, records);
  EXPECT_EQ(ReadBytes(Work() / "Data" / "Model" / "Rules.txt"), RulesText("300"));
  EXPECT_EQ(ReadBytes(Work() / "Rules.txt"), RulesText("100"));
}

TEST_F(GameData, ReadingTheGameFileWithoutAnyRulesFileIsFileNotFound) {
  const fs::path data = InstallGame();
  EXPECT_THAT([&] { LoadFromGame(catalog, records); }, ThrowsMessage<std::runtime_error>(StrEq("File not found")));
  // Listing a missing folder would throw, so this also shows that the data folder was created
  // before the read failed.
  EXPECT_THAT(Entries(data), IsEmpty());
}

}  // namespace
}  // namespace klvr::test
