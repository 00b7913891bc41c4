/*
 * Checks that PrepareGameDataDir copies a missing Rules.txt from the working folder into the
 * game's data folder but leaves an existing ArtIni.txt alone, matching its name in any case and
 * comparing its bytes afterwards.
 */
#include "game/prepare_game_data_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

using PrepareGameDataDirTest = GameFixture;

TEST_F(PrepareGameDataDirTest, AnExistingArtIniIsKept) {
  const fs::path data = InstallGame();
  fs::create_directories(data);
  WriteBytes(data / "ARTINI.TXT", "game's");
  PutInWork("Rules.txt", "; rules\r\n");
  PutInWork("ArtIni.txt", "editor's");
  EXPECT_EQ(PrepareGameDataDir(), "C:\\Games\\Kelvar\\Data\\Model\\");
  EXPECT_THAT(Entries(data), ElementsAre("ARTINI.TXT", "Rules.txt"));
  EXPECT_EQ(ReadBytes(data / "ARTINI.TXT"), "game's");
}

}  // namespace
}  // namespace klvr::test
