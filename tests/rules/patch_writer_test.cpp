// The patch written from two sets of records: read back and checked, it gives exactly the new values.
#include <gtest/gtest.h>

#include <string>

#include "rules/patch_check.h"
#include "rules/patch_reader.h"
#include "rules/patch_writer.h"
#include "rules/unit_values.h"
#include "tests/rules/rules_fixture.h"
#include "tests/rules/stored_values.h"

namespace klvr::test {
namespace {

constexpr int kScout = 0;

// What one file's records carry into another's: written, read back from a file and checked, the patch
// gives exactly the new values.
TEST_F(RulesFixture, APatchWrittenFromTwoRecordSetsReadsBackAsTheirDifference) {
  Read("[ATScout]\r\nCost = 40\r\nSpeed = 4.5\r\nHealth = 1\t2\\3\r\n[HKBuzzsaw]\r\nCost = 550\r\n");
  TUnitRecords edited = records;
  test::Store(edited, kScout, {.Cost = "41 ;c", .Speed = 6, .Health = "1\t2\\4"});
  const std::string patch = DiffUnits(catalog, records.CurrentUnits, "old", edited.CurrentUnits, "new");
  EXPECT_EQ(patch, "AScout\tCost\t40\t41 ;c\nAScout\tSpeed\t4\t6\nAScout\tHealth\t1\\t2\\\\3\t1\\t2\\\\4\n");

  WriteBytes(dir / "p.patch", patch);
  TPatch read = ReadPatchFile(dir / "p.patch", catalog);
  EXPECT_TRUE(read.Refusals.empty());
  CheckAgainst(read, catalog, {records.CurrentUnits, records.CurrentUnits, "Rules.txt"}, false);
  ASSERT_TRUE(read.Refusals.empty()) << read.Refusals[0].Reason;
  ASSERT_EQ(read.Changes.size(), 3u);
  const TUnit& scout = edited.CurrentUnits[kScout];
  for (const TPatchChange& change : read.Changes) {
    EXPECT_EQ(change.New.Unit, kScout);
    EXPECT_EQ(change.New.Field == TField::Speed ? std::to_string(change.New.Speed) : change.New.Text,
              ValueText(scout, change.New.Field));
  }
}

// A new value that apply would refuse becomes a note, its NUL byte shown escaped; an old one that holds a NUL
// byte is carried, as apply finds it in the file.
TEST_F(RulesFixture, APatchCarriesNoNewValueThatApplyRefuses) {
  const std::string nul(1, '\0');
  Read("[ATScout]\r\nCost = 4" + nul + "0\r\nHealth = 1\r\n[HKBuzzsaw]\r\nCost = 550\r\n");
  TUnitRecords edited = records;
  test::Store(edited, kScout, {.Cost = "41", .Health = "1" + nul + "x"});
  const std::string patch = DiffUnits(catalog, records.CurrentUnits, "old", edited.CurrentUnits, "new");
  EXPECT_EQ(patch, "AScout\tCost\t4" + nul + "0\t41\n"
                   "# AScout Health: 1 in old; 1\\x00x in new, which no change can carry: The Health field holds a "
                   "NUL byte, which a rules file cannot store\n");
  TPatch read = ParsePatch(patch, catalog);
  CheckAgainst(read, catalog, {records.CurrentUnits, records.CurrentUnits, "Rules.txt"}, false);
  EXPECT_TRUE(read.Refusals.empty());
  ASSERT_EQ(read.Changes.size(), 1u);
  EXPECT_EQ(read.Changes[0].New.Text, "41");
}

}  // namespace
}  // namespace klvr::test
