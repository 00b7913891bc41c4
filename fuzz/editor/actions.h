// The user's actions: the fuzzer's bytes decoded into one of them, each run on the core with the
// models' reaction and its checks. A new action is one row of kActions (in actions.cpp) and a function
// that draws its input, tells the models what it does and runs it.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

namespace klvr::fuzz {

class TSession;

// What an action may leave behind: typing the panels no longer show is dropped only by the user's word
// (or a read, which replaces everything), and the window may close.
enum class TOutcome { KeepsTyping, MayDropTyping, Closed };

struct TAction {
  TOutcome (*Run)(TSession& session);
};

// The next action, as the fuzzer's bytes choose it.
const TAction& DrawAction(FuzzedDataProvider& input);

// A read of the working directory's file, as at the start and after it changed: it leaves nothing to undo.
void ReadStartup(TSession& session);

}  // namespace klvr::fuzz
