#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstring>

#include "tests/rules/rules_fixture.h"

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

TEST_F(RulesFixture, SmallBuffersReadTheSameRecords) {
  const std::string text = "[ATScout]\r\nCost = 50\r\r\nBuildTime = 12\nSpeed = 2.5\r\nHealth = 9\x1a[ATSniper]\r\n";
  Read(text);
  const TUnitRecords usual = records;
  for (const TLineBuffering& buffering : {TLineBuffering{1, 1}, TLineBuffering{2, 5}}) {
    SizeRecords(records, catalog);
    Read(text, buffering);
    EXPECT_EQ(records.CurrentUnits, usual.CurrentUnits) << buffering.ReadSize;
  }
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

#ifndef _WIN32
TEST_F(RulesFixture, ASaveThatRunsOutOfSpaceLeavesTheFileAsItWas) {
  const std::string original = "[ATScout]\r\nCost = 1\r\n" + std::string(3 << 20, ';') + "\r\n";
  Read(original);
  StoreUnit(records, 0, "2", "", 0, "");

  // The limit on file size would also stop this process's own output, so the save runs in a child.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string message = ErrorOf([&] { Save(); });
    [[maybe_unused]] ssize_t written = write(pipeEnds[1], message.data(), message.size());
    _exit(0);
  }
  close(pipeEnds[1]);
  char message[64] = {};
  [[maybe_unused]] ssize_t got = read(pipeEnds[0], message, sizeof message - 1);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);

  EXPECT_STREQ(message, "Disk full");
  EXPECT_TRUE(Saved() == original);
  EXPECT_FALSE(fs::exists(Scratch()));
}
#endif

}  // namespace
}  // namespace klvr::test
