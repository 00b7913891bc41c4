// klvr-rules import: the values of a CSV of units, as dump --format csv writes it and spreadsheets write
// it back, as changes of a rules file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "rules/catalog.h"
#include "rules/records.h"

namespace klvr {

// A value cell of the CSV: the unit its row names by key, the field of its column, its text in the rules
// file's bytes; its record, counted from 1 with the header.
struct TCsvCell {
  int Unit;
  TField Field;
  std::string Text;
  std::size_t Record;
};

struct TCsvRefusal {
  std::size_t Record;
  std::string Reason;
};

struct TCsvValues {
  std::vector<TCsvCell> Cells;
  std::vector<TCsvRefusal> Refusals;
};

// The cells of CSV text (UTF-8 with or without a byte order mark, else Windows-1252): its header names
// "key" and any of "index", "Cost", "BuildTime", "Speed", "Health"; each row a unit of the catalog by its
// key, once; each value a text a rules file can hold. An ERefusal for text that is no CSV of at most one
// more record than the catalog's units, for an unknown column or no key column.
TCsvValues CsvValues(std::string_view bytes, const TUnitCatalog& catalog);

// The changes the cells make in the units as read from file: a value equal to the unit's, or an empty cell
// where the field holds no value, changes nothing; every other one is checked as set checks it (a refused
// one goes into refusals, named by its record).
TValueChanges CsvChanges(const TCsvValues& values, const TUnitCatalog& catalog, const TUnits& units,
                         std::string_view file, std::vector<TCsvRefusal>& refusals);

}  // namespace klvr
