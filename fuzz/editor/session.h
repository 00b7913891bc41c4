// One run of the editor core as a user drives it: the core with its stand-in windows, the plain models
// that say what it should show, and the loop of actions drawn from the fuzzer's bytes, checked as it goes.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <optional>
#include <vector>

#include "checks.h"
#include "editor/main_editor.h"
#include "file_model.h"
#include "history_model.h"
#include "stand_ins.h"
#include "table_model.h"
#include "typing_model.h"

namespace klvr::fuzz {

class TSession {
 public:
  explicit TSession(FuzzedDataProvider& input);

  // One action; false when the window closed.
  bool Act();

  // The records' marks, the panels, the status line and the table against the models: after every few
  // actions, since a fault that shows stays in the state, and after the last.
  void CheckAll();

  TStandInPanel& Panel() { return Panels[Page]; }
  TPageEditor& PageEditor() { return *Pages[Page]; }
  TUnitsTable& CoreTable() { return Editor.UnitsTable(); }
  const TUnits& Records() const { return Editor.Records().CurrentUnits; }
  // The records as the last action left them, the history's latest step: what an action starts from.
  const TUnits& RecordsBefore() const { return History.Latest(); }
  // Takes the typing that a change from elsewhere stored first, each page's a step of its own: the
  // history takes the steps, and the dropped-typing check finds the typing in the last of them.
  void TypingStored(const TTypingModel::TStoredFirst& stored);
  // The open cell edit where its text is typing, for the check that nothing drops it unasked.
  std::optional<TTypingModel::TCellTyping> CellTypingNow() const {
    return Typing.CellTyping() ? Typing.Cell : std::nullopt;
  }

  FuzzedDataProvider& Input;
  TMainEditor Editor;
  TPanels Panels;
  std::array<TPageEditor*, 5> Pages{};
  TWindow StatusLine;
  int Page = 0;  // the page the user last clicked on
  TFilesModel Files;
  THistoryModel History;
  TTableModel Table;
  TTypingModel Typing{Editor, Panels};
  TStatusCheck Status;
  // The records after each such step of the action that runs: a panel's typing and the cell's may be of one
  // field, the cell's then stored over the panel's.
  std::vector<TUnits> TypingStoredFirst;

 private:
  static constexpr int kActionsPerCheck = 4;
  int actions_ = 0;
};

}  // namespace klvr::fuzz
