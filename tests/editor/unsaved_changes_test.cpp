/*
 * Checks, on records built in memory, how the editor tells an edited unit from its saved copy and
 * how a finished read enters its records. UnitChanged is tried on a table of current and saved
 * pairs. TakeRead is given a separately filled read record, first for a unit the read found and
 * then for one it did not, and UnitChanged must then see no difference for the first.
 */
#include "editor/unsaved_changes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "rules/catalog.h"
#include "tests/rules/stored_values.h"

namespace klvr {
namespace {

// Cost and speed are set whether or not held names them, so a case can carry a differing value in
// a field that does not count.
TUnit Unit(std::string key, std::string cost, std::int32_t speed, TFieldSet held) {
  TUnit unit;
  unit.Key = std::move(key);
  unit.Cost = std::move(cost);
  unit.Speed = speed;
  unit.Held = held;
  return unit;
}

// A save writes only the fields the current record holds, and only for a loaded unit.
TEST(UnsavedChanges, AUnitChangedWhenASaveWouldWriteAnotherValue) {
  // The last two rows differ in cost and speed, 41 and 5, yet expect false: one holds no field,
  // the other has an empty key.
  const struct {
    const char* Name;
    TUnit Current;
    TUnit Saved;
    bool Changed;
  } cases[] = {
      {"the same values", Unit("AScout", "40", 4, {TField::Cost, TField::Speed}),
       Unit("AScout", "40", 4, {TField::Cost, TField::Speed}), false},
      {"texts compare byte for byte", Unit("AScout", "040", 4, {TField::Cost}), Unit("AScout", "40", 4, {TField::Cost}),
       true},
      {"another speed", Unit("AScout", "40", 5, {TField::Speed}), Unit("AScout", "40", 4, {TField::Speed}), true},
      {"a value where the file held none", Unit("AScout", "40", 4, {TField::Cost}), Unit("AScout", "40", 4, {}), true},
      {"a field the record holds none for is not written", Unit("AScout", "41", 5, {}),
       Unit("AScout", "40", 4, {TField::Cost, TField::Speed}), false},
      {"a unit not loaded has nothing to save", Unit("", "41", 5, {TField::Cost}), Unit("", "", 0, {}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(UnitChanged(c.Current, c.Saved), c.Changed) << c.Name;
}

// What the file gave goes into both records and counts as saved; the other fields keep what they held.
TEST(UnsavedChanges, ATakenReadSetsWhatTheFileGaveAndKeepsTheRest) {
  TUnitCatalog catalog;
  BuildCatalog(catalog);
  TUnitRecords records, read;
  SizeRecords(records, catalog);
  SizeRecords(read, catalog);
  // The read below gives no health, so "typed" can only survive if TakeRead leaves that field
  // alone.
  test::Store(records, 0, {.Cost = "40", .Health = "typed"});
  TUnit saved = records.CurrentUnits[0];
  RecordSectionFound(read, catalog, 0);
  RecordValue(read, 0, TField::Cost, "90");
  // This overload names no field; the 7 is expected back as the speed.
  RecordValue(read, 0, 7);

  TakeRead(records, saved, catalog, read, 0);
  const TUnit& current = records.CurrentUnits[0];
  EXPECT_EQ(current.Key, catalog[0].Key);
  EXPECT_EQ(current.Cost, "90");
  EXPECT_EQ(current.Speed, 7);
  EXPECT_EQ(current.Health, "typed");
  EXPECT_EQ(records.LoadedUnits[0].Cost, "90");
  EXPECT_EQ(saved.Key, catalog[0].Key);
  EXPECT_EQ(saved.Cost, "90");
  EXPECT_EQ(saved.Speed, 7);
  // Without these marks in the saved copy, UnitChanged would see values where the file held none
  // and report a change.
  EXPECT_TRUE(saved.Held.Has(TField::Cost) && saved.Held.Has(TField::Speed));
  EXPECT_EQ(saved.Health, "typed");
  EXPECT_FALSE(UnitChanged(current, saved));

  // TakeRead works on the records in place, so comparing needs a full copy from before the call.
  const TUnitRecords before = records;
  TakeRead(records, saved, catalog, read, 1);  // unit 1 was not in the file
  EXPECT_EQ(records.CurrentUnits, before.CurrentUnits);
  EXPECT_EQ(records.LoadedUnits, before.LoadedUnits);
}

}  // namespace
}  // namespace klvr
