// The rules files as the user is shown them: the working file by its full path, its name as on disk.
#include "editor/file_places.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/editor/fake_panel.h"

namespace klvr {
namespace {

namespace fs = std::filesystem;

TEST(FilePlaces, TheWorkingFileIsNamedAsItIsOnDisk) {
  const test::TWorkingFolder folder;
  EXPECT_EQ(fs::path(UserPath(TRulesFile::Working)), fs::absolute("Rules.txt"));  // none yet: as it will be made
  test::WriteBytes(folder / "rules.txt", "; rules\r\n");
  EXPECT_EQ(fs::path(UserPath(TRulesFile::Working)), fs::absolute("rules.txt"));
}

}  // namespace
}  // namespace klvr
