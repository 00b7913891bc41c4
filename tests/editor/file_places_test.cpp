// The rules files as the user is shown them: the working file by its full path, its name as on disk.
#include "editor/file_places.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/editor/fake_panel.h"
#if !defined(_WIN32)
#include "tests/game/game_fixture.h"
#endif

namespace klvr {
namespace {

namespace fs = std::filesystem;

TEST(FilePlaces, TheWorkingFileIsNamedAsItIsOnDisk) {
  const test::TWorkingFolder folder;
  EXPECT_EQ(fs::path(UserPath(TRulesFile::Working)), fs::absolute("Rules.txt"));  // none yet: as it will be made
  test::WriteBytes(folder / "rules.txt", "; rules\r\n");
  EXPECT_EQ(fs::path(UserPath(TRulesFile::Working)), fs::absolute("rules.txt"));
}

#if !defined(_WIN32)
class GameFilePlaces : public test::GameFixture {};

// The game's file by the path its registry entry gives, the file's name as on disk.
TEST_F(GameFilePlaces, TheGamesFileIsNamedAsItIsOnDisk) {
  const fs::path data = InstallGame();
  const std::u16string folder = u"C:\\Games\\Kelvar\\Data\\Model\\";
  EXPECT_EQ(UserPath(TRulesFile::Game), folder + u"Rules.txt");  // none yet: as it will be made
  fs::create_directories(data);
  test::WriteBytes(data / "rules.txt", "; rules\r\n");
  EXPECT_EQ(UserPath(TRulesFile::Game), folder + u"rules.txt");
  fs::rename(data / "rules.txt", data / "RULES.TXT");
  EXPECT_EQ(UserPath(TRulesFile::Game), folder + u"RULES.TXT");
}
#endif

}  // namespace
}  // namespace klvr
