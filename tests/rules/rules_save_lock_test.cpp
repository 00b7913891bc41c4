// The save lock: one save of a folder at a time, a wait of two seconds for another, and the scratch names
// a save goes through.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "tests/rules/rules_fixture.h"
#include "tests/rules/stored_values.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

// A target named like the scratch file, in any case or behind a link, is saved through another scratch name
// and never removed.
TEST_F(RulesFixture, SavesAFileNamedLikeTheScratchFileThroughAnotherName) {
  const std::string original = "[ATScout]\r\nCost = 1\r\n";
  const struct {
    const char* Name;
    fs::path Source;
    fs::path Target;
  } cases[] = {
      {"named so", "Rules2.txt", "Rules2.txt"},
      {"in another case", "rULES2.TXT", "rULES2.TXT"},
#ifndef _WIN32
      {"a link to one", "Rules.txt", "real/Rules2.txt"},
#endif
  };
  for (const auto& c : cases) {
    fs::remove_all(dir.Path());
    fs::create_directories(dir.Path());
    fs::create_directories((dir / c.Target).parent_path());
    WriteBytes(dir / c.Target, original);
    if (c.Source != c.Target) fs::create_symlink(dir / c.Target, dir / c.Source);
    SizeRecords(records, catalog);
    ReadRules(dir / c.Source, catalog, records);
    test::Store(records, 0, {.Cost = "2", .BuildTime = "", .Speed = 0, .Health = ""});
    WriteRules(dir / c.Source, dir / "Rules2.txt", catalog, records);
    EXPECT_EQ(ReadBytes(dir / c.Target), "[ATScout]\r\nCost = 2\r\n") << c.Name;
    EXPECT_FALSE(fs::exists(dir / c.Target += "~")) << c.Name;
  }
}

TEST_F(RulesFixture, ASaveWaitsForTheLockAndGivesUp) {
  const std::string original = "[ATScout]\r\nCost = 1\r\n";
  Read(original);
  test::Store(records, 0, {.Cost = "2", .BuildTime = "", .Speed = 0, .Health = ""});
  {
    const TRulesSaveLock held(Rules(), Scratch());
    EXPECT_EQ(ErrorOf([&] { TRulesSaveLock(Rules(), Scratch(), std::chrono::milliseconds(100)); }),
              "Rules.txt is being saved by another program");
    EXPECT_EQ(ErrorOf([&] { TRulesSaveLock(dir / "Other.txt", Scratch(), std::chrono::milliseconds(100)); }),
              "Other.txt is being saved by another program");  // one folder, one scratch name
    EXPECT_EQ(Saved(), original);
    WriteRules(held, catalog, records);  // the holder itself saves
  }
  EXPECT_EQ(Saved(), "[ATScout]\r\nCost = 2\r\n");
  test::Store(records, 0, {.Cost = "3", .BuildTime = "", .Speed = 0, .Health = ""});
  Save();  // the lock ended with its holder
  EXPECT_EQ(Saved(), "[ATScout]\r\nCost = 3\r\n");
  EXPECT_EQ(ErrorOf([&] { TRulesSaveLock(dir / "no folder" / "Rules.txt", Scratch()); }), "Invalid filename");
}

// Without a wait of its own, a save waits two seconds for another: long enough for a save that ends in
// half a second, and no longer for one that goes on.
TEST_F(RulesFixture, ASaveWaitsTwoSecondsForAnotherSave) {
  using std::chrono::milliseconds;
  Read("[ATScout]\r\nCost = 1\r\n");
  test::Store(records, 0, {.Cost = "2", .BuildTime = "", .Speed = 0, .Health = ""});
  {
    std::optional<TRulesSaveLock> held(std::in_place, Rules(), Scratch());
    std::thread holder([&] {
      std::this_thread::sleep_for(milliseconds(500));
      held.reset();
    });
    const std::string error = ErrorOf([&] { Save(); });
    holder.join();
    EXPECT_EQ(error, "");
  }
  EXPECT_EQ(Saved(), "[ATScout]\r\nCost = 2\r\n");

  const TRulesSaveLock held(Rules(), Scratch());
  test::Store(records, 0, {.Cost = "3", .BuildTime = "", .Speed = 0, .Health = ""});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorOf([&] { Save(); }), "Rules.txt is being saved by another program");
  const auto waited = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GE(waited.count(), 2000);
  EXPECT_LT(waited.count(), 3000);
  EXPECT_EQ(Saved(), "[ATScout]\r\nCost = 2\r\n");
}

}  // namespace
}  // namespace klvr::test
