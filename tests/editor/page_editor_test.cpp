// A house page's behaviour with no window: a stand-in panel that behaves as the controls do.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <vector>
#include <stdexcept>

#include "editor/field_text.h"
#include "rules/errors.h"
#include "tests/editor/fake_panel.h"
#include "rules/rules_reader.h"
#include "tests/support/temp_dir.h"

namespace klvr {
namespace {

constexpr int kScout = 0;
constexpr int kConYard = 13;

using test::TFakePanel;

class PageEditor : public ::testing::Test {
 protected:
  PageEditor()
      : page(HousePages()[0], records, saved, selected, panel,
             [this](const TValueChanges& changes, std::u16string_view) { StoreUnit(records, changes); }) {
    panel.Editor = &page;
    BuildCatalog(catalog);
    SizeRecords(records, catalog);
    saved = records.CurrentUnits;
  }

  void Read(const std::string& text) {
    test::WriteBytes(dir / "Rules.txt", text);
    ReadRules(dir / "Rules.txt", catalog, records);
  }
  const TUnit& Current(int index) const { return records.CurrentUnits.at(index); }

  test::TTempDir dir;
  TUnitCatalog catalog;
  TUnitRecords records;
  TUnits saved;
  std::optional<int> selected;
  TFakePanel panel;
  TPageEditor page;
};

constexpr char kRules[] =
    "[ATScout]\r\nCost = 40\r\nBuildTime = 120\r\nSpeed = 4\r\nHealth = 120\r\n"
    "[ATKindjal]\r\nCost = 90\r\nBuildTime = 240\r\nSpeed = 35\r\nHealth = 260\r\n"
    "[ATConYard]\r\nCost = 2000\r\nBuildTime = 0\r\nSpeed = 0\r\nHealth = 4000\r\n"
    "[ATSniper]\r\nCost = 70\r\n";

TEST_F(PageEditor, ButtonsDoNothingBeforeAUnitIsShown) {
  Read(kRules);
  page.StoreUnit();
  page.ReloadUnit();
  page.RestoreUnit();
  EXPECT_EQ(panel.Title, u"Name");
  EXPECT_EQ(panel.SpeedLabel, u"");
  EXPECT_EQ(records.CurrentUnits, records.LoadedUnits);
}

TEST_F(PageEditor, ShowsAReadUnitAndClearsForOneNotRead) {
  Read(kRules);
  page.ShowUnit("Scout");
  EXPECT_EQ(selected, kScout);
  EXPECT_EQ(panel.Title, u"Scout");
  EXPECT_EQ(panel.Texts[TField::Cost].Text, u"40");
  EXPECT_EQ(panel.Texts[TField::Health].Text, u"120");
  EXPECT_EQ(panel.Position, 4);
  EXPECT_EQ(panel.SpeedLabel, u"4");

  page.ShowUnit("Construction yard");
  EXPECT_FALSE(panel.Enabled);
  EXPECT_EQ(panel.Position, 1);
  page.ShowUnit("Engineer");  // its section was not read
  EXPECT_EQ(selected, std::nullopt);
  EXPECT_EQ(panel.Title, u"Engineer");
  EXPECT_EQ(panel.Texts[TField::Cost].Text, u"");
  EXPECT_FALSE(panel.Enabled);  // keeps its state
  EXPECT_FALSE(panel.InputEnabled);
  page.StoreUnit();
  EXPECT_EQ(records.CurrentUnits, records.LoadedUnits);
}

// The label tells the record's own speed whenever a unit is shown, the slider's position once the user
// moves it, and nothing for a unit whose section has no Speed line.
TEST_F(PageEditor, SpeedLabelTellsTheUnitsOwnSpeed) {
  Read(kRules);
  struct TCase {
    const char* Caption;
    const char16_t* Label;
    int Position;
    bool SliderEnabled;
  };
  for (const TCase& unit : {TCase{"Scout", u"4", 4, true}, TCase{"Kindjal infantry", u"35", 28, true},
                            TCase{"Construction yard", u"0", 1, false}, TCase{"Sniper", u"", 1, false}}) {
    page.ShowUnit(unit.Caption);
    EXPECT_EQ(panel.SpeedLabel, unit.Label) << unit.Caption;
    EXPECT_EQ(panel.Position, unit.Position) << unit.Caption;
    EXPECT_EQ(panel.Enabled, unit.SliderEnabled) << unit.Caption;
    page.ReloadUnit();
    EXPECT_EQ(panel.SpeedLabel, unit.Label) << "Reset: " << unit.Caption;
    page.RestoreUnit();
    EXPECT_EQ(panel.SpeedLabel, unit.Label) << "Default: " << unit.Caption;
  }
  page.ShowUnit("Engineer");  // not read
  EXPECT_EQ(panel.SpeedLabel, u"");
  page.ShowUnit("Kindjal infantry");
  panel.MoveSlider(20);
  EXPECT_EQ(panel.SpeedLabel, u"20");
}

TEST_F(PageEditor, NoUnitShownTakesNoInput) {
  Read(kRules);
  page.ShowUnit("Scout");
  EXPECT_TRUE(panel.InputEnabled);
  page.ShowUnit("Engineer");  // its section was not read
  EXPECT_FALSE(panel.InputEnabled);
  page.ShowUnit("Sniper");
  EXPECT_TRUE(panel.InputEnabled);
}

TEST_F(PageEditor, OnlyASpeedBelowOneDisablesTheSlider) {
  Read("[ATScout]\r\nSpeed = 1\r\n[ATConYard]\r\nSpeed = 0\r\n");
  page.ShowUnit("Construction yard");
  EXPECT_FALSE(panel.Enabled);
  page.ShowUnit("Scout");
  EXPECT_TRUE(panel.Enabled);
  EXPECT_EQ(panel.Position, 1);
}

TEST_F(PageEditor, SpeedsOutsideTheSliderAreHeldToItAndKeptUntilMoved) {
  Read(kRules);
  page.ShowUnit("Kindjal infantry");
  EXPECT_EQ(panel.Position, 28);
  page.StoreUnit();
  EXPECT_EQ(Current(1).Speed, 35);  // an untouched slider stores nothing
  panel.MoveSlider(27);
  panel.MoveSlider(28);
  page.StoreUnit();
  EXPECT_EQ(Current(1).Speed, 28);
  page.RestoreUnit();
  EXPECT_EQ(Current(1).Speed, 35);
  EXPECT_EQ(panel.Position, 28);
  EXPECT_EQ(panel.SpeedLabel, u"35");

  page.ShowUnit("Construction yard");  // speed 0: the slider is disabled at 1
  EXPECT_FALSE(panel.Enabled);
  page.ReloadUnit();
  EXPECT_EQ(panel.SpeedLabel, u"0");
  page.StoreUnit();
  EXPECT_EQ(Current(kConYard).Speed, 0);
}

TEST_F(PageEditor, SetStoresOnlyFieldsThatHeldAValueOrWereTyped) {
  Read(kRules);
  page.ShowUnit("Sniper");  // only its cost was read
  panel.Type(TField::Cost, u"75");
  page.StoreUnit();
  EXPECT_EQ(Current(3).Cost, "75");
  EXPECT_EQ(Current(3).Held, TFieldSet{TField::Cost});

  // Its section has no Health line: the field takes no typing, and Set stores nothing there.
  EXPECT_FALSE(panel.FieldEnabled.at(TField::Health));
  EXPECT_TRUE(panel.FieldEnabled.at(TField::Cost));
  EXPECT_THROW(panel.Type(TField::Health, u""), std::logic_error);
  panel.Texts[TField::Health] = {u"typed anyway", true};
  page.StoreUnit();
  EXPECT_EQ(Current(3).Held, TFieldSet{TField::Cost});

  page.ShowUnit("Scout");
  panel.Type(TField::BuildTime, u"");
  page.StoreUnit();
  EXPECT_EQ(Current(kScout).BuildTime, "");
  EXPECT_EQ(Current(kScout).Cost, "40");
  page.RestoreUnit();
  EXPECT_EQ(Current(kScout), records.LoadedUnits[kScout]);
  EXPECT_EQ(panel.Texts[TField::BuildTime].Text, u"120");
}

TEST_F(PageEditor, ATextTheFileCannotHoldStoresNothing) {
  Read(kRules);
  page.ShowUnit("Scout");
  panel.Type(TField::Cost, u"41");
  panel.Type(TField::Health, u"\u0141");
  EXPECT_THROW(page.StoreUnit(), EAnsiTextError);
  EXPECT_EQ(Current(kScout).Cost, "40");
  // A read would keep the NUL byte, but it is no character of a text file; a read passes over the blanks
  // after "=", so it would give "\t600" back as "600".
  const struct {
    std::u16string Health;
    const char* Refusal;
  } refused[] = {
      {std::u16string(u"6\0 0", 4), "The Health field holds a NUL byte, which a rules file cannot store"},
      {u"\t600", "The Health value begins with a blank or a tab, which a rules file cannot keep"},
  };
  for (const auto& c : refused) {
    panel.Type(TField::Health, c.Health);
    try {
      page.StoreUnit();
      ADD_FAILURE() << c.Refusal;
    } catch (const EValueTextError& error) {
      EXPECT_STREQ(error.what(), c.Refusal);
    }
    EXPECT_EQ(Current(kScout).Cost, "40");
  }
  panel.Type(TField::Health, u"\u00e9\u20ac");
  page.StoreUnit();
  EXPECT_EQ(Current(kScout).Health, "\xe9\x80");
}

}  // namespace
}  // namespace klvr
