/*
 * Compares what the panels and the open table cell hold with the editor's current records, and
 * works out which fields hold unstored edits and what storing them would give. The editor and
 * panels are only read; changes go into copies of the records. PendingFields finds a page's edits,
 * Storable tells whether its texts can be stored, and SetChanges, which relies on that answer,
 * turns them into changes. StoredFirst runs the three page by page and then takes the cell,
 * carrying one copy of the records through the steps.
 */
#include "typing_model.h"

#include <algorithm>

#include "editor/field_text.h"
#include "table_model.h"
#include "rules/value_check.h"

namespace klvr::fuzz {

std::optional<std::string> StoredBytes(std::u16string_view text) {
  try {
    std::string bytes = FieldBytes(text, "field");
    CheckValueText(bytes, "field");
    return bytes;
  } catch (const std::exception&) {
    // Either call above may throw, and any exception derived from std::exception counts as a
    // refusal of the text.
    return std::nullopt;
  }
}

std::set<TFieldOf> FieldsBetween(const TUnits& from, const TUnits& to) {
  std::set<TFieldOf> fields;
  // Units are matched by index, so to must have at least as many units as from.
  for (int unit = 0; unit < static_cast<int>(from.size()); ++unit) {
    for (const TFieldKey& key : kFieldKeys) {
      if (!SameValues(from[unit], to[unit], key.Field)) fields.insert({unit, key.Field});
    }
  }
  return fields;
}

std::set<TFieldOf> FieldsReachedBy(const std::vector<TValueChange>& changes) {
  std::set<TFieldOf> fields;
  for (const TValueChange& change : changes) fields.insert({change.Unit, change.Field});
  return fields;
}

TUnits WithChanges(TUnits records, const std::vector<TValueChange>& changes) {
  for (const TValueChange& change : changes) records[change.Unit].Set(change);
  return records;
}

std::set<TFieldOf> TTypingModel::PendingFields(int page) const {
  std::set<TFieldOf> fields;
  const std::optional<int> shown = editor_.SelectedUnit(page);
  if (!shown) return fields;
  const TStandInPanel& panel = panels_[page];
  const TUnit& unit = editor_.Records().CurrentUnits[*shown];
  // A slider moved and put back is not pending: with a stored speed of 5, going to 7 and back to 5
  // leaves nothing. Where the record holds no speed, any position the user moved to is pending.
  if (panel.MovedByUser && (!unit.Held.Has(TField::Speed) || unit.Speed != panel.Position)) {
    fields.insert({*shown, TField::Speed});
  }
  for (const TField field : kTextFields) {
    const TTypedText typed = panel.TypedText(field);
    if (!typed.Modified) continue;  // shows the record's value, or none
    bool differs = true;            // a text the file cannot hold is typing all the same
    try {
      // A field without a held value is pending once it was typed into, even when the text is now
      // empty.
      differs = !unit.Held.Has(field) || FieldBytes(typed.Text, "field") != unit.Text(field);
    } catch (const EAnsiTextError&) {
    }
    if (differs) fields.insert({*shown, field});
  }
  return fields;
}

// A page's typing is of its unit, a unit of its house; the cell's may be of one of them.
int TTypingModel::UnitsWithTyping() const {
  int units = 0;
  // Starting at true when the cell holds no typing keeps the final sum from adding it, and also
  // guards the Cell access in the loop. With typing on pages showing units 3 and 8, a cell over
  // unit 8 gives 2, one over unit 12 gives 3.
  bool cellCounted = !CellTyping();
  for (int page = 0; page < 5; ++page) {
    if (!Typing(page)) continue;
    ++units;
    cellCounted = cellCounted || editor_.SelectedUnit(page) == Cell->Unit;
  }
  return units + (cellCounted ? 0 : 1);
}

bool TTypingModel::CellTyping(const TUnits& records) const {
  if (!Cell) return false;
  const TUnit& unit = records[Cell->Unit];
  const std::u16string shown = !unit.Held.Has(Cell->Field)   ? u""
                               : Cell->Field == TField::Speed ? FieldText(std::to_string(unit.Speed))
                                                              : FieldText(unit.Text(Cell->Field));
  // Text equal to what the edit opened with is no typing, even if the record has changed since.
  if (Cell->Text == shown || Cell->Text == Cell->Opened) return false;
  // A text that stores the value the field holds ("05" for a speed of 5) is no typing either.
  const std::optional<TValueChange> stored = CellStore();
  // A refused text, or one for a field that holds no value, has no stored value to match and so
  // stays typing.
  if (!stored || !unit.Held.Has(Cell->Field)) return true;
  return Cell->Field == TField::Speed ? stored->Speed != unit.Speed : stored->Text != unit.Text(Cell->Field);
}

std::optional<TValueChange> TTypingModel::CellStore() const {
  return Cell ? EditOf(Cell->Unit, Cell->Field, Cell->Text) : std::nullopt;
}

bool TTypingModel::Storable(int page) const {
  // The page must show a unit, as the selection is dereferenced unchecked.
  const TUnit& unit = editor_.Records().CurrentUnits[*editor_.SelectedUnit(page)];
  for (const TField field : kTextFields) {
    const TTypedText typed = panels_[page].TypedText(field);
    // An untouched field without a value is skipped because SetChanges leaves it out by the same
    // condition. The two conditions must stay alike, or SetChanges could dereference an empty
    // result.
    if ((typed.Modified || unit.Held.Has(field)) && !StoredBytes(typed.Text)) return false;
  }
  return true;
}

std::vector<TValueChange> TTypingModel::SetChanges(int page) const {
  const int shown = *editor_.SelectedUnit(page);
  const TUnit& unit = editor_.Records().CurrentUnits[shown];
  const TStandInPanel& panel = panels_[page];
  std::vector<TValueChange> changes;
  for (const TField field : kTextFields) {
    const TTypedText typed = panel.TypedText(field);
    if (typed.Modified || unit.Held.Has(field)) changes.push_back({shown, field, *StoredBytes(typed.Text)});
  }
  // Unlike PendingFields, this includes a moved slider even when its position equals the stored
  // speed.
  if (panel.MovedByUser) changes.push_back({shown, TField::Speed, {}, panel.Position});
  return changes;
}

TTypingModel::TStoredFirst TTypingModel::StoredFirst(const std::set<TFieldOf>& reached, bool cell) const {
  TStoredFirst stored;
  TUnits records = editor_.Records().CurrentUnits;
  for (int page = 0; page < 5; ++page) {
    const std::set<TFieldOf> pending = PendingFields(page);
    const bool reaches = std::any_of(pending.begin(), pending.end(), [&](const TFieldOf& field) { return reached.count(field) != 0; });
    // One reached field stores the whole page, its other typed fields included. A reached page has
    // pending fields and therefore a selected unit, which Storable needs.
    if (!reaches || !Storable(page)) continue;
    records = WithChanges(std::move(records), SetChanges(page));
    stored.Pages.push_back(page);
    stored.Steps.push_back(records);
  }
  const std::optional<TValueChange> cellChange = CellStore();
  // The cell is judged against the records after the pages' stores: if a page has just stored the
  // same value in that field, the cell's text no longer counts as typing and adds no step.
  if (cell && CellTyping(records) && cellChange && reached.count({Cell->Unit, Cell->Field}) != 0) {
    records = WithChanges(std::move(records), {*cellChange});
    stored.Cell = true;
    stored.Steps.push_back(records);
  }
  return stored;
}

TTypingModel::TUnitsBefore TTypingModel::UnitsBefore() const {
  TUnitsBefore units;
  // A unit both typed for and shown is taken once, as try_emplace leaves an existing entry alone.
  const auto take = [&](int unit) { units.try_emplace(unit, editor_.Records().CurrentUnits[unit]); };
  for (int page = 0; page < 5; ++page) {
    panels_[page].ForEachTypedUnit(take);
    if (const std::optional<int> shown = editor_.SelectedUnit(page)) take(*shown);
  }
  return units;
}

}  // namespace klvr::fuzz
