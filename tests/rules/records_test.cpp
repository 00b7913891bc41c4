#include <gtest/gtest.h>

#include "rules/records.h"

namespace klvr {
namespace {

class Records : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildCatalog(catalog);
    SizeRecords(records, catalog);
  }
  TUnitCatalog catalog;
  TUnitRecords records;
};

TEST_F(Records, AreSizedEmpty) {
  ASSERT_EQ(records.CurrentUnits.size(), 88u);
  ASSERT_EQ(records.LoadedUnits.size(), 88u);
  EXPECT_EQ(records.CurrentUnits[5], TUnit{});
}

TEST_F(Records, FindUnitSeesOnlyLoadedUnitsOfItsOwnPage) {
  EXPECT_FALSE(FindUnit(records, 'A', "Scout"));
  RecordSectionFound(records, catalog, 0);
  EXPECT_EQ(FindUnit(records, 'A', "Scout"), 0);
  EXPECT_FALSE(FindUnit(records, 'H', "Scout"));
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
  StoreUnit(records, 3, "250", std::nullopt, std::nullopt, "");
  EXPECT_EQ(records.LoadedUnits[3], (TUnit{"ASniper", "100", "", 7, "", {TField::Cost, TField::Speed}}));
  // A field given as nothing keeps what it held: a value for the speed, none for the build time.
  EXPECT_EQ(records.CurrentUnits[3],
            (TUnit{"ASniper", "250", "", 7, "", {TField::Cost, TField::Speed, TField::Health}}));
  RestoreUnit(records, 3);
  EXPECT_EQ(records.CurrentUnits[3], records.LoadedUnits[3]);
}

TEST_F(Records, RestoreOfAStoredButUnreadUnitGivesEmptyValues) {
  StoreUnit(records, 10, "1", "2", 3, "4");
  EXPECT_EQ(records.CurrentUnits[10].Held, TFieldSet::All());
  RestoreUnit(records, 10);
  EXPECT_EQ(records.CurrentUnits[10], TUnit{});
}

}  // namespace
}  // namespace klvr
