/*
 * Keeps whole copies of the records in a deque, with an index that Undo and Redo move.
 */
#include "history_model.h"

#include "editor/change_history.h"

namespace klvr::fuzz {

void THistoryModel::Restart(const TUnits& records) {
  states_ = {records};
  done_ = 0;
}

void THistoryModel::Step(const TUnits& records) {
  if (records == states_[done_]) return;
  states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(done_) + 1, states_.end());
  states_.push_back(records);
  // Dropping the oldest state shifts the rest, so done_ is taken from the size afterwards.
  if (states_.size() > TChangeHistory::kStepsKept + 1) states_.pop_front();
  done_ = states_.size() - 1;
}

void THistoryModel::Undo() {
  if (done_ > 0) --done_;
}

void THistoryModel::Redo() { ++done_; }

}  // namespace klvr::fuzz
