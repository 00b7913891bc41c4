// The rules engine held to the plain model of the format (tests/model) on hand-made files at the edges of
// the format: value lines laid out otherwise than "Key = value", speeds of every shape, every line end, a
// CR LF and a Ctrl-Z across a refill, repeated and touching sections, long lines. Each file is read and
// saved with the usual buffers and with buffers of a few bytes, and saved with its values as read and with
// some changed. The model's own answers for the documented cases come first, so that an agreement means
// something.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rules/catalog.h"
#include "tests/model/engine_check.h"
#include "tests/model/format_model.h"
#ifdef KLVR_SAMPLE_RULES
#include "tests/support/temp_dir.h"
#endif

namespace klvr::test {
namespace {

using model::TModelUnit;

model::THeaders Headers() {
  TUnitCatalog catalog;
  BuildCatalog(catalog);
  model::THeaders headers;
  for (const TUnitIni& row : catalog) headers.push_back(row.Header);
  return headers;
}

// The first unit, [ATScout], as the model reads the file, and the read's error.
struct TModelAnswer {
  const char* File;
  TModelUnit Scout;
  std::optional<std::string> Error;
};

TEST(FormatModel, ReadsTheDocumentedCases) {
  const TModelAnswer answers[] = {
      {"[ATScout]\r\nCost = 1200 ;comment\r\n", {true, "1200 ;comment", {}, {}, {}}, {}},
      {"[ATScout]\r\nCost =1200\r\nHealth =90\r\n", {true, "1200", {}, {}, "90"}, {}},
      {"[ATScout]\r\nCost=5\r\nBuildTime\t=\t7 \r\n", {true, "5", "7 ", {}, {}}, {}},
      {"[ATScout]\r\nCostX = 7\r\n Cost = 8\r\ncost = 9\r\nCost\r\n", {true, {}, {}, {}, {}}, {}},
      {"[ATScout]\r\nSpeed = 12.75\r\n", {true, {}, {}, 12, {}}, {}},
      {"[ATScout]\r\nSpeed = 7 ; slow\r\n", {true, {}, {}, 7, {}}, {}},
      {"[ATScout]\r\nSpeed = 100\r\n", {true, {}, {}, 100, {}}, {}},
      {"[ATScout]\r\nSpeed = +5\r\nHealth = 1\r\nSpeed = 6\r\n", {true, {}, {}, 5, "1"}, {}},
      {"[ATScout]\r\nCost = 1\r\nSpeed =\r\nCost = 2\r\n", {true, "1", {}, {}, {}}, "'' is not a valid integer value"},
      {"[ATScout]\r\nSpeed = +-5\r\n", {true, {}, {}, {}, {}}, "'+-5' is not a valid integer value"},
      // The message shows a backslash and the bytes that are no text escaped, to its end.
      {"[ATScout]\r\nSpeed = a\\n\r\n", {true, {}, {}, {}, {}}, "'a\\\\n' is not a valid integer value"},
      {"[ATScout]\r\nSpeed = 1\x01\x7f\r\n", {true, {}, {}, {}, {}}, "'1\\x01\\x7F' is not a valid integer value"},
      {"[ATScout]\r\nSpeed = 2147483648\r\n", {true, {}, {}, {}, {}}, "'2147483648' is not a valid integer value"},
      {"[ATScout]\nCost = 1\rHealth = 2\r\n", {true, "1", {}, {}, "2"}, {}},
      {"[ATScout]\r\nCost = 5\x1a" "0\r\nHealth = 1\r\n", {true, "5", {}, {}, {}}, {}},
      {"[ATScout]\r\nCost = 1\r\n[Other]\r\nHealth = 2\r\n", {true, "1", {}, {}, {}}, {}},
      {"[ATKindjal]\r\nCost = 11\r\n[ATScout]\r\nCost = 22\r\n[ATScout]\r\nCost = 33\r\n", {true, "33", {}, {}, {}}, {}},
      {"[atscout]\r\nCost = 1\r\n", {}, {}},
  };
  const model::THeaders headers = Headers();
  for (const TModelAnswer& answer : answers) {
    std::vector<TModelUnit> units(headers.size());
    EXPECT_EQ(model::ModelRead(answer.File, headers, units), answer.Error) << answer.File;
    EXPECT_EQ(units[0], answer.Scout) << answer.File;
  }
}

TEST(FormatModel, SavesOnlyTheLinesWhoseValuesDiffer) {
  const model::THeaders headers = Headers();
  std::vector<TModelUnit> units(headers.size());
  const std::string file = "[ATScout]\nCost =1200\r\nSpeed = 4.5\rHealth\t= 90\r\nCost = 1\x1a[ATScout]\r\n";
  ASSERT_EQ(model::ModelRead(file, headers, units), std::nullopt);
  EXPECT_EQ(model::ModelSave(file, headers, units), file);
  units[0].Cost = "1300";
  units[0].Speed = 4;
  units[0].Health = "80";
  EXPECT_EQ(model::ModelSave(file, headers, units), "[ATScout]\nCost = 1300\r\nSpeed = 4.5\rHealth = 80\r\nCost = 1\x1a[ATScout]\r\n");
}

struct TEdgeFile {
  const char* Name;
  std::string Bytes;
};

std::vector<TEdgeFile> EdgeFiles() {
  std::vector<TEdgeFile> files = {
      {"empty", ""},
      {"one CR", "\r"},
      {"Key =X layouts", "[ATScout]\r\nCost =1200\r\nBuildTime =12\r\nSpeed =9\r\nHealth =90\r\n"
                         "[ATSniper]\r\nCost=1200\r\nBuildTime  =  7 \r\nSpeed\t=\t28\r\nHealth=\r\n"},
      {"not value lines", "[ATScout]\r\nCostX = 7\r\n Cost = 8\r\ncost = 9\r\nCost\r\nCost ; = 1\r\nHealth: 5\r\n"},
      {"speeds", "[ATScout]\r\nSpeed = 2.5\r\n[ATSniper]\r\nSpeed = 12.75\r\n[ATEngineer]\r\nSpeed = 0.5\r\n"
                 "[ATTrike]\r\nSpeed = 7 ; slow\r\n[ATRepairUnit]\r\nSpeed = 100\r\n[ATKindjal]\r\nSpeed = +5\r\n"
                 "[ATInfantry]\r\nSpeed = -3\r\n[ATMinotaurus]\r\nSpeed = 007\r\n[ATOrni]\r\nSpeed =\t-2147483648\t\r\n"},
      {"speed of no number", "[ATScout]\r\nCost = 1\r\nSpeed = fast\r\nHealth = 2\r\n[ATSniper]\r\nCost = 3\r\n"},
      {"empty speed", "[ATScout]\r\nSpeed =\r\n"},
      {"speed past 32 bits", "[ATScout]\r\nSpeed = 2147483648\r\n"},
      {"every line end", "[ATScout]\nCost = 1\rBuildTime = 2\r\nSpeed = 3\n\rHealth = 4\r\r\n[ATSniper]\n\nCost = 5"},
      {"CR LF at every place", std::string("[ATScout]\r\nCost = 1\r\n") + "; " + std::string(13, 'x') +
                                   "\r\nBuildTime = 22\r\n\r\n\r\nHealth = 333\r\n"},
      {"Ctrl-Z inside a line", "[ATScout]\r\nCost = 5\x1a" "0\r\nHealth = 1\r\n"},
      {"Ctrl-Z between CR and LF", "[ATScout]\r\nCost = 5\r\x1a\n[ATSniper]\r\nCost = 6\r\n"},
      {"Ctrl-Z at the start", "\x1a[ATScout]\r\nCost = 5\r\n"},
      {"repeated sections", "[ATScout]\r\nCost = 1\r\n[ATSniper]\r\nCost = 2\r\n[ATScout]\r\nCost = 3\r\nHealth = 4\r\n"
                            "[ATScout]\r\nCost = 1\r\nSpeed = 5\r\n"},
      {"touching sections", "[ATKindjal]\r\nCost = 11\r\n[ATScout]\r\nCost = 22\r\n[ATKindjal]\r\nCost = 33\r\n"},
      {"after Health", "[ATScout]\r\nHealth = 90\r\nCost = 1\r\nSpeed = x\r\n[ATSniper]\r\nSpeed = 4\r\n"},
      {"headers with blanks and comments",
       " [ATMongoose]\r\nCost = 1\r\n[GUNIABTank] //this unit needs to be spectacular!!!!!!!!\r\nCost = 2\r\n"
       "[GUNIABTank]\r\nCost = 3\r\n[atscout]\r\nCost = 4\r\n [ATScout]\r\nCost = 5\r\n"},
      {"foreign sections", "[ATScout]\r\nCost = 1\r\n[Other]\r\nCost = 9\r\n [Spaced]\r\nSpeed = 9\r\n[ATSniper]\r\n"
                           " ; [ATScout]\r\nCost = 2\r\n"},
      {"8-bit bytes and NUL", std::string("[ATScout]\r\nCost = \xe9\xff\x80\r\nHealth = \0z\r\nSpeed = 1\0\r\n", 48)},
      {"long lines", "[ATScout]\r\nCost = " + std::string(5000, '9') + "\r\n; " + std::string(100000, 'x') +
                         "\r\n[ATSniper]\r\n" + std::string(70000, ' ') + "\r\nHealth = 1"},
  };
#ifdef KLVR_SAMPLE_RULES
  files.push_back({"the sample", ReadBytes(KLVR_SAMPLE_RULES)});
#endif
  return files;
}

// Some value of each loaded unit changed, and some field of every third made to hold none.
TValueChanges SomeChanges(const TUnits& units) {
  TValueChanges changes;
  for (int i = 0; i < static_cast<int>(units.size()); ++i) {
    if (units[i].Key.empty()) continue;
    const TField field = static_cast<TField>(i % kFieldCount);
    changes.push_back({i, field, "1200 ;new", 42});
    if (i % 3 == 0) changes.push_back({i, static_cast<TField>((i + 1) % kFieldCount), "", 0, true});
  }
  return changes;
}

TEST(FormatModel, TheEngineReadsAndSavesEveryEdgeFileAsTheModelDoes) {
  const TLineBuffering bufferings[] = {{}, {1, 1, nullptr, 1}, {2, 3, nullptr, 2}, {3, 4, nullptr, 5},
                                       {4, 7, nullptr, 3}, {7, 5, nullptr, 64}, {64, 64, nullptr, 64}};
  for (const TEdgeFile& file : EdgeFiles()) {
    for (const TLineBuffering& small : bufferings) {
      for (const bool smallFirst : {true, false}) {
        const model::TEngineRun run{smallFirst ? small : TLineBuffering{}, smallFirst ? TLineBuffering{} : small,
                                    SomeChanges};
        EXPECT_EQ(model::EngineDifference(file.Bytes, run), std::nullopt)
            << file.Name << ", reading " << small.ReadSize << " bytes at a time " << (smallFirst ? "first" : "second");
      }
    }
  }
}

}  // namespace
}  // namespace klvr::test
