#include "typing_model.h"

#include "editor/field_text.h"
#include "rules/value_check.h"

namespace klvr::fuzz {

std::optional<std::string> StoredBytes(std::u16string_view text) {
  try {
    std::string bytes = FieldBytes(text, "field");
    CheckValueText(bytes, "field");
    return bytes;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool TTypingModel::Typing(int page) const {
  const std::optional<int> shown = editor_.SelectedUnit(page);
  if (!shown) return false;
  const TStandInPanel& panel = panels_[page];
  const TUnit& unit = editor_.Records().CurrentUnits[*shown];
  if (panel.MovedByUser && (!unit.Held.Has(TField::Speed) || unit.Speed != panel.Position)) return true;
  for (const TField field : kTextFields) {
    const TTypedText typed = panel.TypedText(field);
    if (!typed.Modified) continue;  // shows the record's value, or none
    try {
      if (!unit.Held.Has(field) || FieldBytes(typed.Text, "field") != unit.Text(field)) return true;
    } catch (const EAnsiTextError&) {
      return true;
    }
  }
  return false;
}

bool TTypingModel::Storable(int page) const {
  const TUnit& unit = editor_.Records().CurrentUnits[*editor_.SelectedUnit(page)];
  for (const TField field : kTextFields) {
    const TTypedText typed = panels_[page].TypedText(field);
    if ((typed.Modified || unit.Held.Has(field)) && !StoredBytes(typed.Text)) return false;
  }
  return true;
}

TTypingModel::TUnitsBefore TTypingModel::UnitsBefore() const {
  TUnitsBefore units;
  const auto take = [&](int unit) { units.try_emplace(unit, editor_.Records().CurrentUnits[unit]); };
  for (int page = 0; page < 5; ++page) {
    panels_[page].ForEachTypedUnit(take);
    if (const std::optional<int> shown = editor_.SelectedUnit(page)) take(*shown);
  }
  return units;
}

}  // namespace klvr::fuzz
