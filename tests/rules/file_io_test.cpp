// The file services as a save uses them: a failed or refused save leaves the file as it was and no
// scratch file behind, a file is replaced with its permissions and owner, and only a regular file is read.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <csignal>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "tests/rules/rules_fixture.h"
#include "tests/rules/stored_values.h"
#ifndef _WIN32
#include "tests/support/child_process.h"
#endif

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

TEST_F(RulesFixture, ASaveThatFailsLeavesTheFileAsItWas) {
  EXPECT_EQ(ErrorOf([&] { Save(); }), "File not found");
  EXPECT_TRUE(fs::is_empty(dir.Path()));

  const std::string original = "[ATScout]\r\nCost = 1\r\n";
  Read(original);
  test::Store(records, 0, {.Cost = "2", .BuildTime = "", .Speed = 0, .Health = ""});
  fs::create_directories(Scratch() / "occupied");  // a scratch name that cannot be replaced
  EXPECT_EQ(ErrorOf([&] { Save(); }), "File access denied");
  EXPECT_EQ(Saved(), original);
  EXPECT_TRUE(fs::exists(Scratch() / "occupied"));
}

TEST_F(RulesFixture, AScratchFileLeftBehindIsReplaced) {
  Read("[ATScout]\r\nCost = 1\r\n");
  WriteBytes(Scratch(), "left by a save that was killed");
  test::Store(records, 0, {.Cost = "2", .BuildTime = "", .Speed = 0, .Health = ""});
  Save();
  EXPECT_EQ(Saved(), "[ATScout]\r\nCost = 2\r\n");
  EXPECT_FALSE(fs::exists(Scratch()));
}

// Permission bits, links made without privileges and file-size limits are POSIX matters; the Windows
// counterparts (attributes, sharing, links) are tested in tests/win32.
#ifndef _WIN32
TEST_F(RulesFixture, SaveKeepsPermissionsAndWritesThroughALink) {
  fs::create_directory(dir / "real");
  WriteBytes(dir / "real" / "Rules.txt", "[ATScout]\r\nCost = 1\r\n");
  fs::permissions(dir / "real" / "Rules.txt", fs::perms(0640));
  fs::create_symlink(dir / "real" / "Rules.txt", Rules());
  ReadRules(Rules(), catalog, records);
  test::Store(records, 0, {.Cost = "2", .BuildTime = "", .Speed = 0, .Health = ""});
  Save();
  EXPECT_TRUE(fs::is_symlink(Rules()));
  EXPECT_EQ(ReadBytes(dir / "real" / "Rules.txt"), "[ATScout]\r\nCost = 2\r\n");
  EXPECT_EQ(fs::status(dir / "real" / "Rules.txt").permissions(), fs::perms(0640));
  EXPECT_FALSE(fs::exists(dir / "real" / "Rules2.txt"));
  EXPECT_FALSE(fs::exists(Scratch()));
}

// The limit on file size would also stop this process's own output, so the save runs in a child.
std::optional<std::string> ErrorOnAFullDisk(const std::function<void()>& save) {
  return TextFromChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    return ErrorOf(save);
  });
}

TEST_F(RulesFixture, ASaveThatRunsOutOfSpaceLeavesTheFileAsItWas) {
  const std::string original = "[ATScout]\r\nCost = 1\r\n" + std::string(3 << 20, ';') + "\r\n";
  for (const fs::path name : {"Rules.txt", "Rules2.txt"}) {
    WriteBytes(dir / name, original);
    ReadRules(dir / name, catalog, records);
    test::Store(records, 0, {.Cost = "2", .BuildTime = "", .Speed = 0, .Health = ""});
    EXPECT_EQ(ErrorOnAFullDisk([&] { WriteRules(dir / name, Scratch(), catalog, records); }), "Disk full") << name;
    EXPECT_TRUE(ReadBytes(dir / name) == original) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1) << name;
    fs::remove(dir / name);
  }
}

// Opening a FIFO for reading would wait for a writer for ever; the reader and the writer refuse anything but
// a regular file at once.
TEST_F(RulesFixture, RefusesAFileThatIsNotRegular) {
  fs::create_directory(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "device");
  for (const char* name : {"fifo", "folder", "device"}) {
    const std::optional<std::string> errors = TextFromChild([&] {
      return ErrorOf([&] { ReadRules(dir / name, catalog, records); }) + "|" +
             ErrorOf([&] { WriteRules(dir / name, Scratch(), catalog, records); });
    });
    EXPECT_EQ(errors, "File access denied|File access denied") << name;
  }
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
  EXPECT_FALSE(fs::exists(Scratch()));
}

// As Windows keeps a read-only file, a file that nobody may write stays as it is, also for root.
TEST_F(RulesFixture, RefusesToReplaceAFileThatNobodyMayWrite) {
  const std::string original = "[ATScout]\r\nCost = 1\r\n";
  for (const fs::perms mode : {fs::perms(0444), fs::perms(0400)}) {
    SizeRecords(records, catalog);
    Read(original);
    fs::permissions(Rules(), mode);
    test::Store(records, 0, {.Cost = "2", .BuildTime = "", .Speed = 0, .Health = ""});
    EXPECT_EQ(ErrorOf([&] { Save(); }), "File access denied") << static_cast<int>(mode);
    EXPECT_EQ(Saved(), original);
    EXPECT_EQ(fs::status(Rules()).permissions(), mode);
    EXPECT_FALSE(fs::exists(Scratch()));
    fs::remove(Rules());
  }
}

// A folder that anyone may write lets anyone put a new file in a file's place; the save still refuses to
// take over a file that its user may not write, and leaves it as it was.
TEST_F(RulesFixture, RefusesToReplaceAFileItsUserMayNotWrite) {
  if (geteuid() != 0) GTEST_SKIP() << "only a privileged test can give a file to another user";
  constexpr uid_t kNobody = 65534;
  const std::string original = "[ATScout]\r\nCost = 1\r\n";
  fs::permissions(dir.Path(), fs::perms(0777));
  const struct {
    const char* Name;
    uid_t Owner;
    std::string Error;
  } cases[] = {{"another user's file", 0, "File access denied"}, {"the user's own file", kNobody, ""}};
  for (const auto& c : cases) {
    Read(original);
    ASSERT_EQ(chown(Rules().c_str(), c.Owner, c.Owner), 0);
    fs::permissions(Rules(), fs::perms(0644));
    test::Store(records, 0, {.Cost = "2", .BuildTime = "", .Speed = 0, .Health = ""});
    const std::optional<std::string> error = TextFromChild([&] {
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) return std::string("no setuid");
      return ErrorOf([&] { Save(); });
    });
    EXPECT_EQ(error, c.Error) << c.Name;
    struct stat after {};
    ASSERT_EQ(stat(Rules().c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, c.Owner) << c.Name;
    EXPECT_EQ(after.st_mode & 07777, 0644u) << c.Name;
    EXPECT_EQ(Saved(), c.Error.empty() ? "[ATScout]\r\nCost = 2\r\n" : original) << c.Name;
    EXPECT_FALSE(fs::exists(Scratch())) << c.Name;
    fs::remove(Rules());
  }
}

TEST_F(RulesFixture, SaveKeepsOwnerAndGroupWhereItMay) {
  if (geteuid() != 0) GTEST_SKIP() << "only a privileged saver may give a file away";
  Read("[ATScout]\r\nCost = 1\r\n");
  ASSERT_EQ(chown(Rules().c_str(), 4321, 4322), 0);
  fs::permissions(Rules(), fs::perms(02664));
  test::Store(records, 0, {.Cost = "2", .BuildTime = "", .Speed = 0, .Health = ""});
  Save();
  struct stat saved {};
  ASSERT_EQ(stat(Rules().c_str(), &saved), 0);
  EXPECT_EQ(saved.st_uid, 4321u);
  EXPECT_EQ(saved.st_gid, 4322u);
  EXPECT_EQ(saved.st_mode & 07777, 02664u);  // set-id bits survive the change of owner
  EXPECT_EQ(Saved(), "[ATScout]\r\nCost = 2\r\n");
}
#endif

}  // namespace
}  // namespace klvr::test
