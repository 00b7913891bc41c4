// A plain model of the table of all units: its rows (the filter, "Only differences", the sort), what a
// cell shows, and what a cell edit, a paste, a change by and a take of the compared values store.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/units_table.h"
#include "rules/catalog.h"
#include "rules/records.h"
#include "rules/value_change.h"
#include "file_model.h"
#include "table_columns.h"

namespace klvr::fuzz {

// A "Change by" amount: the text the user gives and what the model makes of it, exactly.
struct TAmountModel {
  TBulkKind Kind;
  const char16_t* Text;
  __int128 Numerator, Denominator;  // of the new value per old one, or the amount for the others; 0/0 no number
};

class TTableModel {
 public:
  int ColumnCount() const { return fuzz::ColumnCount(comparing_); }
  TColumnModel Column(int column) const { return ColumnAt(column, comparing_); }
  bool Comparing() const { return comparing_; }
  bool Sorted() const { return sort_.has_value(); }
  bool Filtered() const { return !filter_.empty(); }

  // The table's state as the user sets it; each returns the state it set.
  bool ToggleComparing();
  void SortBy(int column);
  bool ToggleOnlyDifferences();
  // A text the table cannot read keeps the filter before it.
  void Filter(std::u16string filter, bool readable) {
    if (readable) filter_ = std::move(filter);
  }

  // The rows as a plain model has them: the catalog's units whose names hold each word of the filter in
  // any (ASCII) case, none of its words after "-", and whose values meet its conditions, sorted stably by
  // the column; values by number (any length), then by bytes, then empty. The unit of an open cell edit
  // (edited) shows whatever the filter says.
  std::vector<int> Rows(const TUnitRecords& records, const TUnitCatalog& catalog,
                        std::optional<int> edited = std::nullopt) const;
  // What a cell of unit shows: a name, a record's value, or the value last read ("-" for a unit never read).
  std::u16string CellText(const TUnitRecords& records, const TUnitCatalog& catalog, int unit, int column) const;

  // What each of these stores, or nothing when the core refuses it whole. Rows are the core's table's;
  // lines are what the reads gave, the fields a file read has a line for: only those take a value.
  std::optional<TValueChange> CellChange(const TUnitsTable& table, const TUnits& records, const TLines& lines, int row,
                                         int column, std::u16string_view text) const;
  std::optional<std::vector<TValueChange>> ChangeBy(const TUnitsTable& table, const TUnits& records,
                                                    const TLines& lines, const std::vector<TTableCell>& cells,
                                                    const TAmountModel& amount) const;
  // A paste whose first line is the table's header: each line names its unit (each once), its cells a
  // value for a field. A cell that shows the unit's value, or an empty one where the unit's field holds
  // none or has no line, stores nothing; any other takes an edit's refusals. Nothing when one refuses.
  struct TPastedCell {
    int Unit;
    TField Field;
    std::u16string Text;
  };
  static std::optional<std::vector<TValueChange>> PastedByHeader(const TUnits& records, const TLines& lines,
                                                                 const std::vector<TPastedCell>& cells);
  // Compared with the values last read, the cells' fields that differ take those values, each once: a name
  // cell stands for its row's four. Nothing when a field that differs has no line, which refuses the take.
  static std::optional<std::vector<TValueChange>> Taken(const TUnitsTable& table, const TUnitRecords& records,
                                                        const TLines& lines, const std::vector<TTableCell>& cells);

 private:
  struct TSortKey;
  TSortKey KeyOf(const TUnitRecords& records, const TUnitCatalog& catalog, int unit) const;
  static std::string ShownValue(const TUnit& record, TField field);
  static TSortKey ValueKey(const std::string& value);
  // names: the unit's three names in lower case, one a line.
  bool FilterKeeps(const TUnitRecords& records, const std::u16string& names, int unit) const;

  // The sort's column (a name, or a field's, the compared one or not), its direction, the filter, "Only
  // differences", and whether the values last read are compared.
  std::optional<TColumnModel> sort_;
  bool ascending_ = true;
  std::u16string filter_;
  bool onlyDifferences_ = false;
  bool comparing_ = false;
};

// What a cell edit stores: a text as "Set" stores it, a speed as any whole number of 32 bits; nothing for a
// text the cell refuses.
std::optional<TValueChange> EditOf(int unit, TField field, std::u16string_view text);

// The house, category and unit of each catalog unit, as the pages' rows give them, found once.
const std::u16string& UnitName(const TUnitCatalog& catalog, int unit, int name);

}  // namespace klvr::fuzz
