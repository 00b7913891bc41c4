// A plain model of the pending edits: the typing and slider moves a page's panel holds that its unit's
// record does not, what "Set" would store of them, what a change from elsewhere that reaches them stores
// first, and the caption each page last showed.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor/main_editor.h"
#include "file_model.h"
#include "stand_ins.h"

namespace klvr::fuzz {

// The bytes a typed text is stored as, or nothing when "Set" refuses it.
std::optional<std::string> StoredBytes(std::u16string_view text);

// The fields whose values differ between two states of the records: what a step between them reaches.
std::set<TFieldOf> FieldsBetween(const TUnits& from, const TUnits& to);
std::set<TFieldOf> FieldsReachedBy(const std::vector<TValueChange>& changes);
// The records with the changes stored.
TUnits WithChanges(TUnits records, const std::vector<TValueChange>& changes);

class TTypingModel {
 public:
  TTypingModel(const TMainEditor& editor, const TPanels& panels) : editor_(editor), panels_(panels) {}

  // The fields of the page's unit whose typing or slider position its record does not hold.
  std::set<TFieldOf> PendingFields(int page) const;
  bool Typing(int page) const { return !PendingFields(page).empty(); }
  // How many units hold typing: one a page at most, each page's of its own house.
  int UnitsWithTyping() const;
  // Whether "Set" would store what the page's panel holds, or refuse a text.
  bool Storable(int page) const;
  // What "Set" stores of a page whose typing is storable: each text field that held a value when shown
  // or was typed into, and the slider's position when the user moved it.
  std::vector<TValueChange> SetChanges(int page) const;

  // The table's open cell edit as the user left it: the field it is over and its text.
  struct TCellTyping {
    int Unit;
    TField Field;
    std::u16string Text;
    std::u16string Opened;  // what the cell showed as the edit opened
  };
  // The open edit's text is typing when it is not what the cell showed as it opened, nor what it shows of
  // records, nor stores the value the field holds.
  bool CellTyping(const TUnits& records) const;
  bool CellTyping() const { return CellTyping(editor_.Records().CurrentUnits); }
  // What storing the open edit's text stores, or nothing when the cell refuses it.
  std::optional<TValueChange> CellStore() const;

  // The latest change wins: a change from elsewhere than a page's own "Set" or "Default" that reaches a
  // field holding typing first stores the typing of that page, as "Set" would, as a step of its own, in
  // the pages' order, then the cell's; typing that "Set" or the cell refuses stays. The pages stored,
  // whether the cell's typing was, and the records after each.
  struct TStoredFirst {
    std::vector<int> Pages;
    bool Cell = false;
    std::vector<TUnits> Steps;
  };
  // The cell's own store leaves out its own typing (cell false): it ends the edit before its text goes in.
  TStoredFirst StoredFirst(const std::set<TFieldOf>& reached, bool cell = true) const;

  // The records that typing may be dropped from in an action, as the action found them: of the units
  // typed for and of the units the pages show, which the action may type for. A copy of these few
  // instead of all the records on each action.
  using TUnitsBefore = std::map<int, TUnit>;
  TUnitsBefore UnitsBefore() const;

  std::array<std::optional<std::string>, 5> Shown;  // the caption each page last showed
  std::optional<TCellTyping> Cell;                    // the open cell edit

 private:
  const TMainEditor& editor_;
  const TPanels& panels_;
};

}  // namespace klvr::fuzz
