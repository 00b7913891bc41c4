/*
 * Turns the text of a CSV into checked changes of units, in two stages. CsvValues needs only the
 * catalog: it maps the header to columns, then each record to a unit and its cells. CsvChanges
 * compares those cells with the units of one loaded file, so it can run again on the same cells
 * when that file is read anew. Trouble with the whole text or its header throws ERefusal, while
 * trouble with one record or cell is collected as a TCsvRefusal and the work goes on.
 */
#include "csv_import.h"

#include <algorithm>
#include <optional>

#include "game/ansi_text.h"
#include "rules/fields.h"
#include "rules/refusal.h"
#include "rules/same_value.h"
#include "rules/unit_values.h"
#include "rules/units_csv.h"

namespace klvr {
namespace {

// Where a column of the header names none of the values.
constexpr int kIndexColumn = -1, kKeyColumn = -2;

// Fields keep their own numbers, which must stay at 0 or above: the row loop tells them from the
// index and key columns by sign.
int ColumnNamed(const std::string& name) {
  if (name == "index") return kIndexColumn;
  if (name == "key") return kKeyColumn;
  for (const TFieldKey& field : kFieldKeys) {
    if (name == field.Name) return static_cast<int>(field.Field);
  }
  throw ERefusal("the column " + name + " is none of index, key, Cost, BuildTime, Speed and Health");
}

// The rules file's bytes of a UTF-8 text, or nothing where a character has none.
std::optional<std::string> Windows1252Of(std::string_view utf8) {
  const std::u16string units = Utf8ToUtf16(utf8).value_or(u"");
  std::string bytes = Utf16ToWindows1252(units);
  // The round trip finds what the conversion could not keep: text that comes back different held a
  // character Windows-1252 lacks.
  if (Windows1252ToUtf16(bytes) != units) return std::nullopt;
  return bytes;
}

}  // namespace

TCsvValues CsvValues(std::string_view bytes, const TUnitCatalog& catalog) {
  // The extra record is the header: a catalog of 50 units allows 51 records.
  const TCsvBound bound{catalog.size() + 1, UnitsCsvHeader().size()};
  const std::optional<std::vector<TCsvRecord>> records = CsvRecords(Utf8OfFileText(bytes), bound);
  if (!records) {
    throw ERefusal("no CSV of at most " + std::to_string(bound.Records) + " records of " +
                   std::to_string(bound.Fields) + " fields");
  }
  if (records->empty()) throw ERefusal("the file is empty");
  std::vector<int> columns;
  for (const std::string& name : records->front()) columns.push_back(ColumnNamed(name));
  const auto key = std::find(columns.begin(), columns.end(), kKeyColumn);
  if (key == columns.end()) throw ERefusal("no key column names the units");
  TCsvValues values;
  // The record that first named each unit; 0 can mean none yet, because the first record after the
  // header is number 2.
  std::vector<std::size_t> recordOfUnit(catalog.size(), 0);
  for (std::size_t r = 1; r < records->size(); ++r) {
    const TCsvRecord& record = (*records)[r];
    const std::size_t number = r + 1;
    const auto refuse = [&](const std::string& reason) { values.Refusals.push_back({number, reason}); };
    if (record.size() != columns.size()) {
      refuse(std::to_string(record.size()) + " fields, where the header has " + std::to_string(columns.size()));
      continue;
    }
    int unit = 0;
    try {
      unit = CatalogIndexOf(catalog, Windows1252Of(record[key - columns.begin()]).value_or(""));
    } catch (const ERefusal& refusal) {
      refuse(refusal.what());
      continue;
    }
    if (recordOfUnit[unit] != 0) {
      refuse(catalog[unit].Key + " is in record " + std::to_string(recordOfUnit[unit]) + " too");
      continue;
    }
    recordOfUnit[unit] = number;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      // A wrong index is refused, but the row's cells are still gathered, so that their trouble is
      // reported in the same run.
      if (columns[c] == kIndexColumn && record[c] != std::to_string(unit)) {
        refuse(catalog[unit].Key + " is index " + std::to_string(unit) + ", not " + record[c]);
      }
      if (columns[c] < 0) continue;
      const TField field = static_cast<TField>(columns[c]);
      if (const std::optional<std::string> text = Windows1252Of(record[c])) {
        values.Cells.push_back({unit, field, *text, number});
      } else {
        refuse(std::string(KeyName(field)) + " of " + catalog[unit].Key +
               " holds a character that a rules file cannot store");
      }
    }
  }
  return values;
}

TValueChanges CsvChanges(const TCsvValues& values, const TUnitCatalog& catalog, const TUnits& units,
                         std::string_view file, std::vector<TCsvRefusal>& refusals) {
  TValueChanges changes;
  for (const TCsvCell& cell : values.Cells) {
    const TUnit& unit = units[cell.Unit];
    const bool held = IsLoaded(unit) && unit.Held.Has(cell.Field);
    // A held value left as it was is skipped before ParseValue, so it cannot be refused.
    if (held && cell.Text == ValueText(unit, cell.Field)) continue;
    if (!held && cell.Text.empty()) continue;
    try {
      TValueChange change = ParseValue(cell.Unit, cell.Field, cell.Text);
      RequireLine(unit, catalog[cell.Unit], cell.Field, file, "import");
      // Catches a value spelled differently but equal by SameValue, which the text comparison
      // above lets through.
      if (SameValue(Compared(change), Compared(unit, cell.Field))) continue;
      changes.push_back(std::move(change));
    } catch (const ERefusal& refusal) {
      refusals.push_back({cell.Record, std::string(KeyName(cell.Field)) + " of " + catalog[cell.Unit].Key + ": " +
                                           refusal.what()});
    }
  }
  return changes;
}

}  // namespace klvr
