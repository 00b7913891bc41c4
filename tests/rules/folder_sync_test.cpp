// A save makes its rename durable: after the new file's data, the folder that holds the replaced file is
// synced. This program puts its own fsync in place of the C library's to see what is synced, in order.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/rules/rules_fixture.h"
#include "tests/rules/stored_values.h"

namespace {

struct TSynced {
  bool Folder;
  dev_t Device;
  ino_t Inode;
};

std::vector<TSynced>& SyncedFiles() {
  static std::vector<TSynced> synced;
  return synced;
}

}  // namespace

extern "C" int fsync(int fd) {
  struct stat fileStat {};
  if (fstat(fd, &fileStat) == 0) SyncedFiles().push_back({S_ISDIR(fileStat.st_mode), fileStat.st_dev, fileStat.st_ino});
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

bool IsFile(const TSynced& synced, const fs::path& path) {
  struct stat fileStat {};
  return stat(path.c_str(), &fileStat) == 0 && synced.Device == fileStat.st_dev && synced.Inode == fileStat.st_ino;
}

// The folder synced is that of the file replaced, also when the file saved is a link into another folder.
TEST_F(RulesFixture, ASaveSyncsTheNewFileAndThenItsFolder) {
  fs::create_directory(dir / "real");
  WriteBytes(dir / "real" / "Rules.txt", "[ATScout]\r\nCost = 1\r\n");
  fs::create_symlink(dir / "real" / "Rules.txt", Rules());
  ReadRules(Rules(), catalog, records);
  test::Store(records, 0, {.Cost = "2", .BuildTime = "", .Speed = 0, .Health = ""});
  SyncedFiles().clear();
  Save();
  ASSERT_EQ(SyncedFiles().size(), 2u);
  EXPECT_FALSE(SyncedFiles()[0].Folder);
  EXPECT_TRUE(IsFile(SyncedFiles()[0], dir / "real" / "Rules.txt"));  // the new file, now in the old one's place
  EXPECT_TRUE(SyncedFiles()[1].Folder);
  EXPECT_TRUE(IsFile(SyncedFiles()[1], dir / "real"));
  EXPECT_EQ(ReadBytes(dir / "real" / "Rules.txt"), "[ATScout]\r\nCost = 2\r\n");
}

}  // namespace
}  // namespace klvr::test
