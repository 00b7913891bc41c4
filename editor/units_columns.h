// The columns of the table of all units, one row each in the order they show: a stable id, what the
// column holds (a name, a value, or the compared value beside it), its field, its caption, its alignment
// and whether its cells take an edit. Windows, tests and the fuzz target find a column by its id, never
// by its place; a new column is a row here.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "rules/fields.h"

namespace klvr {

enum class TColumnId {
  House, Category, Unit,
  Cost, ComparedCost, BuildTime, ComparedBuildTime, Speed, ComparedSpeed, Health, ComparedHealth
};

// A compared value shows only while the table compares.
enum class TColumnKind { Name, Value, ComparedValue };

enum class TColumnAlignment { Left, Right };

struct TColumnDescriptor {
  TColumnId Id;
  TColumnKind Kind;
  std::optional<TField> Field;  // the value's; none for a name
  std::u16string_view Caption;  // a compared column's has the source's tag after it
  TColumnAlignment Alignment;
  bool Editable;                // in a unit whose section was read
};

inline constexpr std::array<TColumnDescriptor, 11> kUnitsColumns{{
    {TColumnId::House, TColumnKind::Name, std::nullopt, u"House", TColumnAlignment::Left, false},
    {TColumnId::Category, TColumnKind::Name, std::nullopt, u"Category", TColumnAlignment::Left, false},
    {TColumnId::Unit, TColumnKind::Name, std::nullopt, u"Unit", TColumnAlignment::Left, false},
    {TColumnId::Cost, TColumnKind::Value, TField::Cost, u"Cost", TColumnAlignment::Right, true},
    {TColumnId::ComparedCost, TColumnKind::ComparedValue, TField::Cost, u"Cost", TColumnAlignment::Right, false},
    {TColumnId::BuildTime, TColumnKind::Value, TField::BuildTime, u"Build time", TColumnAlignment::Right, true},
    {TColumnId::ComparedBuildTime, TColumnKind::ComparedValue, TField::BuildTime, u"Build time",
     TColumnAlignment::Right, false},
    {TColumnId::Speed, TColumnKind::Value, TField::Speed, u"Speed", TColumnAlignment::Right, true},
    {TColumnId::ComparedSpeed, TColumnKind::ComparedValue, TField::Speed, u"Speed", TColumnAlignment::Right, false},
    {TColumnId::Health, TColumnKind::Value, TField::Health, u"Health", TColumnAlignment::Right, true},
    {TColumnId::ComparedHealth, TColumnKind::ComparedValue, TField::Health, u"Health", TColumnAlignment::Right,
     false},
}};

constexpr const TColumnDescriptor& ColumnDescriptor(TColumnId id) {
  for (const TColumnDescriptor& column : kUnitsColumns) {
    if (column.Id == id) return column;
  }
  return kUnitsColumns.front();  // every id has its row, as the check below holds
}

static_assert([] {
  if (kUnitsColumns.size() != static_cast<std::size_t>(TColumnId::ComparedHealth) + 1) return false;
  for (const TColumnDescriptor& column : kUnitsColumns) {
    if (&ColumnDescriptor(column.Id) != &column) return false;
    if ((column.Kind == TColumnKind::Name) == column.Field.has_value()) return false;
  }
  return true;
}(), "each column id has one row, and a field exactly when it holds a value");

// A value column, the current value or the compared one.
constexpr bool IsValueColumn(TColumnId id) { return ColumnDescriptor(id).Kind != TColumnKind::Name; }

// The column of a field's value, the current one or the compared one.
constexpr TColumnId ValueColumn(TField field, TColumnKind kind) {
  for (const TColumnDescriptor& column : kUnitsColumns) {
    if (column.Field == field && column.Kind == kind) return column.Id;
  }
  return kUnitsColumns.front().Id;
}

// Where a column shows: among every column of the table, the compared ones only while comparing; nothing
// for a compared one while not comparing.
constexpr std::optional<int> ShownColumnIndex(TColumnId id, bool comparing) {
  int index = 0;
  for (const TColumnDescriptor& column : kUnitsColumns) {
    if (!comparing && column.Kind == TColumnKind::ComparedValue) {
      if (column.Id == id) return std::nullopt;
      continue;
    }
    if (column.Id == id) return index;
    ++index;
  }
  return std::nullopt;
}

}  // namespace klvr
