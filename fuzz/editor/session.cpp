#include "session.h"

#include <filesystem>

#include "actions.h"

namespace klvr::fuzz {

namespace fs = std::filesystem;

TSession::TSession(FuzzedDataProvider& input) : Input(input), StatusLine(input) {
  for (int i = 0; i < 5; ++i) {
    Pages[i] = &Editor.AttachPanel(i, Panels[i]);
    Panels[i].Editor = Pages[i];
  }
  Editor.AttachWindow(StatusLine);
  // Buffers of 1 KiB for files of a few KB, which refill them: under the sanitizers each buffer of
  // the programs' 1 MiB costs mappings of shadow memory and page faults, on every read and save.
  Editor.SetLineBuffering({1024, 1024, nullptr, 1024});
  std::error_code ec;
  fs::remove_all("Data", ec);
  fs::remove("Rules2.txt", ec);
  fs::create_directory("Data");
  Files.WriteRandomWorking(Input, Editor.Catalog());
  ReadStartup(*this);
  CheckState(*this);
}

bool TSession::Act() {
  for (TStandInPanel& panel : Panels) panel.Dropped.clear();
  TypingStoredFirst.clear();
  const TTypingModel::TUnitsBefore before = Typing.UnitsBefore();
  const std::optional<TTypingModel::TCellTyping> cell = CellTypingNow();
  const TOutcome outcome = DrawAction(Input).Run(*this);
  if (outcome == TOutcome::Closed) return false;
  History.Step(Records());  // any action is one step at most: a save that stores typing of several pages too
  if (outcome == TOutcome::KeepsTyping) {
    CheckNoTypingDropped(*this, before);
    CheckCellTypingKept(*this, cell);
  }
  if (++actions_ % kActionsPerCheck == 0) CheckAll();
  return true;
}

void TSession::TypingStored(const TTypingModel::TStoredFirst& stored) {
  for (const int page : stored.Pages) Panels[page].TypingStored();
  if (stored.Cell) Typing.Cell.reset();
  for (const TUnits& step : stored.Steps) History.Step(step);
  TypingStoredFirst.insert(TypingStoredFirst.end(), stored.Steps.begin(), stored.Steps.end());
}

void TSession::CheckAll() {
  CheckState(*this);
  CheckTable(*this);
}

}  // namespace klvr::fuzz
