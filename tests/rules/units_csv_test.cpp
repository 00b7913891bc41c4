// RFC 4180 text as the units' CSV writes it and as spreadsheets write it back.
#include "rules/units_csv.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace klvr {
namespace {

// Covers the two directions of the CSV text and the table built on them. Writing quotes a field
// only when it holds a comma, a quote or a line break, and doubles the quotes inside; reading
// undoes that within a bound, and gives no records at all when the text is malformed or too large.
TEST(UnitsCsv, FieldsAreQuotedWhereTheyMustBe) {
  const struct {
    std::string Text, Field;
  } cases[] = {{"", ""}, {"1500", "1500"}, {"1,500", "\"1,500\""}, {"a \"b\"", "\"a \"\"b\"\"\""},
               {"a\rb", "\"a\rb\""}, {"a\nb", "\"a\nb\""}, {"caf\xE9", "caf\xE9"}};
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.Text), c.Field) << c.Text;
  EXPECT_EQ(CsvLine({"a", "", "b,c"}), "a,,\"b,c\"\r\n");
}

TEST(UnitsCsv, RecordsAreReadAsSpreadsheetsWriteThem) {
  using TRecords = std::vector<TCsvRecord>;
  const TCsvBound bound{3, 3};
  // An empty list means text without records, nullopt a refusal. Blank lines add no record, though
  // "," is one of two empty fields. A quote opens a quoted field only at the field's start, and a
  // lone CR is data.
  const struct {
    std::string Text;
    std::optional<TRecords> Records;
  } cases[] = {
      {"", TRecords{}},
      {"\r\n", TRecords{}},
      {"a,b\r\n1,2\r\n", TRecords{{"a", "b"}, {"1", "2"}}},
      {"a,b\n1,2", TRecords{{"a", "b"}, {"1", "2"}}},
      {"a,b\n\n\n", TRecords{{"a", "b"}}},
      {",\n", TRecords{{"", ""}}},
      {"\"1,5\",\"a\"\"b\",\"x\r\ny\"\n", TRecords{{"1,5", "a\"b", "x\r\ny"}}},
      {"a\rb,c\n", TRecords{{"a\rb", "c"}}},
      {"a\"b\",c", TRecords{{"a\"b\"", "c"}}},
      {"\"open", std::nullopt},
      {"\"a\"b,c", std::nullopt},
      {"1,2,3,4\n", std::nullopt},
      {"1\n2\n3\n4\n", std::nullopt},
      {"1\n2\n3\n", TRecords{{"1"}, {"2"}, {"3"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvRecords(c.Text, bound), c.Records) << c.Text;
  // The bound ends the reading at once, whatever follows.
  EXPECT_EQ(CsvRecords(std::string(1, 'x') + std::string(10 << 20, ','), bound), std::nullopt);
}

TEST(UnitsCsv, TheUnitsAreTheHeaderThenEachLoadedUnitInCatalogOrder) {
  // Unit 0 stays unloaded and gets no row, yet the index column keeps catalog positions, so the
  // first row is 1. A key alone is enough for a row: unit 2 has empty values.
  TUnits units(3);
  units[1].Key = "AKindjal infantry";
  units[1].Set(TField::Cost, "9,0");
  units[2].Key = "ALight infantry";
  EXPECT_EQ(UnitsCsv(units), "index,key,Cost,BuildTime,Speed,Health\r\n"
                             "1,AKindjal infantry,\"9,0\",,,\r\n"
                             "2,ALight infantry,,,,\r\n");
}

}  // namespace
}  // namespace klvr
