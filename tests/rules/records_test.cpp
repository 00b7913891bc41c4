/*
 * Checks the two copies kept of each unit: LoadedUnits for what a file gave and CurrentUnits for
 * what edits made of it. RecordSectionFound and RecordValue write both, storing writes only the
 * current copy, and RestoreUnit puts the loaded one back over it. Each copy also keeps the set of
 * fields it holds, which tells an empty value from none. The last test covers the comparison of
 * values taken from texts, changes and units.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "rules/records.h"
#include "tests/rules/stored_values.h"

namespace klvr {
namespace {

class Records : public ::testing::Test {
 protected:
  void SetUp() override {
    // The catalog comes first because the records are sized from it.
    BuildCatalog(catalog);
    SizeRecords(records, catalog);
  }
  TUnitCatalog catalog;
  TUnitRecords records;
};

TEST_F(Records, AreSizedEmpty) {
  // A wrong size ends the test here, before an element is read by index below.
  ASSERT_EQ(records.CurrentUnits.size(), 88u);
  ASSERT_EQ(records.LoadedUnits.size(), 88u);
  EXPECT_EQ(records.CurrentUnits[5], TUnit{});
}

TEST_F(Records, FindUnitSeesOnlyLoadedUnitsOfItsOwnPage) {
  // Index 0 is a valid result, so finding nothing has to differ from finding unit 0.
  EXPECT_FALSE(FindUnit(records, 'A', "Scout"));
  RecordSectionFound(records, catalog, 0);
  EXPECT_EQ(FindUnit(records, 'A', "Scout"), 0);
  EXPECT_FALSE(FindUnit(records, 'H', "Scout"));
  // Units 0 and 25 are both named Scout, on pages A and H; the page letter decides which one is
  // found. Letter case counts in the name, and an unknown page finds nothing.
  RecordSectionFound(records, catalog, 25);
  EXPECT_EQ(FindUnit(records, 'H', "Scout"), 25);
  RecordSectionFound(records, catalog, 31);
  EXPECT_FALSE(FindUnit(records, 'A', "Buzzsaw"));
  EXPECT_FALSE(FindUnit(records, 'H', "buzzsaw"));
  EXPECT_FALSE(FindUnit(records, 'Q', "Scout"));
}

TEST_F(Records, RecordValueSetsBothCopiesAndStoreOnlyTheCurrent) {
  RecordSectionFound(records, catalog, 3);
  RecordValue(records, 3, TField::Cost, "100");
  RecordValue(records, 3, 7);
  // An empty Health is still a value, so the field becomes held. BuildTime is left out here and
  // stays not held.
  test::Store(records, 3, {.Cost = "250", .Health = ""});
  EXPECT_EQ(records.LoadedUnits[3], (TUnit{"ASniper", "100", "", 7, "", {TField::Cost, TField::Speed}}));
  // A field given as nothing keeps what it held: a value for the speed, none for the build time.
  EXPECT_EQ(records.CurrentUnits[3],
            (TUnit{"ASniper", "250", "", 7, "", {TField::Cost, TField::Speed, TField::Health}}));
  RestoreUnit(records, 3);
  EXPECT_EQ(records.CurrentUnits[3], records.LoadedUnits[3]);
}

TEST_F(Records, RestoreOfAStoredButUnreadUnitGivesEmptyValues) {
  // No section was recorded for this unit, so its loaded copy is empty. Restoring therefore clears
  // the held fields along with the values.
  test::Store(records, 10, {.Cost = "1", .BuildTime = "2", .Speed = 3, .Health = "4"});
  EXPECT_EQ(records.CurrentUnits[10].Held, TFieldSet::All());
  RestoreUnit(records, 10);
  EXPECT_EQ(records.CurrentUnits[10], TUnit{});
}

TEST_F(Records, ChangesSetTheirFieldsInOrderAndAFieldMayBeGivenNoValue) {
  const std::string longText(300, 'x');  // on the heap
  RecordSectionFound(records, catalog, 31);
  RecordValue(records, 31, TField::BuildTime, "12");
  // One list may change several units. Speed takes its number, -3, and not its text. The final
  // true gives BuildTime no value, so the "12" it held is dropped from the current copy, while the
  // empty Health of unit 30 counts as held.
  StoreUnit(records, {{31, TField::Cost, "5"},
                      {31, TField::Cost, longText},  // the last change of a field counts
                      {31, TField::Speed, {}, -3},
                      {31, TField::BuildTime, "", 0, true},
                      {30, TField::Health, ""}});
  EXPECT_EQ(records.CurrentUnits[31], (TUnit{"HBuzzsaw", longText, "", -3, "", {TField::Cost, TField::Speed}}));
  EXPECT_EQ(records.CurrentUnits[30], (TUnit{"", "", "", 0, "", {TField::Health}}));
  EXPECT_EQ(records.LoadedUnits[31], (TUnit{"HBuzzsaw", "", "12", 0, "", {TField::BuildTime}}));

  // The value of each field, held or not, as a change gives it back exactly.
  const TUnit stored = records.CurrentUnits[31];
  TUnit copy;
  // The changes below carry only field values, so the key is set by hand for the whole units to
  // compare equal.
  copy.Key = "HBuzzsaw";
  for (const TFieldKey& key : kFieldKeys) copy.Set(ValueOf(stored, 31, key.Field));
  EXPECT_EQ(copy, stored);
}

// Speeds are the same when they are the same whole number, texts when they are the same bytes.
TEST(SameValue, SpeedsByTheirWholeNumberTextsByTheirBytes) {
  struct TCase {
    TField Field;
    std::string_view A, B;
    bool Same;
  };
  // The field picks the rule: "4" and "4.5" are the same speed, 4, but as build times they are
  // different texts.
  const TCase cases[] = {
      {TField::Speed, "4", "4.5", true},   {TField::Speed, "12", "12 ;fast", true}, {TField::Speed, "4", "5", false},
      {TField::Speed, "-2", "-2", true},   {TField::Cost, "5", "5 ", false},        {TField::Cost, "", "", true},
      {TField::Health, "90", "90", true},  {TField::BuildTime, "4.5", "4", false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(SameValue(ComparedText(c.Field, c.A), ComparedText(c.Field, c.B)), c.Same) << c.A << " | " << c.B;
  }
  TUnit unit;
  unit.SetSpeed(4);
  unit.Set(TField::Cost, "5");
  // The text is cut to 4 before comparing, so it matches the number the unit holds.
  EXPECT_TRUE(SameValue(ComparedText(TField::Speed, "4.75"), Compared(unit, TField::Speed)));
  EXPECT_TRUE(SameValue(Compared(TValueChange{0, TField::Cost, "5"}), Compared(unit, TField::Cost)));
  EXPECT_FALSE(SameValue(ComparedText(TField::Cost, "5"), Compared(unit, TField::Speed)));  // another field
}

}  // namespace
}  // namespace klvr
