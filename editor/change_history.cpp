/*
 * Keeps a linear list of steps with one cursor, done_, between the steps that can be undone and
 * those that can be redone. Record compares each field's earlier value with the present one and
 * packs both into one string; Changes cuts that string up again in the same order, so the two must
 * stay in agreement. Undo and Redo move the cursor and hand back values, which the caller has to
 * put into the units. bytes_ follows each step added or dropped, and Record checks the bounds
 * against it.
 */
#include "editor/change_history.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "rules/same_value.h"

namespace klvr {
namespace {

// Two bits, as either side may lack a value: a field that gains one is stored as 1, a field that
// loses one as 2. Both bits together do not occur, since SameHeld drops such a field from the
// step.
constexpr std::uint8_t kBeforeHoldsNone = 1;
constexpr std::uint8_t kAfterHoldsNone = 2;

bool SameHeld(const TValueChange& a, const TValueChange& b) {
  // Two fields without a value are equal whatever else they carry; the values are compared only
  // when both sides hold one.
  return a.HoldsNone == b.HoldsNone && (a.HoldsNone || SameValue(Compared(a), Compared(b)));
}

// A value's bytes in a step's buffer.
std::uint32_t Pack(std::string& values, const TValueChange& change) {
  // An empty text also takes 0 bytes, so the size alone cannot tell it from no value; the
  // HoldsNone bits do.
  if (change.HoldsNone) return 0;
  if (change.Field == TField::Speed) {
    char bytes[sizeof change.Speed];
    std::memcpy(bytes, &change.Speed, sizeof bytes);
    values.append(bytes, sizeof bytes);
    return sizeof bytes;
  }
  // Sizes are kept in 32 bits. A cut-off size would shift the place of each value after it in the
  // buffer.
  if (change.Text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("The value is too long");
  values += change.Text;
  return static_cast<std::uint32_t>(change.Text.size());
}

TValueChange Unpack(int unit, TField field, bool holdsNone, std::string_view bytes) {
  TValueChange change{unit, field, {}, 0, holdsNone};
  if (holdsNone) return change;
  if (field == TField::Speed) {
    // Needs at least sizeof change.Speed bytes, which Pack appended. They can start at any offset
    // after a text, hence a copy rather than a cast.
    std::memcpy(&change.Speed, bytes.data(), sizeof change.Speed);
  } else {
    change.Text = bytes;
  }
  return change;
}

}  // namespace

TValueChanges FieldsAsTheyAre(const TUnits& units, const TValueChanges& changes) {
  TValueChanges fields;
  for (const TValueChange& change : changes) {
    const auto same = [&](const TValueChange& field) { return field.Unit == change.Unit && field.Field == change.Field; };
    if (std::none_of(fields.begin(), fields.end(), same)) {
      fields.push_back(ValueOf(units.at(change.Unit), change.Unit, change.Field));
    }
  }
  return fields;
}

TChangeHistory::TChangeHistory(std::size_t stepsKept, std::size_t bytesKept)
    : stepsKept_(stepsKept), bytesKept_(bytesKept) {}

void TChangeHistory::Record(std::u16string_view name, const TValueChanges& before, const TUnits& units) {
  TStep step{std::u16string(name), {}, {}};
  for (const TValueChange& old : before) {
    const TValueChange now = ValueOf(units.at(old.Unit), old.Unit, old.Field);
    if (SameHeld(old, now)) continue;
    // A step keeps the index in 16 bits, so 65535 is the highest. Throwing here leaves the history
    // as it was, because steps_ is not touched until the whole step is built.
    if (old.Unit < 0 || old.Unit > std::numeric_limits<std::uint16_t>::max()) throw std::out_of_range("unit index");
    TStepField field{};
    field.Unit = static_cast<std::uint16_t>(old.Unit);
    field.Field = static_cast<std::uint8_t>(old.Field);
    field.HoldsNone = static_cast<std::uint8_t>((old.HoldsNone ? kBeforeHoldsNone : 0) | (now.HoldsNone ? kAfterHoldsNone : 0));
    // The value before must be packed ahead of the one after: Changes relies on this order to find
    // them.
    field.BeforeSize = Pack(step.Values, old);
    field.AfterSize = Pack(step.Values, now);
    step.Fields.push_back(field);
  }
  // Leaves before the undone steps are dropped, so an action that changed nothing does not cost
  // the user the redo.
  if (step.Fields.empty()) return;
  // Size counts the bytes used, not the capacity, so spare capacity would escape the bound.
  step.Fields.shrink_to_fit();
  step.Values.shrink_to_fit();
  while (steps_.size() > done_) DropStep(steps_.size() - 1);
  bytes_ += Size(step);
  steps_.push_back(std::move(step));
  while (steps_.size() > 1 && (steps_.size() > stepsKept_ || bytes_ > bytesKept_)) DropStep(0);
  // Set only after dropping from the front, which shifts the indexes: with 1000 steps kept, the
  // 1001st pushes out the oldest and done_ stays 1000.
  done_ = steps_.size();
}

std::size_t TChangeHistory::Size(const TStep& step) {
  return step.Values.size() + step.Fields.size() * sizeof(TStepField) + step.Name.size() * sizeof(char16_t);
}

void TChangeHistory::DropStep(std::size_t index) {
  // Must come before the erase, while the step can still be measured. done_ is left to the caller.
  bytes_ -= Size(steps_[index]);
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TChangeHistory::Clear() {
  steps_.clear();
  bytes_ = 0;
  done_ = 0;
}

std::u16string_view TChangeHistory::UndoName() const {
  return CanUndo() ? std::u16string_view(steps_[done_ - 1].Name) : std::u16string_view();
}

std::u16string_view TChangeHistory::RedoName() const {
  return CanRedo() ? std::u16string_view(steps_[done_].Name) : std::u16string_view();
}

TValueChanges TChangeHistory::Undo() {
  if (!CanUndo()) return {};
  // With done_ at 3 this takes steps_[2] and leaves 2; Redo then takes the same steps_[2] and
  // leaves 3.
  return Changes(steps_[--done_], false);
}

TValueChanges TChangeHistory::Redo() {
  if (!CanRedo()) return {};
  return Changes(steps_[done_++], true);
}

TValueChanges TChangeHistory::NextUndoFields() const {
  TValueChanges fields;
  if (!CanUndo()) return fields;
  for (const TStepField& field : steps_[done_ - 1].Fields) fields.push_back({field.Unit, static_cast<TField>(field.Field), {}});
  return fields;
}

TValueChanges TChangeHistory::Changes(const TStep& step, bool after) {
  TValueChanges changes;
  std::string_view values = step.Values;
  for (const TStepField& field : step.Fields) {
    const std::string_view before = values.substr(0, field.BeforeSize);
    const std::string_view now = values.substr(field.BeforeSize, field.AfterSize);
    // Both values are skipped whichever side is wanted: sizes 3 and 5 move the view on by 8, to
    // the next field's value before.
    values.remove_prefix(field.BeforeSize + field.AfterSize);
    const bool holdsNone = (field.HoldsNone & (after ? kAfterHoldsNone : kBeforeHoldsNone)) != 0;
    changes.push_back(Unpack(field.Unit, static_cast<TField>(field.Field), holdsNone, after ? now : before));
  }
  return changes;
}

}  // namespace klvr
