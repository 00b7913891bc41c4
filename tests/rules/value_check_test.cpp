// The check of a value to be written: what would end its line or the file, a NUL byte, and what a later
// read would give otherwise (a blank or a tab at its start) are refused; the check says of every value
// what the writer and the reader themselves make of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/value_check.h"
#include "rules/value_line.h"
#include "tests/rules/rules_fixture.h"
#include "tests/rules/stored_values.h"

namespace klvr::test {
namespace {

TEST(ValueText, RefusesWhatWouldEndTheLineOrTheFileAndNul) {
  for (const std::string_view value : {"1\r", "\n", "1\r\n2", "\x1a", "12\x1a", " 1\r"}) {
    EXPECT_EQ(ErrorOf([&] { CheckValueText(value, "Health"); }),
              "The Health field holds a line break or Ctrl-Z, which a rules file cannot store")
        << testing::PrintToString(value);
  }
  for (const std::string_view value : {std::string_view("\0", 1), std::string_view("6\0 0", 4)}) {
    EXPECT_EQ(ErrorOf([&] { CheckValueText(value, "Cost"); }),
              "The Cost field holds a NUL byte, which a rules file cannot store")
        << testing::PrintToString(value);
  }
  for (const std::string_view value : {" 600", "\t600", " ", "\t\t", "  x  "}) {
    EXPECT_EQ(ErrorOf([&] { CheckValueText(value, "Cost"); }),
              "The Cost value begins with a blank or a tab, which a rules file cannot keep")
        << testing::PrintToString(value);
  }
  // A read refuses a longer value, so a save must not write one.
  EXPECT_EQ(ErrorOf([&] { CheckValueText(std::string(kMaxValueSize, '7'), "Cost"); }), "");
  EXPECT_EQ(ErrorOf([&] { CheckValueText(std::string(kMaxValueSize + 1, '7'), "Cost"); }),
            "The Cost value is longer than 16 MiB, which no rules file holds");
  std::string everyOtherByte;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n' && byte != 26) everyOtherByte += static_cast<char>(byte);
  }
  EXPECT_EQ(ErrorOf([&] { CheckValueText(everyOtherByte, "Cost"); }), "");
  EXPECT_EQ(ValueTextFault(everyOtherByte, "Cost"), std::nullopt);
}

// Every byte at the start, in the middle and at the end of a value, texts that look like other lines,
// and values longer than the reader's buffer.
std::vector<std::string> ValuesToWrite() {
  std::vector<std::string> values = {"", "7", "1200 ;comment", "= 5", "Cost = 5", "[HKBuzzsaw]", " [ATScout]", "  ",
                                     "x ", "x\t", "7 \t ", std::string(100'000, '9'), std::string(3 << 20, 'x') + " "};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    values.push_back(std::string(1, c) + "12");
    values.push_back("1" + std::string(1, c) + "2");
    values.push_back("12" + std::string(1, c));
  }
  return values;
}

class ValueRoundTrip : public RulesFixture {
 protected:
  // What a read gives back after one save wrote values[i] into the field of catalog unit i, for each i;
  // nothing where the read gives no value. The file holds a section of each unit with a line for each
  // text field.
  std::vector<std::optional<std::string>> ReadBack(TField field, const std::vector<std::string>& values);
  // Whether each value comes back from a save of it alone.
  std::vector<bool> ComesBack(TField field, const std::vector<std::string>& values);
};

std::vector<std::optional<std::string>> ValueRoundTrip::ReadBack(TField field, const std::vector<std::string>& values) {
  std::string file;
  for (const TUnitIni& row : catalog) file += row.Header + "\r\nCost = 550\r\nBuildTime = 80\r\nHealth = 800\r\n";
  SizeRecords(records, catalog);
  Read(file);
  TValueChanges changes;
  for (std::size_t i = 0; i < values.size(); ++i) changes.push_back({static_cast<int>(i), field, values[i]});
  StoreUnit(records, changes);
  Save();
  SizeRecords(records, catalog);
  ReadRules(Rules(), catalog, records);
  std::vector<std::optional<std::string>> read;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const TUnit& unit = Unit(static_cast<int>(i));
    read.push_back(unit.Held.Has(field) ? std::optional<std::string>(unit.Text(field)) : std::nullopt);
  }
  return read;
}

// In few saves: each round saves one value into each unit at once. A value that comes back there would
// alone, as a value changes how other lines read only by a line break or a Ctrl-Z, which keeps it from
// coming back itself. One that does not may owe it to another; the first of them is tried alone, the
// rest in the next round.
std::vector<bool> ValueRoundTrip::ComesBack(TField field, const std::vector<std::string>& values) {
  std::vector<bool> comesBack(values.size());
  std::vector<std::size_t> pending(values.size());
  for (std::size_t i = 0; i < pending.size(); ++i) pending[i] = i;
  while (!pending.empty()) {
    const std::size_t count = std::min(pending.size(), catalog.size());
    std::vector<std::string> batch;
    for (std::size_t k = 0; k < count; ++k) batch.push_back(values[pending[k]]);
    const std::vector<std::optional<std::string>> read = ReadBack(field, batch);
    std::vector<std::size_t> next;
    bool triedAlone = false;
    for (std::size_t k = 0; k < count; ++k) {
      if (read[k] == batch[k]) {
        comesBack[pending[k]] = true;
      } else if (!triedAlone) {
        comesBack[pending[k]] = ReadBack(field, {batch[k]})[0] == batch[k];
        triedAlone = true;
      } else {
        next.push_back(pending[k]);
      }
    }
    next.insert(next.end(), pending.begin() + static_cast<std::ptrdiff_t>(count), pending.end());
    pending = std::move(next);
  }
  return comesBack;
}

// A NUL byte comes back from a read, but is refused all the same: it is no character of a text file.
TEST_F(ValueRoundTrip, TheCheckRefusesExactlyTheValuesThatDoNotComeBack) {
  const std::vector<std::string> values = ValuesToWrite();
  for (const TField field : {TField::Cost, TField::BuildTime, TField::Health}) {
    const std::string name(KeyName(field));
    const std::vector<bool> comesBack = ComesBack(field, values);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const bool holdsNul = values[i].find('\0') != std::string::npos;
      EXPECT_EQ(!ValueTextFault(values[i], name).has_value(), comesBack[i] && !holdsNul)
          << name << " " << testing::PrintToString(values[i].substr(0, 40)) << " of " << values[i].size()
          << " bytes";
    }
  }
}

}  // namespace
}  // namespace klvr::test
