#include "rules/records.h"

#include <cassert>
#include <utility>

namespace klvr {
namespace {

std::string& MutableTextField(TUnit& unit, TField field) {
  switch (field) {
    case TField::Cost: return unit.Cost;
    case TField::BuildTime: return unit.BuildTime;
    case TField::Health: return unit.Health;
    case TField::Speed: break;
  }
  assert(false && "Speed is not a text field");
  return unit.Cost;
}

}  // namespace

void SizeRecords(TUnitRecords& records, const TUnitCatalog& catalog) {
  records.CurrentUnits.assign(catalog.size(), TUnit{});
  records.LoadedUnits.assign(catalog.size(), TUnit{});
}

bool IsLoaded(const TUnit& unit) { return !unit.Key.empty(); }

std::optional<int> FindUnit(const TUnitRecords& records, char houseLetter, std::string_view caption) {
  const std::optional<TPageRange> range = PageRange(houseLetter);
  if (!range) return std::nullopt;
  for (int i = range->First; i <= range->Last && i < static_cast<int>(records.CurrentUnits.size()); ++i) {
    const std::string& key = records.CurrentUnits[i].Key;
    if (!key.empty() && std::string_view(key).substr(1) == caption) return i;
  }
  return std::nullopt;
}

void StoreUnit(TUnitRecords& records, int index, std::string cost, std::string buildTime, std::int32_t speed,
               std::string health) {
  TUnit& unit = records.CurrentUnits.at(index);
  unit.Cost = std::move(cost);
  unit.BuildTime = std::move(buildTime);
  unit.Speed = speed;
  unit.Health = std::move(health);
}

void RestoreUnit(TUnitRecords& records, int index) {
  records.CurrentUnits.at(index) = records.LoadedUnits.at(index);
}

void RecordSectionFound(TUnitRecords& records, const TUnitCatalog& catalog, int index) {
  const std::string& key = catalog.at(index).Key;
  records.CurrentUnits.at(index).Key = key;
  records.LoadedUnits.at(index).Key = key;
}

void RecordValue(TUnitRecords& records, int index, TField field, std::string_view text) {
  MutableTextField(records.CurrentUnits.at(index), field) = text;
  MutableTextField(records.LoadedUnits.at(index), field) = text;
}

void RecordValue(TUnitRecords& records, int index, std::int32_t speed) {
  records.CurrentUnits.at(index).Speed = speed;
  records.LoadedUnits.at(index).Speed = speed;
}

const std::string& TextField(const TUnit& unit, TField field) {
  return MutableTextField(const_cast<TUnit&>(unit), field);
}

}  // namespace klvr
