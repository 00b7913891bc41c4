/*
 * Checks how the text of a rules file becomes unit values, from single lines up to whole files.
 * The first tests check how a speed is cut, how a value line is split and which bytes a value may
 * hold. The later ones write bytes to a file in the fixture's folder with Read, which parses it
 * into the records, and then compare Unit(i), the current copy, and at times the loaded copy. Read
 * adds to what the records already hold, so a test that needs a fresh start within its body calls
 * SizeRecords first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "rules/line_kinds.h"
#include "tests/rules/rules_fixture.h"

namespace klvr::test {
namespace {

struct TSpeedCase {
  std::string Value;
  // Empty when the value is refused. Error then holds the expected message, while an accepted
  // value has an empty Error, because ErrorOf returns an empty text when nothing is thrown.
  std::optional<std::int32_t> Speed;
  std::string Error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TSpeedCase. Failure output then shows the quoted value instead of raw bytes.
void PrintTo(const TSpeedCase& c, std::ostream* out) { *out << '"' << c.Value << '"'; }

class SpeedLine : public RulesFixture, public ::testing::WithParamInterface<TSpeedCase> {};

TEST_P(SpeedLine, GivesTheNumberBeforeItsFirstDotOrBlank) {
  const TSpeedCase& c = GetParam();
  const std::string error = ErrorOf([&] { Read("[ATScout]\r\nSpeed = " + c.Value + "\r\n"); });
  EXPECT_EQ(error, c.Error);
  if (c.Speed) {
    EXPECT_EQ(Unit(0).Speed, *c.Speed);
  }
}

// A dot or blank cuts the text before it is converted: "12.75" gives 12 and "7 ; slow" gives 7. In
// "7;slow" neither comes up, so the whole text is converted and refused. 2147483647 is the largest
// 32-bit signed value; one more is an error and does not wrap.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedLine,
    ::testing::Values(TSpeedCase{"2.5", 2, ""}, TSpeedCase{"12.75", 12, ""}, TSpeedCase{"0.5", 0, ""},
                      TSpeedCase{"7 ; slow", 7, ""}, TSpeedCase{"100", 100, ""}, TSpeedCase{"5", 5, ""},
                      TSpeedCase{"-3", -3, ""}, TSpeedCase{"7\t", 7, ""}, TSpeedCase{"+4", 4, ""},
                      TSpeedCase{"2147483647", 2147483647, ""},
                      TSpeedCase{"", std::nullopt, "'' is not a valid integer value"},
                      TSpeedCase{"x", std::nullopt, "'x' is not a valid integer value"},
                      TSpeedCase{"7;slow", std::nullopt, "'7;slow' is not a valid integer value"},
                      TSpeedCase{"+-3", std::nullopt, "'+-3' is not a valid integer value"},
                      TSpeedCase{"2147483648", std::nullopt, "'2147483648' is not a valid integer value"},
                      TSpeedCase{"-99999999999", std::nullopt, "'-99999999999' is not a valid integer value"}));

struct TKeyLineCase {
  std::string Line;
  // Empty when the line is not a value line; Value is then not compared.
  std::optional<TField> Field;
  std::string Value;
};

TEST(ValueLine, NeedsTheKeyNameThenBlanksAndAnEqualsSign) {
  // Blanks around the equals sign are dropped but those after the value stay, so "Cost \t=\t 5  "
  // gives "5  ". A comment is part of the value too. A longer name such as "CostX", a leading
  // space or another case makes the line no value line.
  const TKeyLineCase cases[] = {
      {"Cost = 1200 ;comment", TField::Cost, "1200 ;comment"},
      {"Cost=5", TField::Cost, "5"},
      {"Cost \t=\t 5  ", TField::Cost, "5  "},
      {"Cost =", TField::Cost, ""},
      {"BuildTime = 40", TField::BuildTime, "40"},
      {"Speed = 3", TField::Speed, "3"},
      {"Health = 700 // tough", TField::Health, "700 // tough"},
      {"CostX = 7", std::nullopt, ""},
      {"SpeedType = Foot", std::nullopt, ""},
      {"HealthBar = 1", std::nullopt, ""},
      {" Cost = 7", std::nullopt, ""},
      {"cost = 7", std::nullopt, ""},
      {"Cost 7", std::nullopt, ""},
      {"Cost", std::nullopt, ""},
      {"", std::nullopt, ""},
  };
  for (const TKeyLineCase& c : cases) {
    const std::optional<TValueLine> line = ParseValueLine(c.Line);
    // This has to be an ASSERT, which leaves the test on a mismatch: the checks below dereference
    // c.Field whenever a line was parsed.
    ASSERT_EQ(line.has_value(), c.Field.has_value()) << c.Line;
    if (line) {
      EXPECT_EQ(line->Field, *c.Field) << c.Line;
      EXPECT_EQ(line->Value, c.Value) << c.Line;
    }
  }
}

constexpr char kScout[] = "[ATScout]\r\nCost = 50\r\nBuildTime = 12\r\nSpeed = 8\r\nHealth = 90\r\n";

TEST(ValueText, RefusesWhatWouldEndTheLineOrTheFileAndNul) {
  // The reader takes CR and LF each as a line end and stops at Ctrl-Z (0x1a). Written out,
  // "1\r\n2" would come back as "1", with "2" on a line of its own.
  for (const std::string_view value : {"1\r", "\n", "1\r\n2", "\x1a", "12\x1a"}) {
    EXPECT_EQ(ErrorOf([&] { CheckValueText(value, "Health"); }),
              "The Health field holds a line break or Ctrl-Z, which a rules file cannot store")
        << testing::PrintToString(value);
  }
  // The lengths are given because a string_view made from a plain literal stops at the first NUL.
  // The space after \0 in the second text keeps the following 0 from becoming part of the octal
  // escape.
  for (const std::string_view value : {std::string_view("\0", 1), std::string_view("6\0 0", 4)}) {
    EXPECT_EQ(ErrorOf([&] { CheckValueText(value, "Cost"); }),
              "The Cost field holds a NUL byte, which a rules file cannot store")
        << testing::PrintToString(value);
  }
  std::string everyOtherByte;
  // The counter is an int because an unsigned char would wrap before reaching 256 and never end
  // the loop. The text gets 255 - 3 = 252 different bytes, those above 127 included.
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n' && byte != 26) everyOtherByte += static_cast<char>(byte);
  }
  EXPECT_EQ(ErrorOf([&] { CheckValueText(everyOtherByte, "Cost"); }), "");
}

// Read into empty records, a field holds a value exactly where the unit's sections have its line: what
// set and apply rely on to refuse a value that no line could take.
TEST_F(RulesFixture, FindsTheFieldsThatAUnitsSectionsHaveLinesFor) {
  Read("[ATScout]\r\nCost = 1\r\nHealth = 2\r\nSpeed = 3\r\n"  // a Speed line after Health counts not
       "[ATSniper]\r\nBuildTime = 4\r\n"
       "[ATScout]\r\nBuildTime = 5\r\nCost = 6\r\n");
  // The fields of both scout sections add up: Cost and Health from the first, BuildTime from the
  // second. Unit 1 has no section, so it holds nothing.
  EXPECT_EQ(Unit(0).Held, (TFieldSet{TField::Cost, TField::Health, TField::BuildTime}));
  EXPECT_EQ(Unit(3).Held, TFieldSet{TField::BuildTime});
  EXPECT_EQ(Unit(1).Held, TFieldSet{});
}

TEST_F(RulesFixture, ReadsEveryLineEndAlike) {
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    // Without this, values from the round before would stay and hide a line end that is not
    // recognised.
    SizeRecords(records, catalog);
    Read("[ATScout]" + end + "Cost = 50" + end + "BuildTime = 12" + end + "Speed = 8" + end + "Health = 90" + end);
    EXPECT_EQ(Unit(0), (TUnit{"AScout", "50", "12", 8, "90", TFieldSet::All()})) << testing::PrintToString(end);
    EXPECT_EQ(records.LoadedUnits[0], Unit(0));
  }
  SizeRecords(records, catalog);
  // "\r\r" and "\n\n" each make an empty line, which does not end the section, and the last line
  // counts without a line end. Speed has no line, so it stays 0 and is missing from the held
  // fields.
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
  // Unit 1 has a section before and after that of unit 0. The later one wins, so its cost goes
  // from 11 to 33.
  Read("[ATKindjal]\r\nCost = 11\r\n[ATScout]\r\nCost = 22\r\n[ATKindjal]\r\nCost = 33\r\n");
  EXPECT_EQ(Unit(0).Cost, "22");
  EXPECT_EQ(Unit(1).Cost, "33");
}

TEST_F(RulesFixture, HeadersMatchOnlyWithTheirExactSpacesAndComment) {
  // The leading space belongs to some headers: unit 7 is found with it, while unit 6 is not found
  // without it. Case counts as well, so "[atscout]" does not start the section of unit 0.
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
  // The part of the line before the Ctrl-Z still counts, so Cost is "5"; the BuildTime line behind
  // it is not read.
  Read("[ATScout]\r\nCost = 5\x1a\r\nBuildTime = 6\r\n");
  EXPECT_EQ(Unit(0), (TUnit{"AScout", "5", "", 0, "", {TField::Cost}}));
}

TEST_F(RulesFixture, ASecondReadKeepsWhatItsFileLacks) {
  Read(kScout);
  // Storing changes only the current copy. The next read has to set Cost in both copies, or they
  // would differ in the comparison below.
  StoreUnit(records, 0, "edited", "12", 8, "90");
  Read("[ATScout]\r\nCost = 60\r\n[ATSniper]\r\nCost = 7\r\n");
  EXPECT_EQ(Unit(0), (TUnit{"AScout", "60", "12", 8, "90", TFieldSet::All()}));
  EXPECT_EQ(records.LoadedUnits[0], Unit(0));
  Read("");
  EXPECT_EQ(Unit(0).Cost, "60");
  EXPECT_EQ(Unit(3).Cost, "7");
}

TEST_F(RulesFixture, KeepsWhatWasReadBeforeABadSpeed) {
  // The error ends the read at the Speed line. Cost was recorded by then, and the sniper's section
  // is not reached.
  EXPECT_EQ(ErrorOf([&] { Read("[ATScout]\r\nCost = 5\r\nSpeed = fast\r\n[ATSniper]\r\nCost = 6\r\n"); }),
            "'fast' is not a valid integer value");
  EXPECT_EQ(Unit(0).Cost, "5");
  EXPECT_FALSE(IsLoaded(Unit(3)));
}

TEST_F(RulesFixture, ReportsFileErrorsWithTheirMessages) {
  std::filesystem::create_directory(dir / "folder");
  // A missing file in an existing folder has its own message; a missing folder and an empty path
  // share another. Opening a folder as if it were a file is refused as an access error.
  EXPECT_EQ(ErrorOf([&] { ReadRules(dir / "absent.txt", catalog, records); }), "File not found");
  EXPECT_EQ(ErrorOf([&] { ReadRules(dir / "absent" / "Rules.txt", catalog, records); }), "Invalid filename");
  EXPECT_EQ(ErrorOf([&] { ReadRules("", catalog, records); }), "Invalid filename");
  EXPECT_EQ(ErrorOf([&] { ReadRules(dir / "folder", catalog, records); }), "File access denied");
}

TEST_F(RulesFixture, ReadsLinesLongerThanItsBuffer) {
  // Three million bytes stay below the 16 MiB limit for a value. The Health line behind it shows
  // that the reader finds its place again after the long line.
  const std::string longCost(3'000'000, '7');
  Read("[ATScout]\r\nCost = " + longCost + "\r\nHealth = 1\r\n");
  EXPECT_EQ(Unit(0).Cost, longCost);
  EXPECT_EQ(Unit(0).Health, "1");
}

}  // namespace
}  // namespace klvr::test
