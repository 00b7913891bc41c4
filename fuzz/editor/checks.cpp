#include "checks.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "check.h"
#include "editor/field_text.h"
#include "editor/file_places.h"
#include "editor/unsaved_changes.h"
#include "random_input.h"
#include "session.h"
#include "table_model.h"

namespace klvr::fuzz {

namespace fs = std::filesystem;

namespace {

// A unit that is not loaded, or a field it does not hold, is never marked. The comparison is by
// value, so a value edited and then put back loses its mark.
bool FieldMarked(const TSession& session, int index, TField field) {
  const TUnit& unit = session.Records()[index];
  return IsLoaded(unit) && unit.Held.Has(field) && !HoldsTheSame(unit, field, session.Files.SavedValues[index]);
}

bool Changed(const TSession& session, int index) {
  return std::any_of(std::begin(kFieldKeys), std::end(kFieldKeys),
                     [&](const TFieldKey& key) { return FieldMarked(session, index, key.Field); });
}

// The values the last save could not write that still hold that change.
int NotSavedCount(const TSession& session) {
  // NotSaved may still list a field whose change was since undone; asking FieldMarked again leaves
  // it out of the count.
  return static_cast<int>(std::count_if(session.Files.NotSaved.begin(), session.Files.NotSaved.end(),
                                        [&](const TFieldOf& field) { return FieldMarked(session, field.first, field.second); }));
}

// "1 unit changed", "2 units changed".
std::u16string Counted(int count, std::u16string_view one, std::u16string_view many) {
  return FieldText(std::to_string(count)) + u" " + std::u16string(count == 1 ? one : many);
}

// The file, then the units changed and those whose panels hold typing not Set: "2 units changed, 1 with
// typing not Set", "1 unit with typing not Set".
std::u16string StatusText(const TFilesModel& files, int changedUnits, int typedUnits, int notSaved) {
  const std::u16string file = files.Event == TFileEvent::NoneRead ? u"Not read: " + UserPath(TRulesFile::Startup)
                              : files.Event == TFileEvent::Read   ? u"Read from " + UserPath(files.File)
                                                                  : u"Saved to " + UserPath(files.File);
  const std::u16string typed = FieldText(std::to_string(typedUnits)) + u" with typing not Set";
  const std::u16string unsaved =
      changedUnits == 0 && typedUnits == 0 ? u"no unsaved changes"
      : changedUnits == 0                  ? Counted(typedUnits, u"unit with typing not Set", u"units with typing not Set")
      : typedUnits == 0                    ? Counted(changedUnits, u"unit changed", u"units changed")
                                           : Counted(changedUnits, u"unit changed", u"units changed") + u", " + typed;
  if (notSaved == 0) return file + u" \u00B7 " + unsaved;
  // One value gives "1 value not saved: ", the file's name and " has no line for it"; three give
  // "3 values not saved: " and end in " has no lines for them".
  return file + u" \u00B7 " + unsaved + u" \u00B7 " +
         Counted(notSaved, u"value not saved: ", u"values not saved: ") + FileNameIn(UserPath(files.File)) +
         (notSaved == 1 ? u" has no line for it" : u" has no lines for them");
}

void CheckStatus(TSession& session, int changedUnits) {
  const TFilesModel& files = session.Files;
  const std::u16string& shown = session.StatusLine.Status;
  const int typedUnits = session.Typing.UnitsWithTyping();
  const int notSaved = NotSavedCount(session);
  const std::tuple model(files.Event, files.File, changedUnits, typedUnits, notSaved);
  // The text is built only when the shown line or the model's numbers differ from those that last
  // passed. Both are needed: comparing the line alone would miss a model that moved on while the
  // line stayed stale.
  if (shown == session.Status.Checked && model == session.Status.Model) return;
  const std::u16string status = StatusText(files, changedUnits, typedUnits, notSaved);
  Check(Folded(shown) == Folded(status), "the status line says \"" + Narrow(shown) + "\", not \"" + Narrow(status) + "\"");
  session.Status = {shown, model};
}

// Whether the save, its typing stored, asked about values nobody changed in this run when it had to, and
// only then. Such a value is one that the save would change in a line, that holds what this run last
// read or saved and what the last read gave. A file that gives a value twice keeps the last one for the
// reader: a save that changes only an earlier line to it changes no value, and asks nothing. Into a game's
// folder without its file, the question comes before the save places the working directory's there.
// Returns whether the save goes on to write.
bool CheckUnmarkedQuestion(const TSession& session, const TSaveStart& start, const TWindow& window) {
  if (start.Refused()) {
    Check(!window.UnmarkedQuestion, "a save asked about values before it stored the typing");
    return false;
  }
  // Without a target there is nothing to compare; true lets CheckSave go on to demand that the
  // save failed.
  if (!start.Target) return true;
  const TUnits& current = session.Records();
  const TFilesModel& files = session.Files;
  TModelFile target = *start.Target;
  // Has to be read before WriteRecords below changes target, as it stands for what a reader got
  // from the file before the save. target is a copy, so this trial write leaves start.Target as it
  // was for the later checks.
  const TModelRead read = ReadModel(target, TSpeedOfNoNumber::PassedBy);
  bool unmarked = false;
  for (const auto& [unit, field] : WriteRecords(target, current)) {
    if (!HoldsTheSame(current[unit], field, files.SavedValues[unit]) ||
        !HoldsTheSame(current[unit], field, files.LoadedValues[unit])) {
      continue;  // marked, or changed since the last read
    }
    unmarked = true;
    // Take a file that gives a unit Speed 5 and further down Speed 7, while the record holds 7.
    // Writing changes the earlier line, but a reader gets 7 before and after, so a missing
    // question is accepted. A unit the file gives no values for counts as different, and the
    // question is required.
    const auto values = read.Units.find(unit);
    const bool lastIsTheSame = values != read.Units.end() && HoldsTheSame(current[unit], field, values->second);
    Check(window.UnmarkedQuestion || lastIsTheSame,
          "a save changed " + session.Editor.Catalog()[unit].Key + " " + std::string(KeyName(field)) +
              ", which nobody changed in this run, without asking");
  }
  if (!window.UnmarkedQuestion) return true;
  Check(unmarked, "a save asked about values nobody changed, though it changes none of them");
  Check(Folded(*window.UnmarkedQuestion).starts_with(Folded(u"Saving to " + UserPath(start.File) + u" also changes ")),
        "the question about values nobody changed names another file");
  // Only a save that found no file in the game's folder is held to this; where one was there
  // already, its presence at the question proves nothing.
  Check(start.File != TRulesFile::Game || start.Exists || !window.GameFileAtQuestion,
        "Save to kelvar placed the working directory's file in the game's folder before it asked");
  return window.SaveUnmarked;
}

// Whether a save that got past the question about unmarked values asked about the marked ones its target
// has no line for when it had to, and only then, naming its file. Returns whether the save goes on to write.
bool CheckLinelessQuestion(const TSession& session, const TSaveStart& start, const TWindow& window) {
  // start.Target must hold a file, which CheckSave makes sure of before the call. The records
  // already contain the typing this save stored, so a value typed just before counts too.
  const std::set<TFieldOf> lineless = MarkedWithoutLine(session, *start.Target);
  Check(window.LinelessQuestion.has_value() == !lineless.empty(),
        window.LinelessQuestion ? "a save asked about values it cannot write, though it writes all"
                                : "a save left values unwritten that the file has no line for without asking");
  if (!window.LinelessQuestion) return true;
  // For 2 values the question has to open with "2 values cannot be saved to ", the file's name and
  // ", which has no line for". What follows that opening is not compared.
  const std::u16string opening = Counted(static_cast<int>(lineless.size()), u"value cannot", u"values cannot") +
                                 u" be saved to " + FileNameIn(UserPath(start.File)) + u", which has no line for";
  Check(Folded(*window.LinelessQuestion).starts_with(Folded(opening)),
        "the question about values without a line counts or names other than the model's");
  return window.SaveOthers;
}

}  // namespace

// Marks follow SavedValues as it stands at the call, so a caller that needs the marks from before
// a save has to take this set before SavedValues is brought up to date.
std::set<TFieldOf> MarkedFields(const TSession& session) {
  std::set<TFieldOf> marked;
  for (int unit = 0; unit < static_cast<int>(kCatalogSize); ++unit) {
    for (const TFieldKey& key : kFieldKeys) {
      if (FieldMarked(session, unit, key.Field)) marked.insert({unit, key.Field});
    }
  }
  return marked;
}

std::set<TFieldOf> MarkedWithoutLine(const TSession& session, const TModelFile& file) {
  std::set<TFieldOf> lineless = MarkedFields(session);
  // Lines of unmarked fields erase nothing, so what remains is the marked fields that file has no
  // line for.
  for (const TFieldOf& line : LinesOf(file)) lineless.erase(line);
  return lineless;
}

// Tests the core's own word on what is saved: SavedUnits, not the model's SavedValues, decides
// calledSaved. A marked field must be called saved exactly when it is not in notWritten, and must
// then come back when the file is read. marked has to be the set from before the save, or the
// fields that the save cleared would go untested.
void CheckSavedValuesInFile(const TSession& session, const TModelFile& written, const std::set<TFieldOf>& marked,
                            const std::set<TFieldOf>& notWritten) {
  const TModelRead read = ReadModel(written, TSpeedOfNoNumber::PassedBy);
  const TUnits& current = session.Records();
  for (const auto& [unit, field] : marked) {
    const std::string name = session.Editor.Catalog()[unit].Key + " " + std::string(KeyName(field));
    const bool calledSaved = !FieldChanged(current[unit], session.Editor.SavedUnits()[unit], field);
    Check(calledSaved == !notWritten.contains({unit, field}),
          name + (calledSaved ? " is called saved, though the file has no line for it" : " stays unsaved, though it was written"));
    if (!calledSaved) continue;
    const auto values = read.Units.find(unit);
    Check(values != read.Units.end() && HoldsTheSame(current[unit], field, values->second),
          name + " is called saved, but the file does not give it back");
  }
}

// Goes through the units, the pages and the open cell in turn, as each adds to the unsaved state
// that is compared at the end; the changed units counted on the way go to CheckStatus.
void CheckState(TSession& session) {
  bool unsaved = false;
  int changedUnits = 0;
  const TMainEditor& editor = session.Editor;
  const TUnits& current = session.Records();
  for (int i = 0; i < static_cast<int>(kCatalogSize); ++i) {
    const bool changed = Changed(session, i);
    unsaved = unsaved || changed;
    changedUnits += changed ? 1 : 0;
    Check(editor.UnitChanged(i) == changed, "unit " + std::to_string(i) + " changed is not the model's");
    const TUnit& unit = current[i];
    if (!IsLoaded(unit)) continue;
    const TStandInPanel& panel = session.Panels[PageOf(unit.Key[0])];
    // A unit without an entry in Marks counts as unmarked, so the bar need not have been told of a
    // unit that never changed.
    const auto mark = panel.Marks.find(UnitName(editor.Catalog(), i, 2));
    const bool marked = mark != panel.Marks.end() && mark->second;
    Check(marked == changed, "the bar's mark of unit " + std::to_string(i) + " is not the model's");
  }
  for (int page = 0; page < 5; ++page) {
    unsaved = unsaved || session.Typing.Typing(page);
    const std::optional<int> shown = editor.SelectedUnit(page);
    const TStandInPanel& panel = session.Panels[page];
    Check(panel.InputEnabled == shown.has_value(), "a panel without a unit takes input");
    if (!shown) continue;
    const TUnit& unit = current[*shown];
    for (const TField field : kTextFields) {
      // Text the user modified may differ from the unit until it is stored; an unmodified field
      // has to follow the record, also when something other than the panel changed it.
      const TTypedText typed = panel.TypedText(field);
      Check(typed.Modified || typed.Text == FieldText(unit.Text(field)),
            "page " + std::to_string(page) + " shows a " + std::string(KeyName(field)) + " that its unit does not hold");
    }
    // A unit with Speed 40 is expected at position 28 and one with 0 at 1, though the records keep
    // 40 and 0. A slider the user moved is passed over, because its position is typing.
    Check(panel.MovedByUser || panel.Position == std::clamp<std::int32_t>(unit.Speed, 1, 28),
          "page " + std::to_string(page) + "'s slider shows a speed that its unit does not hold");
    // The text fields must match the lines of the last read both ways. The slider is held to one
    // direction only: it may stay disabled although there is a Speed line.
    const TSavedUnit& lines = session.Files.LoadedValues[*shown];
    for (const TField field : kTextFields) {
      Check(panel.FieldEnabled.at(field) == lines.contains(field),
            "page " + std::to_string(page) + "'s " + std::string(KeyName(field)) + " field is open other than its line");
    }
    Check(!panel.SliderEnabled || lines.contains(TField::Speed), "a slider moves for a unit without a Speed line");
  }
  const TTypingModel& typing = session.Typing;
  TUnitsTable& table = session.CoreTable();
  const std::optional<TTableCell> edited = table.EditedCell();
  Check(edited.has_value() == typing.Cell.has_value(), "the table's open cell edit is not the model's");
  if (edited) {
    // The core names the cell by row and column, the model by unit and field. Sorting and
    // filtering move rows, so the row is turned into its unit before the two are compared.
    Check(table.UnitOfRow(edited->Row) == typing.Cell->Unit &&
              session.Table.Column(edited->Column).Field == typing.Cell->Field && table.CellEditText() == typing.Cell->Text,
          "the open cell edit is over another cell or holds another text than the model's");
  }
  unsaved = unsaved || typing.CellTyping();
  // By now unsaved covers changed records, typing on a page and typing in the open cell; comparing
  // any earlier would raise a false alarm for a session that holds only typing.
  Check(editor.HasUnsavedWork() == unsaved, "the unsaved state is not the model's");
  CheckStatus(session, changedUnits);
}

void CheckTable(TSession& session) {
  TUnitsTable& table = session.CoreTable();
  const TTableModel& model = session.Table;
  const TUnitRecords& records = session.Editor.Records();
  const TUnitCatalog& catalog = session.Editor.Catalog();
  // This does not go through model.Rows, so a mistake shared by the model and the table still
  // shows: without sort or filter and with a full count, row 0 is unit 0, row 1 is unit 1 and so
  // on.
  if (!model.Sorted() && !model.Filtered() && table.RowCount() == static_cast<int>(kCatalogSize)) {
    for (int row = 0; row < table.RowCount(); ++row) {
      if (table.UnitOfRow(row) != row) Fail("the table's rows left the catalog's order");
    }
  }
  const std::optional<int> edited = session.Typing.Cell ? std::optional<int>(session.Typing.Cell->Unit) : std::nullopt;
  const std::vector<int> rows = model.Rows(records, catalog, edited);
  // The counts have to agree first, or rows[row] below could run past the end.
  Check(table.RowCount() == static_cast<int>(rows.size()), "the table shows other rows than the model");
  for (int row = 0; row < table.RowCount(); ++row) {
    if (table.UnitOfRow(row) != rows[row]) Fail("row " + std::to_string(row) + " is not the model's unit");
  }
  Check(HasModelColumns(table, model.Comparing()), "the table has other columns than the model");
  // ConsumeIntegralInRange aborts when its upper bound, which would be -1 here, lies below the
  // lower one.
  if (rows.empty()) return;
  // Only one row is looked at cell by cell in a call. The draw uses up fuzzer bytes, so calling
  // this check more or less often changes what later draws decode to.
  const int row = session.Input.ConsumeIntegralInRange<int>(0, static_cast<int>(rows.size()) - 1);
  const int unit = rows[row];
  const TUnit& current = records.CurrentUnits[unit];
  for (int column = 0; column < model.ColumnCount(); ++column) {
    const TColumnModel shows = model.Column(column);
    const TCellLook look = table.Look(row, column);
    // In a loaded unit whose file had no Speed line, the Speed cell is grey and tells of the
    // missing line. In a unit that is not loaded the whole row is grey, but no cell tells of a
    // line.
    const bool noLine = shows.Field && IsLoaded(current) && !session.Files.LoadedValues[unit].contains(*shows.Field);
    Check(look.Greyed == (!IsLoaded(current) || noLine), "a cell's grey is not the model's");
    Check(look.NoLine == noLine, "a cell tells of a line other than the model's");
    const std::u16string text = model.CellText(records, catalog, unit, column);
    if (!shows.Field) {
      Check(table.CellText(row, column) == text, "a name cell shows another name");
      continue;
    }
    Check(table.CellText(row, column) == text, "a value cell shows another value");
    // The same test as FieldMarked, except that a column of compared values must never be bold,
    // even when its unit changed.
    const bool changed = !shows.Compared && IsLoaded(current) && current.Held.Has(*shows.Field) &&
                         !HoldsTheSame(current, *shows.Field, session.Files.SavedValues[unit]);
    Check(look.Changed == changed, "a value cell's bold is not the model's");
  }
}

void CheckEditMenu(const TSession& session) {
  const TMainEditor& editor = session.Editor;
  // The core is held to the model's steps, and the enabled state on display to the core, so a
  // display that was not refreshed fails as well.
  Check(editor.CanUndo() == session.History.CanUndo() && session.StatusLine.UndoEnabled == editor.CanUndo(),
        "Undo is enabled other than the model's steps say");
  Check(editor.CanRedo() == session.History.CanRedo() && session.StatusLine.RedoEnabled == editor.CanRedo(),
        "Redo is enabled other than the model's steps say");
}

void CheckNoTypingDropped(const TSession& session, const TTypingModel::TUnitsBefore& before) {
  const TUnits& current = session.Records();
  // A slider's typing is compared by position, a text by the bytes it would be stored as.
  const auto holds = [](const TUnit& unit, const TDroppedTyping& dropped) {
    return dropped.Field == TField::Speed ? unit.Held.Has(TField::Speed) && unit.Speed == dropped.Position
                                          : unit.Held.Has(dropped.Field) && StoredBytes(dropped.Text) == unit.Text(dropped.Field);
  };
  for (const TStandInPanel& panel : session.Panels) {
    for (const TDroppedTyping& dropped : panel.Dropped) {
      if (!dropped.Unit) continue;  // a slider moved while no unit was shown: nothing to keep
      const auto found = before.find(*dropped.Unit);
      Check(found != before.end(), "typing was dropped for a unit that the model did not keep");
      // The steps matter when an action stores typing and then replaces it. If a unit held "A",
      // the user typed "B" and the action ended with "C", neither the record now nor the one
      // before holds "B", but the step between them does.
      const bool kept = holds(current[*dropped.Unit], dropped) || holds(found->second, dropped) ||
                        std::any_of(session.TypingStoredFirst.begin(), session.TypingStoredFirst.end(),
                                    [&](const TUnits& step) { return holds(step[*dropped.Unit], dropped); });
      Check(kept, session.Editor.Catalog()[*dropped.Unit].Key + " " + std::string(KeyName(dropped.Field)) +
                      ": typing was dropped without the user's word");
    }
  }
}

// An edit that is still open is left to CheckState. One that closed must be found in the records,
// now or at a step that stored typing. Where EditOf makes no change of the text, holds is false
// throughout, so closing such an edit fails the check.
void CheckCellTypingKept(const TSession& session, const std::optional<TTypingModel::TCellTyping>& before) {
  if (!before || session.Typing.Cell) return;
  const std::optional<TValueChange> change = EditOf(before->Unit, before->Field, before->Text);
  const auto holds = [&](const TUnits& records) {
    const TUnit& unit = records[before->Unit];
    return change && unit.Held.Has(change->Field) &&
           (change->Field == TField::Speed ? unit.Speed == change->Speed : unit.Text(change->Field) == change->Text);
  };
  Check(holds(session.Records()) ||
            std::any_of(session.TypingStoredFirst.begin(), session.TypingStoredFirst.end(), holds),
        session.Editor.Catalog()[before->Unit].Key + " " + std::string(KeyName(before->Field)) +
            ": the cell's typing was dropped without the user's word");
}

// before must be a copy from ahead of the action, as the live records would only be compared with
// themselves. With stored false, no unit may differ from it.
void ExpectChanges(const TSession& session, const TUnits& before, const std::vector<TValueChange>& changes, bool stored,
                   const std::string& what) {
  std::map<int, TUnit> expected;  // the units changed
  if (stored) {
    // try_emplace copies the unit from before only at its first change, and later ones build on
    // that copy: a text and a Speed for unit 3 give one expected unit with both.
    for (const TValueChange& change : changes) expected.try_emplace(change.Unit, before[change.Unit]).first->second.Set(change);
  }
  const TUnits& current = session.Records();
  for (int unit = 0; unit < static_cast<int>(current.size()); ++unit) {
    const auto changed = expected.find(unit);
    // Units without a change are compared too, which catches a value stored in the wrong unit.
    Check(current[unit] == (changed == expected.end() ? before[unit] : changed->second),
          what + " stored other than the model's values");
  }
}

// Has to run before the click: the panel's look and its selected unit are taken here for
// CheckClick to compare with when the panel should stay.
TClickStart StartClick(const TSession& session, const std::string& caption, TStoreAnswer answer) {
  const int page = session.Page;
  const std::optional<std::string>& shown = session.Typing.Shown[page];
  const bool typing = session.Typing.Typing(page);
  Check(!typing || shown, "a panel holds typing for a unit that no click showed");
  const bool asks = typing && caption != *shown;
  const bool refused = asks && answer == TStoreAnswer::Yes && !session.Typing.Storable(page);
  // With typing for one unit, clicking that unit again asks nothing and stays. Clicking another
  // asks, and stays on Cancel or on a Yes whose typing cannot be stored; a No or a storable Yes
  // goes on to the other unit. Without typing, a click always goes on.
  const bool stays = (typing && !asks) || (asks && answer == TStoreAnswer::Cancel) || refused;
  return {asks, refused, stays, session.Panels[page].Look(), session.Editor.SelectedUnit(page)};
}

// Has to run before the model's Shown takes the new caption, since the question must name the unit
// being left as well as the one clicked.
void CheckClick(const TSession& session, const TClickStart& start, const std::string& caption, bool threw, bool showed) {
  const int page = session.Page;
  const TStandInPanel& panel = session.Panels[page];
  const std::optional<std::string>& shown = session.Typing.Shown[page];
  const TStoreAnswer answer = panel.StoreAnswer;
  Check(panel.Questions.size() == (start.Asks ? 1u : 0u), std::string("a click asked ") +
        (start.Asks ? "no question despite typing for another unit" : "about typing where the model sees none"));
  if (start.Asks) {
    Check(panel.Questions[0] == StoreTypingQuestion(FieldText(*shown), FieldText(caption)),
          "the click's question names other units");
  }
  Check(threw == start.Refused, threw ? "a click failed though nothing refused the typing" : "Yes stored a text that Set refuses");
  // A click that threw returned nothing, so showed is compared only for the others.
  Check(threw || showed == !start.Stays, "a click returned other than what it did");
  Check((start.Asks && answer == TStoreAnswer::Yes) || session.Records() == session.RecordsBefore(),
        "a click changed the records without a Yes");
  if (start.Stays) {
    Check(panel.Look() == start.Look && panel.Dropped.empty() && session.Editor.SelectedUnit(page) == start.Unit,
          "a click that keeps the panel changed it");
    // After a question the bar must be told once to select the unit that is still shown. A click
    // on that same unit leaves nothing to put back, so there no selection is expected.
    const std::vector<std::u16string> selected = start.Asks ? std::vector{FieldText(*shown)} : std::vector<std::u16string>{};
    Check(panel.Selected == selected, "a click that keeps the panel did not put the bar's highlight back on it");
    return;
  }
  Check(panel.Selected.empty(), "a click that shows the unit put the bar's highlight elsewhere");
}

// An empty result means only that there was no file. A read that broke off still returns its
// values, so the caller has to look at BrokeOff before using them.
std::optional<TModelRead> CheckRead(const std::optional<TModelFile>& model, bool failed) {
  if (!model) {
    Check(failed, "a read of no file succeeded");
    return std::nullopt;
  }
  TModelRead values = ReadModel(*model, TSpeedOfNoNumber::BreaksOff);
  Check(failed == values.BrokeOff, failed ? "a read of a sound file failed" : "a read that met a Speed of no number did not fail");
  return values;
}

// Has to run before the save, which stores typing and may change the file: neither the old bytes
// nor the pages' typing can be had afterwards.
TSaveStart StartSave(const TSession& session, TRulesFile file) {
  const fs::path path = TFilesModel::PathOf(file);
  TSaveStart start{file, session.Files.SaveTarget(file), fs::exists(path), Get(path)};
  for (int page = 0; page < 5; ++page) {
    start.Typing[page] = session.Typing.Typing(page);
    // Keeps the first page that refuses; 5 means none. With typing on pages 1, 3 and 4 and a
    // refusal on 3, page 1 is stored while 3 and 4 keep their typing.
    if (start.Typing[page] && !session.Typing.Storable(page) && start.RefusingPage == 5) start.RefusingPage = page;
  }
  // The cell's text is typing, or none, as the pages' typing stored first leaves its field.
  if (session.Typing.Cell) {
    start.AfterPages = session.Records();
    for (int page = 0; page < start.RefusingPage; ++page) {
      if (start.Typing[page]) start.AfterPages = WithChanges(std::move(start.AfterPages), session.Typing.SetChanges(page));
    }
  }
  // The cell's turn comes after the pages. If a page's typing sets a Speed to 12 and the cell open
  // over that Speed also says 12, nothing is left for the cell to store. When a page refuses, the
  // cell is not reached, so it is judged by the records as they are and is not what refuses.
  start.CellTyping = session.Typing.CellTyping(start.RefusingPage == 5 ? start.AfterPages : session.Records());
  start.CellRefuses = start.RefusingPage == 5 && start.CellTyping && !session.Typing.CellStore();
  return start;
}

// saved is empty when the save failed, false when it returned without writing and true when it
// wrote. Returns the file as it should now be, or nothing if the save did not write.
std::optional<TModelFile> CheckSave(const TSession& session, const TSaveStart& start, const TWindow& window,
                                    std::optional<bool> saved) {
  for (int page = 0; page < 5; ++page) {
    const bool stored = start.Typing[page] && page < start.RefusingPage;
    Check(session.Typing.Typing(page) == (start.Typing[page] && !stored),
          "a save did not store the typing of page " + std::to_string(page) + " first, as Set would");
  }
  const fs::path path = TFilesModel::PathOf(start.File);
  bool writes = CheckUnmarkedQuestion(session, start, window);
  // The second question is due only after the first let the save go on, and checking it reads
  // start.Target, so both conditions come first.
  if (writes && !start.Refused() && start.Target) {
    writes = CheckLinelessQuestion(session, start, window);
  } else {
    Check(!window.LinelessQuestion, "a save that stopped before it could write asked about values without a line");
  }
  if (start.Refused() || !writes) {
    // saved == false holds only for a returned false, not for an empty optional, so a cancelled
    // save cannot pass as a failed one, nor a refused save as a cancelled one.
    Check(start.Refused() ? !saved : saved == false,
          start.Refused() ? "a save went on despite typing that Set or the cell refuses" : "a save returned true after Cancel");
    Check(fs::exists(path) == start.Exists && Get(path) == start.Before, "a save that stopped before writing changed the file");
    return std::nullopt;
  }
  if (!saved) {
    Check(!start.Target, "a save of an existing file failed");
    Check(!fs::exists(path) || Get(path) == start.Before, "a failed save changed the file");
    return std::nullopt;
  }
  Check(*saved, "a save returned false, though nothing stopped it");
  Check(start.Target.has_value(), "a save without a file succeeded");
  // The records now include the typing that the save stored, so writing them over a copy of the
  // old file gives the content to expect.
  TModelFile model = *start.Target;
  WriteRecords(model, session.Records());
  const std::string written = Get(path);
  const std::string expected = Bytes(model, session.Editor.Catalog());
  if (written != expected) {
    std::size_t at = 0;
    while (at < written.size() && at < expected.size() && written[at] == expected[at]) ++at;
    // If one text is the beginning of the other, at equals the shorter length, where substr still
    // gives an empty string instead of throwing.
    Fail("a save wrote other bytes than the values that changed, from byte " + std::to_string(at) + ": \"" +
         written.substr(at, 40) + "\" where \"" + expected.substr(at, 40) + "\" was due");
  }
  return model;
}

}  // namespace klvr::fuzz
