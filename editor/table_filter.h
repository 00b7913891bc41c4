// The filter of the window of all units as the user types it: words, each of which a row's house,
// category or unit must hold in any case ("harkonnen vehicles"); a word after "-" leaves the rows that
// hold it out ("-tank"); a condition on a value column keeps the rows whose value meets it ("cost>500",
// "health<=1000", "speed=0", "build time<100"), with <, <=, >, >=, = and !=, a column named by its caption
// in any case, with or without its space. A value that is no whole number meets no condition; "-" before
// a condition leaves out the rows that meet it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/fields.h"

namespace klvr {

enum class TComparison { Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual };

struct TFilterTerm {
  bool LeavesOut = false;       // "-": the rows the term matches are left out
  std::u16string Word;          // a part of a name; empty for a condition
  std::optional<TField> Field;  // a condition's column
  TComparison Comparison = TComparison::Equal;
  std::string Number;           // a whole number of any length, as typed without its "+"
  bool operator==(const TFilterTerm&) const = default;
};

// Every term must hold; no term keeps every row.
struct TTableFilter {
  std::vector<TFilterTerm> Terms;
  bool operator==(const TTableFilter&) const = default;
};

// A filter's text read, or why the table cannot read it, naming the term: "cost>abc: "abc" is no number".
struct TFilterReading {
  TTableFilter Filter;
  std::u16string Error;  // empty where the text was read
};
TFilterReading ReadFilter(std::u16string_view text);

// A row as the filter sees it: its names, and each field's value as the table shows it (nothing where it
// shows none).
struct TFilterRow {
  std::u16string_view House, Category, Unit;
  std::array<std::optional<std::string>, kFieldCount> Values;
};
bool Keeps(const TTableFilter& filter, const TFilterRow& row);

}  // namespace klvr
