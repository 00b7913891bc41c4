// The steps that Undo and Redo go through: for each change to the current records, named for the menu
// ("Set Sand bike", "paste of 12 values"), the fields it changed as they were before and after, a field
// that held no value included. The values of a step lie packed in one buffer, so that a step costs a few
// bytes per changed field beyond the values themselves; the oldest steps go beyond a bound of steps and
// one of bytes, but for the newest, which stays whatever its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "rules/records.h"

namespace klvr {

// Each field that the changes name, once and in their order, as units hold it now.
TValueChanges FieldsAsTheyAre(const TUnits& units, const TValueChanges& changes);

class TChangeHistory {
 public:
  static constexpr std::size_t kStepsKept = 1000;
  static constexpr std::size_t kBytesKept = 64u << 20;  // the steps' values, names and fields together

  explicit TChangeHistory(std::size_t stepsKept = kStepsKept, std::size_t bytesKept = kBytesKept);

  // A step took the fields of before (FieldsAsTheyAre before it) to what units hold now. Fields it left as
  // they were are no part of it, and a step that changed no field is none. A step drops the steps that
  // could have been redone, and the oldest one beyond the bound.
  void Record(std::u16string_view name, const TValueChanges& before, const TUnits& units);
  // A read replaced the records: nothing is left to undo or redo.
  void Clear();

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  // The names of the steps Undo and Redo would take; empty when there is none.
  std::u16string_view UndoName() const;
  std::u16string_view RedoName() const;
  // The changes Undo and Redo would give, with nothing undone or redone.
  TValueChanges NextUndo() const { return CanUndo() ? Changes(steps_[done_ - 1], false) : TValueChanges{}; }
  // The fields of the step Undo would take, without their values.
  TValueChanges NextUndoFields() const;
  TValueChanges NextRedo() const { return CanRedo() ? Changes(steps_[done_], true) : TValueChanges{}; }
  // Steps back over the last step done and gives the changes that make its fields as they were before it.
  TValueChanges Undo();
  // Steps forward over the next step undone and gives the changes that make its fields as it left them.
  TValueChanges Redo();

 private:
  // One field of a step; its values follow each other in the step's buffer, the one before first. A
  // text's value is its bytes, a speed's its four bytes; a field that holds no value has none.
  struct TStepField {
    std::uint32_t BeforeSize;
    std::uint32_t AfterSize;
    std::uint16_t Unit;
    std::uint8_t Field;
    std::uint8_t HoldsNone;  // kBeforeHoldsNone, kAfterHoldsNone
  };
  static_assert(sizeof(TStepField) <= 12, "a changed field costs a few bytes beside its values");

  struct TStep {
    std::u16string Name;
    std::vector<TStepField> Fields;
    std::string Values;
  };

  static TValueChanges Changes(const TStep& step, bool after);
  static std::size_t Size(const TStep& step);
  void DropStep(std::size_t index);

  std::size_t stepsKept_;
  std::size_t bytesKept_;
  std::size_t bytes_ = 0;  // of the steps kept
  std::deque<TStep> steps_;
  std::size_t done_ = 0;  // the steps before it can be undone, those from it on redone
};

}  // namespace klvr
