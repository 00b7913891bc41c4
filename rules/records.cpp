/*
 * Keeps the current and loaded record arrays in step with the catalog: a read writes keys and
 * values to both, while edits reach only the current one. SizeRecords has to run first, because
 * recording and storing index with at(), which throws for a row outside the arrays. Restoring
 * takes the same path as editing: the loaded record becomes a list of changes, which StoreUnit
 * then applies.
 */
#include "rules/records.h"

#include <cassert>
#include <utility>

namespace klvr {
namespace {

template <class Unit>
auto& TextOf(Unit& unit, TField field) {
  switch (field) {
    case TField::Cost: return unit.Cost;
    case TField::BuildTime: return unit.BuildTime;
    case TField::Health: return unit.Health;
    case TField::Speed: break;
  }
  // Speed is a number with no text to refer to, so callers branch on it first; with asserts
  // compiled out it would land on Cost.
  assert(false && "Speed is not a text field");
  return unit.Cost;
}

}  // namespace

const std::string& TUnit::Text(TField field) const { return TextOf(*this, field); }

void TUnit::Set(TField field, std::string_view text) {
  TextOf(*this, field) = text;
  Held.Add(field);
}

void TUnit::SetSpeed(std::int32_t speed) {
  Speed = speed;
  Held.Add(TField::Speed);
}

void TUnit::Set(const TValueChange& change) {
  // The value is reset along with its Held bit, since operator== compares both: a cleared field
  // then equals one that was never read.
  if (change.HoldsNone) {
    if (change.Field == TField::Speed) {
      Speed = 0;
    } else {
      TextOf(*this, change.Field).clear();
    }
    Held.Remove(change.Field);
  } else if (change.Field == TField::Speed) {
    SetSpeed(change.Speed);
  } else {
    Set(change.Field, change.Text);
  }
}

TValueChange ValueOf(const TUnit& unit, int index, TField field) {
  const bool holdsNone = !unit.Held.Has(field);
  if (field == TField::Speed) return {index, field, {}, unit.Speed, holdsNone};
  return {index, field, unit.Text(field), 0, holdsNone};
}

void SizeRecords(TUnitRecords& records, const TUnitCatalog& catalog) {
  records.CurrentUnits.assign(catalog.size(), TUnit{});
  records.LoadedUnits.assign(catalog.size(), TUnit{});
}

std::optional<int> FindUnit(const TUnitRecords& records, char houseLetter, std::string_view caption) {
  const std::optional<TPageRange> range = PageRange(houseLetter);
  if (!range) return std::nullopt;
  for (int i = range->First; i <= range->Last && i < static_cast<int>(records.CurrentUnits.size()); ++i) {
    const std::string& key = records.CurrentUnits[i].Key;
    // The key's first character is left out, so key "ABC" matches caption "BC"; the empty test
    // comes first because substr(1) throws on an empty string.
    if (!key.empty() && std::string_view(key).substr(1) == caption) return i;
  }
  return std::nullopt;
}

void StoreUnit(TUnitRecords& records, const TValueChanges& changes) {
  for (const TValueChange& change : changes) records.CurrentUnits.at(change.Unit).Set(change);
}

TValueChanges RestoreChanges(const TUnitRecords& records, int index) {
  TValueChanges changes;
  // Fields that hold none are included, so a value stored since the read is removed again.
  for (const TFieldKey& key : kFieldKeys) changes.push_back(ValueOf(records.LoadedUnits.at(index), index, key.Field));
  return changes;
}

void RestoreUnit(TUnitRecords& records, int index) { StoreUnit(records, RestoreChanges(records, index)); }

void RecordSectionFound(TUnitRecords& records, const TUnitCatalog& catalog, int index) {
  const std::string& key = catalog.at(index).Key;
  records.CurrentUnits.at(index).Key = key;
  records.LoadedUnits.at(index).Key = key;
}

void RecordValue(TUnitRecords& records, int index, TField field, std::string_view text) {
  records.CurrentUnits.at(index).Set(field, text);
  records.LoadedUnits.at(index).Set(field, text);
}

void RecordValue(TUnitRecords& records, int index, std::int32_t speed) {
  records.CurrentUnits.at(index).SetSpeed(speed);
  records.LoadedUnits.at(index).SetSpeed(speed);
}

}  // namespace klvr
