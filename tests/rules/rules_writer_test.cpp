// The writer: a save changes only the value lines whose values changed and keeps every other byte, and
// an update that reads and copies in one pass gives what reading, storing and saving give.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/rules/rules_fixture.h"
#include "tests/rules/stored_values.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

struct TRoundTrip {
  const char* Name;
  std::string Bytes;
};

TEST_F(RulesFixture, SaveWithoutEditsKeepsEveryByte) {
  const TRoundTrip files[] = {
      {"crlf", "[ATScout]\r\nCost = 50\r\nBuildTime = 12\r\nSpeed = 8\r\nHealth = 90\r\n"},
      {"lf", "[ATScout]\nCost = 50\nSpeed = 8\nHealth = 90\n"},
      {"cr and mixed", "[ATScout]\rCost = 50\n\rSpeed = 8\r\n\nHealth = 90\r"},
      {"no final line end", "[ATScout]\r\nCost = 50\r\nHealth = 90"},
      {"ctrl-z tail", "[ATScout]\r\nCost = 50\r\n\x1a[ATScout]\r\nCost = tail\r\n\x1a\x1a"},
      {"ctrl-z inside a line", "[ATScout]\r\nCost = 5\x1a" "0\r\n"},
      {"loose layouts", "[ATScout]\r\nCost=50 ;c \r\nBuildTime\t=\t12\r\nSpeed = 2.5\r\nHealth =90\r\n"
                        "[ATSniper]\r\nSpeed = 100 ; fast\r\n"},
      {"leading-space and comment headers",
       " [ATMongoose]\r\nCost = 1\r\n[GUNIABTank] //this unit needs to be spectacular!!!!!!!!\r\nCost = 2\r\n"},
      {"repeated and foreign sections",
       "; top\r\n[Other]\r\nCost = 9\r\n[ATScout]\r\nCost = 1\r\n[ATScout]\r\nCost = 1\r\n[Zed]\r\nHealth = 4\r\n"},
      {"8-bit bytes", "[ATScout]\r\nCost = \xe9\xff\x80 \x81\r\nHealth = \x00z\r\n"},
      {"long line", "[ATScout]\r\nCost = " + std::string(70, '9') + "\r\n; " + std::string(90, 'x') + "\r\n"},
      {"brackets inside lines", "; x[ATScout]\r\n; a [ATScout]\r\n[Y]\r [ATMongoose]\rCost = 3\r\n ;\r\n"},
      {"empty", ""},
  };
  // The usual buffers, and buffers of a few bytes, so that a CR LF pair, a Ctrl-Z and its tail and a long
  // line fall across refills.
  const TLineBuffering bufferings[] = {{}, {1, 1}, {2, 3}, {3, 4}, {4, 7}};
  for (const TLineBuffering& buffering : bufferings) {
    for (const TRoundTrip& file : files) {
      const std::string name = std::string(file.Name) + " (read size " + std::to_string(buffering.ReadSize) + ")";
      SizeRecords(records, catalog);
      Read(file.Bytes, buffering);
      Save(buffering);
      EXPECT_EQ(Saved(), file.Bytes) << name;
      EXPECT_FALSE(fs::exists(Scratch())) << name;
    }
  }
}

#ifdef KLVR_SAMPLE_RULES
TEST_F(RulesFixture, TheBundledSampleLoadsEveryUnitAndSavesBackByteForByte) {
  const std::string sample = ReadBytes(KLVR_SAMPLE_RULES);
  Read(sample);
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    const TUnit& unit = Unit(static_cast<int>(i));
    EXPECT_TRUE(IsLoaded(unit) && unit.Held.Has(TField::Cost) && unit.Held.Has(TField::BuildTime) &&
                unit.Held.Has(TField::Health))
        << catalog[i].Header;
  }
  Save();
  EXPECT_TRUE(Saved() == sample);
}
#endif

TEST_F(RulesFixture, RewritesOnlyTheValuesThatChanged) {
  Read("[ATScout]\r\nCost = 50 ;cheap\r\nBuildTime=12\nSpeed = 2.5\r\nHealth = 90\r\n"
       "[ATSniper]\r\nCost = 7\r\n");
  test::Store(records, 0, {.Cost = "55", .BuildTime = "12", .Speed = 9, .Health = ""});
  Save();
  EXPECT_EQ(Saved(),
            "[ATScout]\r\nCost = 55\r\nBuildTime=12\nSpeed = 9\r\nHealth = \r\n"
            "[ATSniper]\r\nCost = 7\r\n");
}

// A changed line keeps the line end it had, whichever it was, and a last line without one gets none.
TEST_F(RulesFixture, ARewrittenLineKeepsItsLineEnd) {
  Read("[ATScout]\nCost = 1\rBuildTime = 2\r\nSpeed = 3\n\nHealth = 4");
  test::Store(records, 0, {.Cost = "10", .BuildTime = "20", .Speed = 30, .Health = "40"});
  Save();
  EXPECT_EQ(Saved(), "[ATScout]\nCost = 10\rBuildTime = 20\r\nSpeed = 30\n\nHealth = 40");
}

// A section given again and again is written in many small pieces, which fill the output buffer several
// times over; now and then a long line among them goes out on its own.
TEST_F(RulesFixture, ASaveOfManySmallPiecesLosesNoByte) {
  std::string original;
  std::string expected;
  for (int i = 0; original.size() < (5u << 20); ++i) {
    const std::string longLine = i % 40000 == 100 ? std::string(20000, '.') : "";
    const std::string filler = "; round " + std::to_string(i) + longLine + "\r\n";
    original += "[ATScout]\r\nCost = 1\r\n" + filler + "Health = " + std::to_string(i) + "\r\n";
    expected += "[ATScout]\r\nCost = 2\r\n" + filler + "Health = 9\r\n";
  }
  Read(original);
  test::Store(records, 0, {.Cost = "2", .Health = "9"});
  Save();
  EXPECT_TRUE(Saved() == expected);
}

TEST_F(RulesFixture, RewritesARepeatedSectionAtBothPlacesWithTheSameValues) {
  Read("[ATScout]\r\nCost = 1\r\n[X]\r\n[ATScout]\r\nCost = 1\r\n");
  test::Store(records, 0, {.Cost = "2", .BuildTime = "", .Speed = 0, .Health = ""});
  Save();
  EXPECT_EQ(Saved(), "[ATScout]\r\nCost = 2\r\n[X]\r\n[ATScout]\r\nCost = 2\r\n");

  // A value given twice holds the last one read; saving writes that one at both places.
  Read("[ATScout]\r\nCost = 1\r\nCost = 3\r\n");
  Save();
  EXPECT_EQ(Saved(), "[ATScout]\r\nCost = 3\r\nCost = 3\r\n");
}

// The editor read its own file, which gives the scout only a cost; the game's file gives all four values.
// Only what was read or stored reaches the game's file: the other lines are the file's own.
TEST_F(RulesFixture, WritesIntoAnotherFileOnlyTheValuesThatWereReadOrStored) {
  Read("[ATScout]\r\nCost = 50\r\n[ATSniper]\r\n");
  test::Store(records, 3, {.Speed = 6});
  const std::string game =
      "[ATScout]\r\nCost = 100\r\nBuildTime = 20\r\nSpeed = 7\r\nHealth = 300\r\n"
      "[ATSniper]\r\nCost = 9\nSpeed = 2.5\nHealth = 1\n";
  WriteBytes(Rules(), game);
  Save();
  EXPECT_EQ(Saved(),
            "[ATScout]\r\nCost = 50\r\nBuildTime = 20\r\nSpeed = 7\r\nHealth = 300\r\n"
            "[ATSniper]\r\nCost = 9\nSpeed = 6\nHealth = 1\n");
}

TEST_F(RulesFixture, WritesTheRecordsIntoAnotherFileWithoutAddingLines) {
  Read("[ATScout]\r\nCost = 50\r\nHealth = 90\r\n");
  const std::string game = "[ATScout]\r\nCost = 10\r\nHealth = 90\r\n[ATSniper]\r\nCost = 3\r\n";
  WriteBytes(Rules(), game);
  Save();
  // The sniper was never read, so its lines stay; the scout has no Speed line, so none is added.
  EXPECT_EQ(Saved(), "[ATScout]\r\nCost = 50\r\nHealth = 90\r\n[ATSniper]\r\nCost = 3\r\n");
}

// A change made in one pass must give exactly the file that reading, storing and saving gives, also where
// a unit gives one value twice with different texts and the save needs its second pass.
TEST_F(RulesFixture, UpdateGivesWhatReadStoreAndSaveGive) {
  const TRoundTrip files[] = {
      {"plain", "[ATScout]\r\nCost = 50 ;c\r\nBuildTime = 12\r\nSpeed = 2.5\r\nHealth = 90\r\n[ATSniper]\r\nCost = 7\r\n"},
      {"repeated alike", "[ATScout]\r\nCost = 50\r\nSpeed = 4.5\r\n[X]\r\n[ATScout]\r\nCost = 50\r\nSpeed = 4\r\n"},
      {"repeated differently", "[ATSniper]\r\nCost = 1\r\n[ATSniper]\r\nCost = 2\r\n[ATScout]\r\nCost = 5\r\n"},
      {"ctrl-z tail", "[ATScout]\r\nCost = 5\nHealth = 6\r\x1a[ATScout]\r\nCost = 9\r\n"},
  };
  const std::vector<TValueChange> changes = {{0, TField::Cost, "55"}, {0, TField::Speed, "", 9}};
  for (const TLineBuffering& buffering : {TLineBuffering{}, TLineBuffering{3, 2}}) {
    for (const TRoundTrip& file : files) {
      SizeRecords(records, catalog);
      Read(file.Bytes);
      test::Store(records, 0, {.Cost = "55", .Speed = 9});
      Save();
      const std::string expected = Saved();

      WriteBytes(Rules(), file.Bytes);
      TUnitRecords updated;
      SizeRecords(updated, catalog);
      const TRulesSaveLock lock(Rules(), Scratch());
      EXPECT_TRUE(UpdateRules(lock, catalog, updated, changes, [](const TUnitRecords&) { return true; }, buffering));
      EXPECT_EQ(Saved(), expected) << file.Name;
      EXPECT_EQ(updated.CurrentUnits, records.CurrentUnits) << file.Name;
      EXPECT_FALSE(fs::exists(Scratch())) << file.Name;
    }
  }
}

// Every layout of a value line, the value right after "=" among them: read as its value, kept by a save of
// that value and rewritten for any other, the value's own tails among them (what a value taken from the
// wrong place would give), by a save and by an update alike. Each layout stands in a section of its own.
TEST_F(RulesFixture, EveryLayoutOfAValueLineIsReadAndSavedByItsValue) {
  const struct {
    std::string Line;
    TField Field;
    std::string Value;
  } layouts[] = {
      {"Cost =1200", TField::Cost, "1200"},         {"Health =90", TField::Health, "90"},
      {"BuildTime =80 ;c", TField::BuildTime, "80 ;c"}, {"Speed =12", TField::Speed, "12"},
      {"Cost=5", TField::Cost, "5"},                {"Cost   =   7", TField::Cost, "7"},
      {"Cost\t=1200", TField::Cost, "1200"},        {"Cost= 1200 ", TField::Cost, "1200 "},
      {"Cost = 1200", TField::Cost, "1200"},        {"Health =", TField::Health, ""},
      {"Speed=35", TField::Speed, "35"},            {"Cost =  1200", TField::Cost, "1200"},
  };
  // What each round stores: the value itself, its tails without one and two bytes, and a longer one.
  const auto stored = [](const std::string& value, int round) {
    if (round == 0) return value;
    if (round == 3) return value + "0";
    return value.substr(std::min<std::size_t>(value.size(), static_cast<std::size_t>(round)));
  };
  std::string file;
  for (std::size_t i = 0; i < std::size(layouts); ++i) file += catalog[i].Header + "\r\n" + layouts[i].Line + "\r\n";
  for (int round = 0; round < 4; ++round) {
    SizeRecords(records, catalog);
    Read(file);
    TValueChanges changes;
    std::string expected;
    for (std::size_t i = 0; i < std::size(layouts); ++i) {
      const int unit = static_cast<int>(i);
      const TField field = layouts[i].Field;
      const std::string name(KeyName(field));
      const std::string value = stored(layouts[i].Value, round);
      std::string line;
      if (field == TField::Speed) {
        EXPECT_EQ(Unit(unit).Speed, std::stoi(layouts[i].Value)) << layouts[i].Line;
        const std::int32_t speed = value.empty() ? -1 : std::stoi(value);
        changes.push_back({unit, field, "", speed});
        line = value == layouts[i].Value ? layouts[i].Line : name + " = " + std::to_string(speed);
      } else {
        EXPECT_EQ(Unit(unit).Text(field), layouts[i].Value) << layouts[i].Line;
        changes.push_back({unit, field, value});
        line = value == layouts[i].Value ? layouts[i].Line : name + " = " + value;
      }
      expected += catalog[i].Header + "\r\n" + line + "\r\n";
    }
    StoreUnit(records, changes);
    Save();
    EXPECT_EQ(Saved(), expected) << "round " << round;

    WriteBytes(Rules(), file);
    TUnitRecords updated;
    SizeRecords(updated, catalog);
    const TRulesSaveLock lock(Rules(), Scratch());
    EXPECT_TRUE(UpdateRules(lock, catalog, updated, changes, [](const TUnitRecords&) { return true; }));
    EXPECT_EQ(Saved(), expected) << "round " << round << ", update";
  }
}

TEST_F(RulesFixture, AnUpdateItsCheckRefusesLeavesTheFileAsItWas) {
  const std::string original = "[ATScout]\r\nCost = 5\r\n";
  WriteBytes(Rules(), original);
  const TRulesSaveLock lock(Rules(), Scratch());
  EXPECT_EQ(ErrorOf([&] {
              UpdateRules(lock, catalog, records, {{0, TField::Cost, "6"}}, [](const TUnitRecords& read) {
                if (!read.CurrentUnits[0].Held.Has(TField::Health)) throw std::runtime_error("no Health line");
                return true;
              });
            }),
            "no Health line");
  EXPECT_EQ(Saved(), original);
  EXPECT_FALSE(fs::exists(Scratch()));

  // A check may also refuse without an error: nothing is stored or saved.
  EXPECT_FALSE(UpdateRules(lock, catalog, records, {{0, TField::Cost, "6"}}, [](const TUnitRecords&) { return false; }));
  EXPECT_EQ(Unit(0).Cost, "5");
  EXPECT_EQ(Saved(), original);
  EXPECT_FALSE(fs::exists(Scratch()));
}

// Long lines that cannot matter, in a section and outside, are copied byte for byte, in pieces, by a save
// and by an update alike; a value too long to read is refused by both, and the file stays as it was.
TEST_F(RulesFixture, ASaveCopiesLongLinesAsTheyAreAndRefusesAValueTooLongToRead) {
  const std::string longLine(1 << 18, '\0');
  const std::string text = "[ATScout]\r\n" + longLine + "\r\nCost = 1\r\nCostly" + longLine + "\rHealth = 2\r\n" +
                           "[ATScout]" + longLine + "\n" + longLine;
  const std::string expected = "[ATScout]\r\n" + longLine + "\r\nCost = 5\r\nCostly" + longLine + "\rHealth = 6\r\n" +
                               "[ATScout]" + longLine + "\n" + longLine;
  for (const TLineBuffering& buffering : {TLineBuffering{}, TLineBuffering{4096, 4096}}) {
    SizeRecords(records, catalog);
    Read(text, buffering);
    test::Store(records, 0, {.Cost = "5", .Health = "6"});
    Save(buffering);
    EXPECT_TRUE(Saved() == expected) << buffering.ReadSize;

    WriteBytes(Rules(), text);
    TUnitRecords updated;
    SizeRecords(updated, catalog);
    const TRulesSaveLock lock(Rules(), Scratch());
    EXPECT_TRUE(UpdateRules(lock, catalog, updated, test::ChangesOf(0, {.Cost = "5", .Health = "6"}),
                            [](const TUnitRecords&) { return true; }, buffering));
    EXPECT_TRUE(Saved() == expected) << buffering.ReadSize;
  }

  const std::string tooLong = "[ATScout]\r\nCost = 1\r\nHealth = " + std::string(kMaxValueSize + 1, '9');
  const std::string error = "The Health value on line 3 is longer than 16 MiB, which no rules file holds";
  WriteBytes(Rules(), tooLong);
  EXPECT_EQ(ErrorOf([&] { Save(); }), error);
  const TRulesSaveLock lock(Rules(), Scratch());
  EXPECT_EQ(ErrorOf([&] {
              UpdateRules(lock, catalog, records, {{0, TField::Cost, "6"}}, [](const TUnitRecords&) { return true; });
            }),
            error);
  EXPECT_TRUE(Saved() == tooLong);
  EXPECT_FALSE(fs::exists(Scratch()));
}

}  // namespace
}  // namespace klvr::test
