/*
 * Runs the load and save commands against a game install and a working folder set up by the
 * fixture, and checks error texts, file bytes and folder entries. The game commands find the data
 * folder through the registry or, without an entry, below the working directory; they copy in a
 * missing rules file from the working folder, then read or update the copy. The startup read and
 * the local save stay in the working folder. Values pass through the shared records, so tests of
 * saved bytes load first, change a cost, then save.
 */
#include "editor/file_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/force_folder.h"
#include "game/registry.h"
#include "tests/game/game_fixture.h"
#include "tests/rules/stored_values.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A speed such as "x" makes a file that can be copied but not read.
std::string RulesText(const std::string& cost, const std::string& speed = "5") {
  return "; rules\r\n[ATScout]\r\nCost = " + cost + "\r\nBuildTime = 50\r\nSpeed = " + speed + "\r\nHealth = 300\r\n";
}

class FileCommands : public GameFixture {
 protected:
  // Changes only the record in memory; the file keeps its old cost until a save.
  void SetCost(const std::string& cost) { test::Store(records, 0, {.Cost = cost}); }
  const TUnit& Scout() const { return records.CurrentUnits[0]; }
};

TEST_F(FileCommands, AnInstallPathOfAnotherTypeFailsBeforeAnyFolderIsMade) {
  // The hex: form stores binary data, not the string the commands expect, so the type check fails
  // rather than the lookup.
  WriteSystemReg(SystemReg("[Software\\\\Wow6432Node\\\\Brannock\\\\Kelvar] 1\n\"InstallPath\"=hex:43,00\n"));
  PutInWork("Rules.txt", RulesText("100"));
  const auto dataTypeError = ThrowsMessage<ERegistryError>(StrEq("Invalid data type for 'InstallPath'"));
  EXPECT_THAT([&] { LoadFromGame(catalog, records); }, dataTypeError);
  EXPECT_THAT([&] { SaveToGame(catalog, records); }, dataTypeError);
  EXPECT_THAT(Entries(DriveC()), IsEmpty());
  EXPECT_THAT(Entries(Work()), ElementsAre("Rules.txt"));
}

TEST_F(FileCommands, LoadFromGameSeedsTheDataFolderThenReadsIt) {
  const fs::path data = InstallGame();
  PutInWork("Rules.txt", RulesText("100"));
  PutInWork("ArtIni.txt", "[Art]\r\n");
  LoadFromGame(catalog, records);
  EXPECT_EQ(Scout().Cost, "100");
  EXPECT_EQ(ReadBytes(data / "Rules.txt"), RulesText("100"));
  EXPECT_EQ(ReadBytes(data / "ArtIni.txt"), "[Art]\r\n");
}

TEST_F(FileCommands, AnExistingRulesFileIsNeverReplacedWhateverItsCase) {
  const fs::path data = InstallGame();
  fs::create_directories(data);
  WriteBytes(data / "rules.TXT", RulesText("900"));
  PutInWork("Rules.txt", RulesText("100"));
  LoadFromGame(catalog, records);
  EXPECT_EQ(Scout().Cost, "900");
  // Saving must write into the file found as rules.TXT; a second Rules.txt beside it would show up
  // in the entries below.
  SetCost("950");
  SaveToGame(catalog, records);
  EXPECT_THAT(Entries(data), ElementsAre("rules.TXT"));
  EXPECT_EQ(ReadBytes(data / "rules.TXT"), RulesText("950"));
  EXPECT_EQ(ReadBytes(Work() / "Rules.txt"), RulesText("100"));
}

TEST_F(FileCommands, AMissingArtIniIsPassedOverSilently) {
  const fs::path data = InstallGame();
  PutInWork("Rules.txt", RulesText("100"));
  LoadFromGame(catalog, records);
  EXPECT_THAT(Entries(data), ElementsAre("Rules.txt"));
}

TEST_F(FileCommands, ASeedingCopyStaysAfterALaterFailure) {
  const fs::path data = InstallGame();
  // Speed "x" stops the read only after both files were copied, and the copies are not rolled
  // back.
  PutInWork("Rules.txt", RulesText("100", "x"));
  PutInWork("artini.txt", "[Art]\r\n");
  EXPECT_THAT([&] { LoadFromGame(catalog, records); },
              ThrowsMessage<std::runtime_error>(StrEq("'x' is not a valid integer value")));
  EXPECT_EQ(ReadBytes(data / "Rules.txt"), RulesText("100", "x"));
  // The source was artini.txt: it is found whatever its case, and the copy gets the fixed name.
  EXPECT_EQ(ReadBytes(data / "ArtIni.txt"), "[Art]\r\n");
}

TEST_F(FileCommands, SaveToGameSeedsTheDataFolderThenUpdatesIt) {
  const fs::path data = InstallGame();
  PutInWork("rules.txt", RulesText("100"));
  ReadStartupRules(catalog, records);
  SetCost("250");
  SaveToGame(catalog, records);
  // The seeded copy starts with cost 100 and the save turns it into 250, while the comment and the
  // other lines stay.
  EXPECT_EQ(ReadBytes(data / "Rules.txt"), RulesText("250"));
  EXPECT_THAT(Entries(data), ElementsAre("Rules.txt"));
  EXPECT_EQ(ReadBytes(Work() / "rules.txt"), RulesText("100"));
}

TEST_F(FileCommands, StartupReadAndSaveFileUseTheWorkingCopyWhateverItsCase) {
  PutInWork("RULES.txt", RulesText("100"));
  ReadStartupRules(catalog, records);
  EXPECT_EQ(Scout().Cost, "100");
  SetCost("120");
  SaveLocal(catalog, records);
  EXPECT_THAT(Entries(Work()), ElementsAre("RULES.txt"));
  EXPECT_EQ(ReadBytes(Work() / "RULES.txt"), RulesText("120"));
}

// A save updates lines of an existing file, so with none there it has nothing to write into.
TEST_F(FileCommands, SaveFileWithoutARulesFileFailsAndCreatesNothing) {
  PutInWork("ArtIni.txt", "[Art]\r\n");
  EXPECT_THAT([&] { SaveLocal(catalog, records); }, ThrowsMessage<std::runtime_error>(StrEq("File not found")));
  EXPECT_THAT(Entries(Work()), ElementsAre("ArtIni.txt"));
}

TEST_F(FileCommands, WithoutRegistryEntryOrDataFolderTheGameCommandsFail) {
  PutInWork("Rules.txt", RulesText("100"));
  const auto unable = ThrowsMessage<EFolderError>(StrEq("Unable to create directory"));
  EXPECT_THAT([&] { LoadFromGame(catalog, records); }, unable);
  EXPECT_THAT([&] { SaveToGame(catalog, records); }, unable);
  EXPECT_THAT(Entries(Work()), ElementsAre("Rules.txt"));
}

TEST_F(FileCommands, WithoutRegistryEntryTheGameCommandsWorkBelowTheDataFolderOfTheWorkingDirectory) {
  // Only Data is made here and the load adds Model below it; without Data the same command fails,
  // as the test above shows.
  fs::create_directory(Work() / "Data");
  PutInWork("Rules.txt", RulesText("100"));
  LoadFromGame(catalog, records);
  EXPECT_EQ(ReadBytes(Work() / "Data" / "Model" / "Rules.txt"), RulesText("100"));
  SetCost("300");
  SaveToGame(catalog, records);
  EXPECT_EQ(ReadBytes(Work() / "Data" / "Model" / "Rules.txt"), RulesText("300"));
  EXPECT_EQ(ReadBytes(Work() / "Rules.txt"), RulesText("100"));
}

TEST_F(FileCommands, ReadingTheGameFileWithoutAnyRulesFileIsFileNotFound) {
  const fs::path data = InstallGame();
  EXPECT_THAT([&] { LoadFromGame(catalog, records); }, ThrowsMessage<std::runtime_error>(StrEq("File not found")));
  // With no working file to copy either, the failed load leaves no empty rules file behind.
  EXPECT_THAT(Entries(data), IsEmpty());
}

}  // namespace
}  // namespace klvr::test
