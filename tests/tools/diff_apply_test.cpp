// klvr-rules diff, then apply to a copy of OLD, over random small files: the patch always applies, and the
// copy then holds NEW's value wherever the patch could carry it and OLD's elsewhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "rules/catalog.h"
#include "rules/records.h"
#include "rules/rules_reader.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

// Rules files of a few sections of a handful of units (leading-space and comment headers among them) and
// other lines, in any order and layout, with values of few pieces that sometimes hold a NUL byte, a tab or
// a backslash; and another file made of one by changing, dropping and adding lines, so that the two share
// most units and fields and differ in some values.
class TRandomRules {
 public:
  using TLines = std::vector<std::string>;

  explicit TRandomRules(std::uint32_t seed) : random_(seed) {}

  TLines Lines() {
    TLines lines;
    for (int section = 1 + Below(5); section > 0; --section) {
      lines.push_back(Pick(kHeaders));
      for (int line = 1 + Below(6); line > 0; --line) lines.push_back(Line());
    }
    return lines;
  }

  TLines Changed(const TLines& lines) {
    TLines changed;
    for (const std::string& line : lines) {
      if (line.find('[') <= 1) {  // a header: the other file mostly has it too
        if (Below(10) != 0) changed.push_back(line);
        continue;
      }
      switch (Below(10)) {
        case 0: break;
        case 1: changed.push_back(line); changed.push_back(Line()); break;
        case 2: case 3: case 4: changed.push_back(Line()); break;
        default: changed.push_back(line);
      }
    }
    return changed;
  }

  // The lines, each with a line end of any kind.
  std::string File(const TLines& lines) {
    std::string file;
    for (const std::string& line : lines) file += line + LineEnd();
    return file;
  }

 private:
  static inline const std::vector<std::string> kHeaders = {
      "[ATScout]", " [ATMongoose]", "[HKBuzzsaw]", "[GUNIABTank] //this unit needs to be spectacular!!!!!!!!",
      "[Carryall]", "[Other]"};
  static inline const std::vector<std::string> kKeys = {"Cost", "BuildTime", "Speed", "Health"};
  static inline const std::vector<std::string> kLayouts = {" = ", "=", " =", "\t= ", "   =   "};
  static inline const std::vector<std::string> kSpeeds = {"4", "4.5", "12", "-3", "+7", "100", "7 ;slow", "0"};
  static inline const std::vector<std::string> kPieces = {"5",  "50", "a b", "\t", "\\", "#",   "\xe9",
                                                          std::string(1, '\0'), "\x1b", " ", ";x", "\\t"};
  static inline const std::vector<std::string> kOtherLines = {"; a comment", "Note = 1", "", "CostX = 9"};

  int Below(int n) { return std::uniform_int_distribution<>(0, n - 1)(random_); }
  const std::string& Pick(const std::vector<std::string>& from) { return from[Below(static_cast<int>(from.size()))]; }
  std::string LineEnd() { return Pick({"\r\n", "\n", "\r"}); }

  std::string Line() {
    if (Below(5) == 0) return Pick(kOtherLines);
    const std::string& key = Pick(kKeys);
    return key + Pick(kLayouts) + (key == "Speed" ? Pick(kSpeeds) : Value());
  }

  std::string Value() {
    std::string value;
    for (int piece = Below(4); piece > 0; --piece) value += Pick(kPieces);
    return value;
  }

  std::mt19937 random_;
};

class DiffThenApply : public ::testing::Test {
 protected:
  DiffThenApply() { BuildCatalog(catalog); }

  TRun Run(const std::vector<std::string>& args) { return RunProgram(KLVR_RULES_TOOL, args, output.Path()); }

  TUnits UnitsOf(const fs::path& file) const {
    TUnitRecords records;
    SizeRecords(records, catalog);
    ReadRules(file, catalog, records);
    return records.CurrentUnits;
  }

  TTempDir dir;
  TTempDir output;
  TUnitCatalog catalog;
};

// What a patch from oldUnits to newUnits leaves in a copy of OLD: NEW's value where both files hold the
// field and NEW's value holds no NUL byte (which apply refuses, so the patch carries it in a note), OLD's
// elsewhere.
TUnits Expected(const TUnits& oldUnits, const TUnits& newUnits, int& notCarried) {
  TUnits expected = oldUnits;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (!IsLoaded(oldUnits[i]) || !IsLoaded(newUnits[i])) continue;
    for (const TFieldKey& key : kFieldKeys) {
      if (!oldUnits[i].Held.Has(key.Field) || !newUnits[i].Held.Has(key.Field)) continue;
      const TValueChange value = ValueOf(newUnits[i], static_cast<int>(i), key.Field);
      if (value.Text.find('\0') == std::string::npos) {
        expected[i].Set(value);
      } else if (value.Text != oldUnits[i].Text(key.Field)) {
        ++notCarried;
      }
    }
  }
  return expected;
}

TEST_F(DiffThenApply, APatchFromDiffAlwaysAppliesToACopyOfOld) {
  TRandomRules random(20260131);
  const fs::path oldFile = dir / "old.txt", newFile = dir / "new.txt", copy = dir / "Rules.txt";
  const fs::path patch = dir / "changes.patch";
  int applied = 0, totalNotCarried = 0;  // patches with changes; values no patch carried
  for (int round = 0; round < 300; ++round) {
    const TRandomRules::TLines oldLines = random.Lines();
    const std::string oldBytes = random.File(oldLines), newBytes = random.File(random.Changed(oldLines));
    WriteBytes(oldFile, oldBytes);
    WriteBytes(newFile, newBytes);
    WriteBytes(copy, oldBytes);
    SCOPED_TRACE(testing::Message() << "round " << round << ": OLD " << testing::PrintToString(oldBytes)
                                    << " NEW " << testing::PrintToString(newBytes));
    const TRun diff = Run({"diff", oldFile.string(), newFile.string()});
    ASSERT_TRUE(diff.Status == 0 || diff.Status == 1) << diff.Err;
    WriteBytes(patch, diff.Out);
    const TRun apply = Run({"apply", copy.string(), patch.string()});
    ASSERT_EQ(apply.Status, 0) << "patch " << testing::PrintToString(diff.Out) << ": " << apply.Err;
    int notCarried = 0;
    const TUnits expected = Expected(UnitsOf(oldFile), UnitsOf(newFile), notCarried);
    EXPECT_EQ(UnitsOf(copy), expected) << "patch " << testing::PrintToString(diff.Out);
    std::size_t notes = 0;
    for (std::size_t at = 0; (at = diff.Out.find("which no change can carry", at)) != std::string::npos; ++at) ++notes;
    EXPECT_EQ(notes, static_cast<std::size_t>(notCarried)) << testing::PrintToString(diff.Out);
    applied += diff.Status == 1 && diff.Out.find('\t') != std::string::npos;
    totalNotCarried += notCarried;
  }
  // The random files make patches that change values, and values that no patch can carry.
  RecordProperty("patches_with_changes", applied);
  RecordProperty("values_not_carried", totalNotCarried);
  EXPECT_GT(applied, 100);
  EXPECT_GT(totalNotCarried, 10);
}

}  // namespace
}  // namespace klvr::test
