// A plain model of the Edit menu's history: the records after each step since the last read, the first
// as the read left them, and the one they are in as Undo and Redo move between them.
#pragma once

#include <cstddef>
#include <deque>

#include "rules/records.h"

namespace klvr::fuzz {

class THistoryModel {
 public:
  // A read, whole or broken off, leaves nothing to undo.
  void Restart(const TUnits& records);
  // A step that changed nothing is none; one after undos drops the states that could be redone.
  void Step(const TUnits& records);
  void Undo();
  void Redo();

  // The records as the last action left them: what an action starts from.
  const TUnits& Latest() const { return states_[done_]; }
  const TUnits& Last() const { return states_.back(); }
  // The records Undo and Redo would bring back; only where they can.
  const TUnits& Previous() const { return states_[done_ - 1]; }
  const TUnits& Next() const { return states_[done_ + 1]; }
  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ + 1 < states_.size(); }

 private:
  std::deque<TUnits> states_;
  std::size_t done_ = 0;
};

}  // namespace klvr::fuzz
