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

std::optional<int> FindUnit(const TUnitRecords& records, char houseLetter, std::string_view caption) {
  const std::optional<TPageRange> range = PageRange(houseLetter);
  if (!range) return std::nullopt;
  for (int i = range->First; i <= range->Last && i < static_cast<int>(records.CurrentUnits.size()); ++i) {
    const std::string& key = records.CurrentUnits[i].Key;
    if (!key.empty() && std::string_view(key).substr(1) == caption) return i;
  }
  return std::nullopt;
}

void StoreUnit(TUnitRecords& records, int index, std::optional<std::string> cost, std::optional<std::string> buildTime,
               std::optional<std::int32_t> speed, std::optional<std::string> health) {
  TUnit& unit = records.CurrentUnits.at(index);
  const std::pair<TField, std::optional<std::string>*> texts[] = {
      {TField::Cost, &cost}, {TField::BuildTime, &buildTime}, {TField::Health, &health}};
  for (const auto& [field, text] : texts) {
    if (!*text) continue;
    MutableTextField(unit, field) = std::move(**text);
    unit.Held.Add(field);
  }
  if (speed) {
    unit.Speed = *speed;
    unit.Held.Add(TField::Speed);
  }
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
  for (TUnit* unit : {&records.CurrentUnits.at(index), &records.LoadedUnits.at(index)}) {
    MutableTextField(*unit, field) = text;
    unit->Held.Add(field);
  }
}

void RecordValue(TUnitRecords& records, int index, std::int32_t speed) {
  for (TUnit* unit : {&records.CurrentUnits.at(index), &records.LoadedUnits.at(index)}) {
    unit->Speed = speed;
    unit->Held.Add(TField::Speed);
  }
}

const std::string& TextField(const TUnit& unit, TField field) {
  return MutableTextField(const_cast<TUnit&>(unit), field);
}

}  // namespace klvr
