// The check of a patch against the records it is meant for: old values against the values, fields
// against the lines.
#include <gtest/gtest.h>

#include <string>

#include "rules/patch_check.h"
#include "rules/patch_reader.h"
#include "tests/rules/rules_fixture.h"
#include "tests/rules/stored_values.h"

namespace klvr::test {
namespace {

constexpr int kScout = 0;

// Values and lines apart: a value stored where the file has no line is still refused, as a save adds
// none, and a stale old value is marked so that the caller may take it all the same.
TEST_F(RulesFixture, ChecksOldValuesAgainstTheValuesAndLinesAgainstTheLines) {
  Read("[ATScout]\r\nCost = 40\r\nHealth = 120\r\n[HKBuzzsaw]\r\nCost = 550\r\n");
  TUnitRecords edited = records;
  test::Store(edited, kScout, {.Cost = "45", .Speed = 7});  // a speed the file has no line for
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

}  // namespace
}  // namespace klvr::test
