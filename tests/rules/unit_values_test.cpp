// The values a user gives for a unit's fields: the unit and the field named, each value checked as a rules
// file can hold it, and the refusal of a field that the file has no line for.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "rules/refusal.h"
#include "rules/unit_values.h"
#include "tests/rules/rules_fixture.h"

namespace klvr::test {
namespace {

// Follows a user's edit from text to record: names are resolved to a catalog index and a field,
// ParseValue turns the text into a change or throws, RequireLine checks what was read for a line
// to change, and StoreUnit puts the change into the current record. The fixture's tests share its
// catalog and records, so Read has to come before a unit is looked at. Refusals are compared by
// their message through ErrorOf, where an empty string means that nothing was refused.
constexpr int kScout = 0;

TEST_F(RulesFixture, NamesAUnitByItsKeyAndAFieldByItsKeyName) {
  EXPECT_EQ(CatalogIndexOf(catalog, "AScout"), kScout);
  EXPECT_EQ(CatalogIndexOf(catalog, "HBuzzsaw"), 31);
  // The key is matched with its case: "HBuzzsaw" is unit 31, "hbuzzsaw" is none.
  EXPECT_EQ(ErrorOf([&] { CatalogIndexOf(catalog, "hbuzzsaw"); }), "unknown unit key 'hbuzzsaw'");
  for (const TFieldKey& field : kFieldKeys) EXPECT_EQ(FieldNamed(field.Name), field.Field) << field.Name;
  // Neither case nor blanks are forgiven: "Speed " with its trailing blank is as unknown as
  // "Armour".
  for (const char* name : {"cost", "Speed ", "", "Armour"}) {
    EXPECT_EQ(ErrorOf([&] { FieldNamed(name); }),
              "unknown field '" + std::string(name) + "' (Cost, BuildTime, Speed or Health)");
  }
}

TEST(UnitValues, TakesAValueOnlyWhereAValueLineCanHoldIt) {
  const struct {
    TField Field;
    std::string Value;
    std::string Error;  // empty when the value is taken
  } cases[] = {
      {TField::Speed, "+4", ""},
      {TField::Speed, "-2147483648", ""},
      {TField::Speed, "4.5", "Speed must be a whole number, not '4.5'"},
      {TField::Speed, "4 ", "Speed must be a whole number, not '4 '"},
      {TField::Speed, "", "Speed must be a whole number, not ''"},
      {TField::Speed, "2147483648", "Speed must be a whole number, not '2147483648'"},
      {TField::Cost, "", ""},
      {TField::Cost, "12 ;c \xe9", ""},
      {TField::BuildTime, "1\r\n", "The BuildTime field holds a line break or Ctrl-Z, which a rules file cannot store"},
      {TField::Health, std::string("6\0", 2), "The Health field holds a NUL byte, which a rules file cannot store"},
  };
  for (const auto& c : cases) {
    std::optional<TValueChange> change;
    // The assignment happens inside the call, so a refused value leaves the change empty and the
    // loop goes on once the message is compared.
    EXPECT_EQ(ErrorOf([&] { change = ParseValue(kScout, c.Field, c.Value); }), c.Error) << c.Value;
    if (!change) continue;
    EXPECT_EQ(change->Field, c.Field) << c.Value;
    // Speed travels as a number and the other fields as text. "+4" is therefore compared as "4",
    // while a Cost must come through byte for byte.
    EXPECT_EQ(c.Field == TField::Speed ? std::to_string(change->Speed) : change->Text,
              c.Field == TField::Speed ? std::to_string(ParseWholeNumber(c.Value)) : c.Value);
  }
}

TEST_F(RulesFixture, RefusesAFieldThatTheFileHasNoLineFor) {
  Read("[ATScout]\r\nCost = 40\r\n");
  EXPECT_EQ(ErrorOf([&] { RequireLine(Unit(kScout), catalog[kScout], TField::Cost, "Rules.txt", "set"); }), "");
  EXPECT_EQ(ErrorOf([&] { RequireLine(Unit(kScout), catalog[kScout], TField::Speed, "Rules.txt", "set"); }),
            "Rules.txt: no Speed line for AScout in its section [ATScout]; set changes lines but adds none");
  // Without the section, the message names the section instead of a line, and the verb passed in
  // does not appear.
  EXPECT_EQ(ErrorOf([&] { RequireLine(Unit(3), catalog[3], TField::Cost, "Rules.txt", "apply"); }),
            "Rules.txt: no section [ATSniper] for ASniper");
}

// A change stores its one field and leaves the others as they were.
TEST_F(RulesFixture, StoresAChangeIntoItsOneField) {
  Read("[ATScout]\r\nCost = 40\r\nBuildTime = 12\r\nSpeed = 4\r\nHealth = 90\r\n");
  // A copy, since the unit's own record changes with each store below.
  const TUnit read = Unit(kScout);
  for (const TFieldKey& field : kFieldKeys) {
    // One change carries both a text and a number; the field decides which is stored, so Speed
    // shows "7" and the others "new".
    StoreUnit(records, {{kScout, field.Field, "new", 7}});
    EXPECT_EQ(ValueText(Unit(kScout), field.Field), field.Field == TField::Speed ? "7" : "new") << field.Name;
    for (const TFieldKey& other : kFieldKeys) {
      if (other.Field == field.Field) continue;
      EXPECT_EQ(ValueText(Unit(kScout), other.Field), ValueText(read, other.Field)) << field.Name << " " << other.Name;
    }
    // Without this the next round would still find "new" in Cost where it expects the 40 that was
    // read.
    RestoreUnit(records, kScout);
  }
}

}  // namespace
}  // namespace klvr::test
