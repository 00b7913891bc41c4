// The checks: the core's state and what an action did, compared with the plain models.
#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "editor/document.h"
#include "editor/file_places.h"
#include "file_model.h"
#include "rules/records.h"
#include "rules/value_change.h"
#include "stand_ins.h"
#include "typing_model.h"

namespace klvr::fuzz {

class TSession;

// The status line as last checked, and the model's part: a path is long to find, so the line is checked
// again only when it or what the model says of it changed.
struct TStatusCheck {
  std::u16string Checked;
  // The file's event and name, the units changed, the units with typing not Set and the values not saved.
  std::optional<std::tuple<TFileEvent, TRulesFile, int, int, int>> Model;
};

// The records' marks, the panels, the unsaved state and the status line.
void CheckState(TSession& session);
// The rows, the columns, the texts of a row the fuzzer picks, and the marks.
void CheckTable(TSession& session);
// Undo and Redo enabled as the history model's steps say, in the core and on the window's menu.
void CheckEditMenu(const TSession& session);

// Typing that a panel no longer shows went into its unit's record first, or was stored there before
// the action (a change from elsewhere, an undo, then shows the record's new value), or was stored first
// by the change from elsewhere that reached it (and Undo took back, to redo).
void CheckNoTypingDropped(const TSession& session, const TTypingModel::TUnitsBefore& before);

// The cell's typing that the action found open (before) is open still, or went into the records: it is
// there now, or was stored first by a change from elsewhere that reached it.
void CheckCellTypingKept(const TSession& session, const std::optional<TTypingModel::TCellTyping>& before);

// The records hold before with changes stored (when stored), and nothing else changed.
void ExpectChanges(const TSession& session, const TUnits& before, const std::vector<TValueChange>& changes, bool stored,
                   const std::string& what);

// What a click on a caption is to do, as the model knows it before it runs.
struct TClickStart {
  bool Asks;     // about typing for another unit
  bool Refused;  // Yes, to typing that "Set" refuses
  bool Stays;    // the panel keeps what it shows
  TStandInPanel::TLook Look;
  std::optional<int> Unit;
};
// A click asks exactly when the model sees typing for another unit, and keeps each answer's word: Yes
// stores it (or, refused, keeps the panel), No drops it, Cancel keeps the panel and the bar's highlight.
// Returns what the click sets before it runs.
TClickStart StartClick(const TSession& session, const std::string& caption, TStoreAnswer answer);
void CheckClick(const TSession& session, const TClickStart& start, const std::string& caption, bool threw, bool showed);

// A read of the file the model holds (nothing: no file) fails exactly when the file holds a Speed that
// is no number, or there is none. Returns what the file gives.
std::optional<TModelRead> CheckRead(const std::optional<TModelFile>& model, bool failed);

// What a save or the close question's Save is to do, as the model knows it before it runs.
struct TSaveStart {
  TRulesFile File;
  std::optional<TModelFile> Target;  // for a game's folder without a file, the one the save places there
  bool Exists;
  std::string Before;
  int RefusingPage = 5;  // the first page with typing that "Set" refuses; the typing before it is stored
  std::array<bool, 5> Typing{};
  bool CellTyping = false;   // the open cell edit holds typing after the pages' went in, stored then
  bool CellRefuses = false;  // which the cell refuses, where no page refused first
  TUnits AfterPages = {};    // with a cell edit open, the records with the pages' typing stored
  // The typing stops the save before it writes.
  bool Refused() const { return RefusingPage < 5 || CellRefuses; }
};
TSaveStart StartSave(const TSession& session, TRulesFile file);
// The fields that hold a change that no file has yet, as the model has them.
std::set<TFieldOf> MarkedFields(const TSession& session);
// Of those, the ones that file has no line for: a save cannot write them, and they stay marked.
std::set<TFieldOf> MarkedWithoutLine(const TSession& session, const TModelFile& file);
// After a save that wrote written: every field marked before it (marked) that the core calls saved now
// is in the file, as a read of it gives it back, with the value the records hold; those it could not
// write (notWritten) stay marked.
void CheckSavedValuesInFile(const TSession& session, const TModelFile& written, const std::set<TFieldOf>& marked,
                            const std::set<TFieldOf>& notWritten);
// saved: what the save returned, or nothing when it failed. Returns the file as the save wrote it, or
// nothing when it wrote none.
std::optional<TModelFile> CheckSave(const TSession& session, const TSaveStart& start, const TWindow& window,
                                    std::optional<bool> saved);

}  // namespace klvr::fuzz
