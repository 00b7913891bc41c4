#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include "tests/rules/rules_fixture.h"
#ifndef _WIN32
#include "tests/support/child_process.h"
#endif

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

struct TRoundTrip {
  const char* Name;
  std::string Bytes;
};

TEST_F(RulesFixture, SaveWithoutEditsKeepsEveryByte) {
  const TRoundTrip files[] = {
      {"crlf", "[ATScout]\r\nCost = 50\r\nBuildTime = 12\r\nSpeed = 8\r\nHealth = 90\r\n"},
      {"lf", "[ATScout]\nCost = 50\nSpeed = 8\nHealth = 90\n"},
      {"cr and mixed", "[ATScout]\rCost = 50\n\rSpeed = 8\r\n\nHealth = 90\r"},
      {"no final line end", "[ATScout]\r\nCost = 50\r\nHealth = 90"},
      {"ctrl-z tail", "[ATScout]\r\nCost = 50\r\n\x1a[ATScout]\r\nCost = tail\r\n\x1a\x1a"},
      {"ctrl-z inside a line", "[ATScout]\r\nCost = 5\x1a" "0\r\n"},
      {"loose layouts", "[ATScout]\r\nCost=50 ;c \r\nBuildTime\t=\t12\r\nSpeed = 2.5\r\nHealth =90\r\n"
                        "[ATSniper]\r\nSpeed = 100 ; fast\r\n"},
      {"leading-space and comment headers",
       " [ATMongoose]\r\nCost = 1\r\n[GUNIABTank] //this unit needs to be spectacular!!!!!!!!\r\nCost = 2\r\n"},
      {"repeated and foreign sections",
       "; top\r\n[Other]\r\nCost = 9\r\n[ATScout]\r\nCost = 1\r\n[ATScout]\r\nCost = 1\r\n[Zed]\r\nHealth = 4\r\n"},
      {"8-bit bytes", "[ATScout]\r\nCost = \xe9\xff\x80 \x81\r\nHealth = \x00z\r\n"},
      {"long line", "[ATScout]\r\nCost = " + std::string(70, '9') + "\r\n; " + std::string(90, 'x') + "\r\n"},
      {"brackets inside lines", "; x[ATScout]\r\n; a [ATScout]\r\n[Y]\r [ATMongoose]\rCost = 3\r\n ;\r\n"},
      {"empty", ""},
  };
  // The usual buffers, and buffers of a few bytes, so that a CR LF pair, a Ctrl-Z and its tail and a long
  // line fall across refills.
  const TLineBuffering bufferings[] = {{}, {1, 1}, {2, 3}, {3, 4}, {4, 7}};
  for (const TLineBuffering& buffering : bufferings) {
    for (const TRoundTrip& file : files) {
      const std::string name = std::string(file.Name) + " (read size " + std::to_string(buffering.ReadSize) + ")";
      SizeRecords(records, catalog);
      Read(file.Bytes, buffering);
      Save(buffering);
      EXPECT_EQ(Saved(), file.Bytes) << name;
      EXPECT_FALSE(fs::exists(Scratch())) << name;
    }
  }
}

// Outside the catalog sections the scan passes over the text up to the next line starting with "[" or
// " [": a bracket inside a line, after a blank inside a line, or after a Ctrl-Z starts nothing.
TEST_F(RulesFixture, SmallBuffersReadTheSameRecords) {
  const std::string texts[] = {
      "[ATScout]\r\nCost = 50\r\r\nBuildTime = 12\nSpeed = 2.5\r\nHealth = 9\x1a[ATSniper]\r\n",
      "; x[ATScout]\r\n; a [ATScout]\r\nCost = 1\r\n[Other]\rCost = 2\r [ATMongoose]\rCost = 3\r\n"
      "[ATSniper]\nHealth = 4\n; [ATScout]\n\n[ATKindjal]\nCost = 5\n" + std::string(100, ';') +
          "\r\n [ATSonicTank]\r\nCost = 6\r\n; \x1a\r\n[ATEngineer]\r\nCost = 7\r\n",
  };
  for (const std::string& text : texts) {
    SizeRecords(records, catalog);
    Read(text);
    const TUnitRecords usual = records;
    for (const TLineBuffering& buffering : {TLineBuffering{1, 1}, TLineBuffering{2, 5}, TLineBuffering{3, 70}}) {
      SizeRecords(records, catalog);
      Read(text, buffering);
      EXPECT_EQ(records.CurrentUnits, usual.CurrentUnits) << buffering.ReadSize;
    }
  }
  EXPECT_FALSE(IsLoaded(Unit(0)));  // "[ATScout]" stands only inside lines
  EXPECT_EQ(Unit(1).Cost, "5");
  EXPECT_EQ(Unit(6).Cost, "3");  // " [ATMongoose]" after a lone CR
  EXPECT_EQ(Unit(3).Health, "4");
  EXPECT_EQ(Unit(7).Cost, "6");
  EXPECT_FALSE(IsLoaded(Unit(4)));  // after the Ctrl-Z
}

#ifdef KLVR_SAMPLE_RULES
TEST_F(RulesFixture, TheBundledSampleLoadsEveryUnitAndSavesBackByteForByte) {
  const std::string sample = ReadBytes(KLVR_SAMPLE_RULES);
  Read(sample);
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    const TUnit& unit = Unit(static_cast<int>(i));
    EXPECT_TRUE(IsLoaded(unit) && unit.Held.Has(TField::Cost) && unit.Held.Has(TField::BuildTime) &&
                unit.Held.Has(TField::Health))
        << catalog[i].Header;
  }
  Save();
  EXPECT_TRUE(Saved() == sample);
}
#endif

TEST_F(RulesFixture, RewritesOnlyTheValuesThatChanged) {
  Read("[ATScout]\r\nCost = 50 ;cheap\r\nBuildTime=12\nSpeed = 2.5\r\nHealth = 90\r\n"
       "[ATSniper]\r\nCost = 7\r\n");
  StoreUnit(records, 0, "55", "12", 9, "");
  Save();
  EXPECT_EQ(Saved(),
            "[ATScout]\r\nCost = 55\r\nBuildTime=12\nSpeed = 9\r\nHealth = \r\n"
            "[ATSniper]\r\nCost = 7\r\n");
}

TEST_F(RulesFixture, RewritesARepeatedSectionAtBothPlacesWithTheSameValues) {
  Read("[ATScout]\r\nCost = 1\r\n[X]\r\n[ATScout]\r\nCost = 1\r\n");
  StoreUnit(records, 0, "2", "", 0, "");
  Save();
  EXPECT_EQ(Saved(), "[ATScout]\r\nCost = 2\r\n[X]\r\n[ATScout]\r\nCost = 2\r\n");

  // A value given twice holds the last one read; saving writes that one at both places.
  Read("[ATScout]\r\nCost = 1\r\nCost = 3\r\n");
  Save();
  EXPECT_EQ(Saved(), "[ATScout]\r\nCost = 3\r\nCost = 3\r\n");
}

// The editor read its own file, which gives the scout only a cost; the game's file gives all four values.
// Only what was read or stored reaches the game's file: the other lines are the file's own.
TEST_F(RulesFixture, WritesIntoAnotherFileOnlyTheValuesThatWereReadOrStored) {
  Read("[ATScout]\r\nCost = 50\r\n[ATSniper]\r\n");
  StoreUnit(records, 3, std::nullopt, std::nullopt, 6, std::nullopt);
  const std::string game =
      "[ATScout]\r\nCost = 100\r\nBuildTime = 20\r\nSpeed = 7\r\nHealth = 300\r\n"
      "[ATSniper]\r\nCost = 9\nSpeed = 2.5\nHealth = 1\n";
  WriteBytes(Rules(), game);
  Save();
  EXPECT_EQ(Saved(),
            "[ATScout]\r\nCost = 50\r\nBuildTime = 20\r\nSpeed = 7\r\nHealth = 300\r\n"
            "[ATSniper]\r\nCost = 9\nSpeed = 6\nHealth = 1\n");
}

TEST_F(RulesFixture, WritesTheRecordsIntoAnotherFileWithoutAddingLines) {
  Read("[ATScout]\r\nCost = 50\r\nHealth = 90\r\n");
  const std::string game = "[ATScout]\r\nCost = 10\r\nHealth = 90\r\n[ATSniper]\r\nCost = 3\r\n";
  WriteBytes(Rules(), game);
  Save();
  // The sniper was never read, so its lines stay; the scout has no Speed line, so none is added.
  EXPECT_EQ(Saved(), "[ATScout]\r\nCost = 50\r\nHealth = 90\r\n[ATSniper]\r\nCost = 3\r\n");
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
  StoreUnit(records, 0, "2", "", 0, "");
  Save();
  EXPECT_TRUE(fs::is_symlink(Rules()));
  EXPECT_EQ(ReadBytes(dir / "real" / "Rules.txt"), "[ATScout]\r\nCost = 2\r\n");
  EXPECT_EQ(fs::status(dir / "real" / "Rules.txt").permissions(), fs::perms(0640));
  EXPECT_FALSE(fs::exists(dir / "real" / "Rules2.txt"));
  EXPECT_FALSE(fs::exists(Scratch()));
}
#endif

TEST_F(RulesFixture, ASaveThatFailsLeavesTheFileAsItWas) {
  EXPECT_EQ(ErrorOf([&] { Save(); }), "File not found");
  EXPECT_TRUE(fs::is_empty(dir.Path()));

  const std::string original = "[ATScout]\r\nCost = 1\r\n";
  Read(original);
  StoreUnit(records, 0, "2", "", 0, "");
  fs::create_directories(Scratch() / "occupied");  // a scratch name that cannot be replaced
  EXPECT_EQ(ErrorOf([&] { Save(); }), "File access denied");
  EXPECT_EQ(Saved(), original);
  EXPECT_TRUE(fs::exists(Scratch() / "occupied"));
}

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
    StoreUnit(records, 0, "2", "", 0, "");
    WriteRules(dir / c.Source, dir / "Rules2.txt", catalog, records);
    EXPECT_EQ(ReadBytes(dir / c.Target), "[ATScout]\r\nCost = 2\r\n") << c.Name;
    EXPECT_FALSE(fs::exists(dir / c.Target += "~")) << c.Name;
  }
}

TEST_F(RulesFixture, ASaveWaitsForTheLockAndGivesUp) {
  const std::string original = "[ATScout]\r\nCost = 1\r\n";
  Read(original);
  StoreUnit(records, 0, "2", "", 0, "");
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
  StoreUnit(records, 0, "3", "", 0, "");
  Save();  // the lock ended with its holder
  EXPECT_EQ(Saved(), "[ATScout]\r\nCost = 3\r\n");
  EXPECT_EQ(ErrorOf([&] { TRulesSaveLock(dir / "no folder" / "Rules.txt", Scratch()); }), "Invalid filename");
}

// Without a wait of its own, a save waits two seconds for another: long enough for a save that ends in
// half a second, and no longer for one that goes on.
TEST_F(RulesFixture, ASaveWaitsTwoSecondsForAnotherSave) {
  using std::chrono::milliseconds;
  Read("[ATScout]\r\nCost = 1\r\n");
  StoreUnit(records, 0, "2", "", 0, "");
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
  StoreUnit(records, 0, "3", "", 0, "");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorOf([&] { Save(); }), "Rules.txt is being saved by another program");
  const auto waited = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GE(waited.count(), 2000);
  EXPECT_LT(waited.count(), 3000);
  EXPECT_EQ(Saved(), "[ATScout]\r\nCost = 2\r\n");
}

TEST_F(RulesFixture, AScratchFileLeftBehindIsReplaced) {
  Read("[ATScout]\r\nCost = 1\r\n");
  WriteBytes(Scratch(), "left by a save that was killed");
  StoreUnit(records, 0, "2", "", 0, "");
  Save();
  EXPECT_EQ(Saved(), "[ATScout]\r\nCost = 2\r\n");
  EXPECT_FALSE(fs::exists(Scratch()));
}

#ifndef _WIN32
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
    StoreUnit(records, 0, "2", "", 0, "");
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
    StoreUnit(records, 0, "2", "", 0, "");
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
    StoreUnit(records, 0, "2", "", 0, "");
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
  StoreUnit(records, 0, "2", "", 0, "");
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

namespace klvr::test {
namespace {

// A change made in one pass must give exactly the file that reading, storing and saving gives, also where
// a unit gives one value twice with different texts and the save needs its second pass.
TEST_F(RulesFixture, UpdateGivesWhatReadStoreAndSaveGive) {
  const TRoundTrip files[] = {
      {"plain", "[ATScout]\r\nCost = 50 ;c\r\nBuildTime = 12\r\nSpeed = 2.5\r\nHealth = 90\r\n[ATSniper]\r\nCost = 7\r\n"},
      {"repeated alike", "[ATScout]\r\nCost = 50\r\nSpeed = 4.5\r\n[X]\r\n[ATScout]\r\nCost = 50\r\nSpeed = 4\r\n"},
      {"repeated differently", "[ATSniper]\r\nCost = 1\r\n[ATSniper]\r\nCost = 2\r\n[ATScout]\r\nCost = 5\r\n"},
      {"ctrl-z tail", "[ATScout]\r\nCost = 5\nHealth = 6\r\x1a[ATScout]\r\nCost = 9\r\n"},
  };
  const std::vector<TValueChange> changes = {{0, TField::Cost, "55"}, {0, TField::Speed, "", 9}};
  for (const TLineBuffering& buffering : {TLineBuffering{}, TLineBuffering{3, 2}}) {
    for (const TRoundTrip& file : files) {
      SizeRecords(records, catalog);
      Read(file.Bytes);
      StoreUnit(records, 0, "55", std::nullopt, 9, std::nullopt);
      Save();
      const std::string expected = Saved();

      WriteBytes(Rules(), file.Bytes);
      TUnitRecords updated;
      SizeRecords(updated, catalog);
      const TRulesSaveLock lock(Rules(), Scratch());
      UpdateRules(lock, catalog, updated, changes, [](const TUnitRecords&) {}, buffering);
      EXPECT_EQ(Saved(), expected) << file.Name;
      EXPECT_EQ(updated.CurrentUnits, records.CurrentUnits) << file.Name;
      EXPECT_FALSE(fs::exists(Scratch())) << file.Name;
    }
  }
}

TEST_F(RulesFixture, AnUpdateItsCheckRefusesLeavesTheFileAsItWas) {
  const std::string original = "[ATScout]\r\nCost = 5\r\n";
  WriteBytes(Rules(), original);
  const TRulesSaveLock lock(Rules(), Scratch());
  EXPECT_EQ(ErrorOf([&] {
              UpdateRules(lock, catalog, records, {{0, TField::Cost, "6"}}, [](const TUnitRecords& read) {
                if (!read.CurrentUnits[0].Held.Has(TField::Health)) throw std::runtime_error("no Health line");
              });
            }),
            "no Health line");
  EXPECT_EQ(Saved(), original);
  EXPECT_FALSE(fs::exists(Scratch()));
}

}  // namespace
}  // namespace klvr::test
