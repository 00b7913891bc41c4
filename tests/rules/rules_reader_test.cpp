// The reader: which lines of which sections give a unit its values, and what an error leaves recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/rules/rules_fixture.h"
#include "tests/rules/stored_values.h"

namespace klvr::test {
namespace {

constexpr char kScout[] = "[ATScout]\r\nCost = 50\r\nBuildTime = 12\r\nSpeed = 8\r\nHealth = 90\r\n";

// Read into empty records, a field holds a value exactly where the unit's sections have its line: what
// set and apply rely on to refuse a value that no line could take.
TEST_F(RulesFixture, FindsTheFieldsThatAUnitsSectionsHaveLinesFor) {
  Read("[ATScout]\r\nCost = 1\r\nHealth = 2\r\nSpeed = 3\r\n"  // a Speed line after Health counts not
       "[ATSniper]\r\nBuildTime = 4\r\n"
       "[ATScout]\r\nBuildTime = 5\r\nCost = 6\r\n");
  EXPECT_EQ(Unit(0).Held, (TFieldSet{TField::Cost, TField::Health, TField::BuildTime}));
  EXPECT_EQ(Unit(3).Held, TFieldSet{TField::BuildTime});
  EXPECT_EQ(Unit(1).Held, TFieldSet{});
}

TEST_F(RulesFixture, ReadsEveryLineEndAlike) {
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    SizeRecords(records, catalog);
    Read("[ATScout]" + end + "Cost = 50" + end + "BuildTime = 12" + end + "Speed = 8" + end + "Health = 90" + end);
    EXPECT_EQ(Unit(0), (TUnit{"AScout", "50", "12", 8, "90", TFieldSet::All()})) << testing::PrintToString(end);
    EXPECT_EQ(records.LoadedUnits[0], Unit(0));
  }
  SizeRecords(records, catalog);
  Read("[ATScout]\nCost = 1\r\rBuildTime = 2\r\n\nHealth = 3");
  EXPECT_EQ(Unit(0), (TUnit{"AScout", "1", "2", 0, "3", {TField::Cost, TField::BuildTime, TField::Health}}));
}

TEST_F(RulesFixture, SectionEndsAfterHealthOrAtTheNextSectionLine) {
  Read(
      "[ATScout]\r\nHealth = 90\r\nCost = 1\r\n"         // after Health nothing counts
      "[ATSniper]\r\nCost = 2\r\n[Other]\r\nSpeed = 9\r\n"  // a foreign section ends it
      "[ATEngineer]\r\nCost = 3\r\n [Spaced]\r\nSpeed = 9\r\n"
      "[ATTrike]\r\n; comment\r\nOther = 1\r\nCost = 4\r\n");  // the file ends inside the section
  EXPECT_EQ(Unit(0), (TUnit{"AScout", "", "", 0, "90", {TField::Health}}));
  EXPECT_EQ(Unit(3), (TUnit{"ASniper", "2", "", 0, "", {TField::Cost}}));
  EXPECT_EQ(Unit(4), (TUnit{"AEngineer", "3", "", 0, "", {TField::Cost}}));
  EXPECT_EQ(Unit(5), (TUnit{"ASand bike", "4", "", 0, "", {TField::Cost}}));
}

TEST_F(RulesFixture, EveryCatalogHeaderStartsItsSectionWhateverTheOrder) {
  Read("[ATKindjal]\r\nCost = 11\r\n[ATScout]\r\nCost = 22\r\n[ATKindjal]\r\nCost = 33\r\n");
  EXPECT_EQ(Unit(0).Cost, "22");
  EXPECT_EQ(Unit(1).Cost, "33");
}

TEST_F(RulesFixture, HeadersMatchOnlyWithTheirExactSpacesAndComment) {
  Read(
      "[ATMongoose]\r\nCost = 1\r\n"
      " [ATSonicTank]\r\nCost = 2\r\n"
      "[GUNIABTank]\r\nCost = 3\r\n"
      "[GUNIABTank] //this unit needs to be spectacular!!!!!!!!\r\nCost = 4\r\n"
      "[atscout]\r\nCost = 5\r\n");
  EXPECT_FALSE(IsLoaded(Unit(6)));
  EXPECT_EQ(Unit(7).Cost, "2");
  EXPECT_EQ(Unit(81).Cost, "4");
  EXPECT_FALSE(IsLoaded(Unit(0)));
}

TEST_F(RulesFixture, StopsAtCtrlZ) {
  Read("[ATScout]\r\nCost = 5\x1a\r\nBuildTime = 6\r\n");
  EXPECT_EQ(Unit(0), (TUnit{"AScout", "5", "", 0, "", {TField::Cost}}));
}

TEST_F(RulesFixture, ASecondReadKeepsWhatItsFileLacks) {
  Read(kScout);
  test::Store(records, 0, {.Cost = "edited", .BuildTime = "12", .Speed = 8, .Health = "90"});
  Read("[ATScout]\r\nCost = 60\r\n[ATSniper]\r\nCost = 7\r\n");
  EXPECT_EQ(Unit(0), (TUnit{"AScout", "60", "12", 8, "90", TFieldSet::All()}));
  EXPECT_EQ(records.LoadedUnits[0], Unit(0));
  Read("");
  EXPECT_EQ(Unit(0).Cost, "60");
  EXPECT_EQ(Unit(3).Cost, "7");
}

TEST_F(RulesFixture, KeepsWhatWasReadBeforeABadSpeed) {
  EXPECT_EQ(ErrorOf([&] { Read("[ATScout]\r\nCost = 5\r\nSpeed = fast\r\n[ATSniper]\r\nCost = 6\r\n"); }),
            "'fast' is not a valid integer value");
  EXPECT_EQ(Unit(0).Cost, "5");
  EXPECT_FALSE(IsLoaded(Unit(3)));
}

TEST_F(RulesFixture, ReportsFileErrorsWithTheirMessages) {
  std::filesystem::create_directory(dir / "folder");
  const struct {
    std::filesystem::path Path;
    const char* Error;
  } cases[] = {
      {dir / "absent.txt", "File not found"},
      {dir / "absent" / "Rules.txt", "Invalid filename"},
      {"", "Invalid filename"},
      {dir / "folder", "File access denied"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf([&] { ReadRules(c.Path, catalog, records); }), c.Error) << c.Path;
}

TEST_F(RulesFixture, ReadsLinesLongerThanItsBuffer) {
  const std::string longCost(3'000'000, '7');
  Read("[ATScout]\r\nCost = " + longCost + "\r\nHealth = 1\r\n");
  EXPECT_EQ(Unit(0).Cost, longCost);
  EXPECT_EQ(Unit(0).Health, "1");
}

// The longest value a line may give is read, also behind more blanks than a sensible layout has, and
// with small buffers. One byte more is refused, naming the line whatever the line ends before it, and
// what was read before it stays read.
TEST_F(RulesFixture, RefusesAValueLongerThanTheLongestNamingItsLine) {
  const std::string longest(kMaxValueSize, '7');
  for (const TLineBuffering& buffering : {TLineBuffering{}, TLineBuffering{4096, 4096}}) {
    SizeRecords(records, catalog);
    Read("[ATScout]\r\nCost = " + longest + "\r\nSpeed" + std::string(kValueLineHead, ' ') + "= 4\r\nHealth = " +
             longest,
         buffering);
    EXPECT_EQ(Unit(0).Cost, longest);
    EXPECT_EQ(Unit(0).Speed, 4);
    EXPECT_EQ(Unit(0).Health, longest);
  }
  const std::string tooLong = longest + "7";
  const struct {
    std::string Line;
    std::string Error;
  } cases[] = {
      {"Cost = " + tooLong + "\r\n", "The Cost value on line 6 is longer than 16 MiB, which no rules file holds"},
      {"Health =" + tooLong, "The Health value on line 6 is longer than 16 MiB, which no rules file holds"},
      {"BuildTime = " + std::string(kLongestValueLine, '7'),
       "The BuildTime value on line 6 is longer than 16 MiB, which no rules file holds"},
  };
  for (const auto& c : cases) {
    SizeRecords(records, catalog);
    const TLineBuffering small{4096, 4096};
    EXPECT_EQ(ErrorOf([&] { Read("; one\r\n; two\n; three\r[ATScout]\r\nSpeed = 3\n" + c.Line, small); }), c.Error);
    EXPECT_EQ(Unit(0).Speed, 3);
  }
}

}  // namespace
}  // namespace klvr::test
