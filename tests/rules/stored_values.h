// Values for a test to store into a unit's current record, each field named: a field left out keeps
// what it held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "rules/records.h"

namespace klvr::test {

struct TStoredValues {
  std::optional<std::string> Cost = std::nullopt;
  std::optional<std::string> BuildTime = std::nullopt;
  std::optional<std::int32_t> Speed = std::nullopt;
  std::optional<std::string> Health = std::nullopt;
};

inline TValueChanges ChangesOf(int unit, const TStoredValues& values) {
  TValueChanges changes;
  if (values.Cost) changes.push_back({unit, TField::Cost, *values.Cost});
  if (values.BuildTime) changes.push_back({unit, TField::BuildTime, *values.BuildTime});
  if (values.Speed) changes.push_back({unit, TField::Speed, {}, *values.Speed});
  if (values.Health) changes.push_back({unit, TField::Health, *values.Health});
  return changes;
}

inline void Store(TUnitRecords& records, int unit, const TStoredValues& values) {
  StoreUnit(records, ChangesOf(unit, values));
}

}  // namespace klvr::test
