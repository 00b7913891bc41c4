/*
 * Runs ForceFolder on a table of cases and compares the complete folder tree afterwards, so a
 * folder made in the wrong place or under a second spelling fails as surely as a missing one. For
 * each case the parameterized test makes the starting folders on the host, forces the Windows
 * paths in order, then lists drive_c and the working folder. Drive paths and relative paths share
 * one table because Place and Folders translate between the case's prefixed names and the host.
 */
#include "game/force_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/game_fixture.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ContainerEq;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

struct TForceFolderCase {
  std::string Name;
  std::vector<std::string> Existing;  // folders made first, "drive_c/..." in the prefix or "work/..."
  std::vector<std::string> Paths;     // forced in turn
  bool Fails;                         // each path is "Unable to create directory"
  std::set<std::string> Folders;      // every folder of drive_c and work afterwards, as Existing names them
};

void PrintTo(const TForceFolderCase& c, std::ostream* out) { *out << c.Name; }

const TForceFolderCase kForceFolderCases[] = {
    {"an absolute path is made with its parents",
     {"drive_c/games"},
     {"C:\\Games\\Kelvar\\Data\\Model\\"},
     false,
     {"drive_c/games", "drive_c/games/Kelvar", "drive_c/games/Kelvar/Data", "drive_c/games/Kelvar/Data/Model"}},
    {"a relative path is made below an existing folder of any case",
     {"work/data"},
     {"Data\\Model\\", "Data\\Model"},
     false,
     {"work/data", "work/data/Model"}},
    {"a relative path that leaves nothing to create from fails", {}, {"", "Data\\Model\\", "Model"}, true, {}},
    // "ab" is taken for a drive: nothing to report, and nothing can be made.
    {"the climb stops at a path shorter than three characters", {}, {"ab\\Model\\", "ab"}, false, {}},
};

class ForceFolderTest : public GameFixture, public ::testing::WithParamInterface<TForceFolderCase> {
 protected:
  fs::path Place(const std::string& folder) const {
    // The numbers are the prefix lengths: 5 for "work/", 8 for "drive_c/", so "drive_c/games"
    // becomes "games" below DriveC(). A name without the "work/" prefix is cut as a drive_c one.
    return folder.starts_with("work/") ? Work() / folder.substr(5) : DriveC() / folder.substr(8);
  }

  std::set<std::string> Folders() const {
    std::set<std::string> folders;
    // The first pair spells out its type because the second, a bare braced list, gives the
    // compiler nothing to deduce from.
    for (const auto& [name, top] : {std::pair<std::string, fs::path>{"drive_c", DriveC()}, {"work", Work()}}) {
      for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
        folders.insert(name + "/" + fs::relative(entry.path(), top).generic_string());
      }
    }
    return folders;
  }
};

TEST_P(ForceFolderTest, MakesTheMissingFoldersOrFails) {
  for (const std::string& folder : GetParam().Existing) fs::create_directories(Place(folder));
  for (const std::string& path : GetParam().Paths) {
    if (GetParam().Fails) {
      EXPECT_THAT([&] { ForceFolder(path); }, ThrowsMessage<EFolderError>(StrEq("Unable to create directory"))) << path;
    } else {
      // Later paths run on what earlier ones left: after "Data\Model\" the path "Data\Model"
      // already exists, and must neither throw nor add a folder.
      EXPECT_NO_THROW(ForceFolder(path)) << path;
    }
  }
  EXPECT_THAT(Folders(), ContainerEq(GetParam().Folders));
}

INSTANTIATE_TEST_SUITE_P(Paths, ForceFolderTest, ::testing::ValuesIn(kForceFolderCases));

}  // namespace
}  // namespace klvr::test
