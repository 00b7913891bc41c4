// The balance patch as a library: written from two sets of records, read back from a file in bounded
// memory, and checked against records whose values and lines may differ, as a window's edited records do.
#include <gtest/gtest.h>

#include <string>

#include "rules/patch_check.h"
#include "rules/patch_reader.h"
#include "rules/patch_writer.h"
#include "rules/refusal.h"
#include "rules/unit_values.h"
#include "tests/rules/rules_fixture.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

constexpr int kScout = 0;

TEST(PatchText, EveryByteComesBackAndOnlyTheFourEscapesAreTaken) {
  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  const std::string escaped = EscapePatchText(everyByte);
  EXPECT_EQ(escaped.find_first_of("\t\r\n"), std::string::npos);
  EXPECT_EQ(UnescapePatchText(escaped), everyByte);
  for (const std::string_view text : {"1\\", "\\q", "a\\0"}) {
    EXPECT_EQ(ErrorOf([&] { UnescapePatchText(text); }),
              "a backslash must begin \\t (a tab), \\\\ (a backslash), \\r or \\n")
        << text;
  }
}

// What one file's records carry into another's: written, read back from a file and checked, the patch
// gives exactly the new values.
TEST_F(RulesFixture, APatchWrittenFromTwoRecordSetsReadsBackAsTheirDifference) {
  Read("[ATScout]\r\nCost = 40\r\nSpeed = 4.5\r\nHealth = 1\t2\\3\r\n[HKBuzzsaw]\r\nCost = 550\r\n");
  TUnitRecords edited = records;
  klvr::StoreUnit(edited, kScout, "41 ;c", std::nullopt, 6, "1\t2\\4");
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

// Values and lines apart: a value stored where the file has no line is still refused, as a save adds
// none, and a stale old value is marked so that the caller may take it all the same.
TEST_F(RulesFixture, ChecksOldValuesAgainstTheValuesAndLinesAgainstTheLines) {
  Read("[ATScout]\r\nCost = 40\r\nHealth = 120\r\n[HKBuzzsaw]\r\nCost = 550\r\n");
  TUnitRecords edited = records;
  klvr::StoreUnit(edited, kScout, "45", std::nullopt, 7, std::nullopt);  // a speed the file has no line for
  const std::string text = "AScout\tCost\t45\t50\nAScout\tSpeed\t7\t8\nAScout\tHealth\t100\t130\nSMaker\tCost\t1\t2\n";
  for (const bool force : {false, true}) {
    TPatch patch = ParsePatch(text, catalog);
    CheckAgainst(patch, catalog, {edited.CurrentUnits, records.LoadedUnits, "Rules.txt"}, force);
    ASSERT_EQ(patch.Refusals.size(), force ? 2u : 3u);
    EXPECT_EQ(patch.Refusals[0].Reason,
              "Rules.txt: no Speed line for AScout in its section [ATScout]; apply changes lines but adds none");
    EXPECT_FALSE(patch.Refusals[0].StaleOldValue);
    if (!force) {
      EXPECT_EQ(patch.Refusals[1].Line, 3);
      EXPECT_EQ(patch.Refusals[1].Reason, "Rules.txt: AScout Health is '120', not '100' as the patch expects");
      EXPECT_TRUE(patch.Refusals[1].StaleOldValue);
    }
    EXPECT_EQ(patch.Refusals.back().Reason, "Rules.txt: no section [GUMaker] for SMaker");
    ASSERT_EQ(patch.Changes.size(), force ? 2u : 1u);
    EXPECT_EQ(patch.Changes[0].New.Text, "50");  // its old value is the edited one
  }
}

TEST_F(RulesFixture, ReadsAPatchInBoundedMemory) {
  WriteBytes(dir / "huge.patch", "");
  fs::resize_file(dir / "huge.patch", std::uintmax_t{1} << 31);
  try {
    ReadPatchFile(dir / "huge.patch", catalog);
    ADD_FAILURE() << "a patch of 2 GB was read";
  } catch (const ERefusal& refusal) {
    EXPECT_STREQ(refusal.what(), "larger than 16 MiB, which no patch is");
  }
  WriteBytes(dir / "notes.patch", std::string(kLargestPatch - 1, '#') + "\n");
  EXPECT_TRUE(ReadPatchFile(dir / "notes.patch", catalog).Changes.empty());
  EXPECT_EQ(ErrorOf([&] { ReadPatchFile(dir / "absent.patch", catalog); }), "File not found");
}

}  // namespace
}  // namespace klvr::test
