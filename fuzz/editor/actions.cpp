#include "actions.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "check.h"
#include "checks.h"
#include "editor/field_text.h"
#include "editor/house_pages.h"
#include "random_input.h"
#include "rules/patch.h"
#include "rules/patch_line.h"
#include "rules/patch_reader.h"
#include "session.h"
#include "table_model.h"

namespace klvr::fuzz {

namespace fs = std::filesystem;

namespace {

// Runs a read of file and gives the files model what it read: at start-up also what a read that broke off
// gave; a read of the game's file that fails changes nothing. Returns whether it read the whole file.
template <class F>
bool Read(TSession& session, TRulesFile file, F read) {
  const bool failed = !Guarded(read);
  const std::optional<TModelRead> values = CheckRead(session.Files.Of(file), failed);
  if (values && (!failed || file == TRulesFile::Working)) session.Files.Read(file, *values);
  return !failed;
}

// A save's end, checked: the file as it wrote it is the files model's. Returns whether it wrote the file.
bool Saved(TSession& session, const TSaveStart& start, const TWindow& window, std::optional<bool> saved) {
  std::optional<TModelFile> written = CheckSave(session, start, window, saved);
  for (int page = 0; page < start.RefusingPage; ++page) {
    if (start.Typing[page]) session.Panels[page].TypingStored();
  }
  // The cell's typing goes in after the pages', over a panel's of the same field, and its edit ends.
  if (start.CellTyping && start.RefusingPage == 5) {
    Check(session.CoreTable().EditedCell().has_value() == start.CellRefuses,
          start.CellRefuses ? "a save ended a cell edit that the cell refuses" : "a save did not store the cell's typing first");
    if (!start.CellRefuses) session.Typing.Cell.reset();
    session.TypingStoredFirst.push_back(start.AfterPages);
  }
  if (!written) return false;
  const std::set<TFieldOf> notWritten = MarkedWithoutLine(session, *written);
  const std::set<TFieldOf> marked = MarkedFields(session);
  session.Files.Saved(start.File, *written, session.Records(), notWritten);
  CheckSavedValuesInFile(session, *written, marked, notWritten);
  return true;
}

// One of several undos or redos in a row, each a user's action of its own: typing that holds what
// the records hold after one of them is typing no more when the next moves on.
template <class F>
void OwnAction(TSession& session, F work) {
  for (TStandInPanel& panel : session.Panels) panel.Dropped.clear();
  session.TypingStoredFirst.clear();
  const TTypingModel::TUnitsBefore before = session.Typing.UnitsBefore();
  const std::optional<TTypingModel::TCellTyping> cell = session.CellTypingNow();
  Guarded(work);
  CheckNoTypingDropped(session, before);
  CheckCellTypingKept(session, cell);
}

// The records a change from elsewhere starts from: those the last action left, with the typing it
// reaches stored first.
const TUnits& StartOf(const TSession& session, const TTypingModel::TStoredFirst& first) {
  return first.Steps.empty() ? session.RecordsBefore() : first.Steps.back();
}

// Whether the typing the model would store first was stored, by the panels' typing: all of it, or none
// when the change stopped before it.
bool StoredAsPredicted(TSession& session, const TTypingModel::TStoredFirst& first) {
  const auto stored = [&](int page) { return !session.Typing.Typing(page); };
  const bool cellStored = !first.Cell || !session.CoreTable().EditedCell();
  const bool all = std::all_of(first.Pages.begin(), first.Pages.end(), stored) && cellStored;
  Check(all || (std::none_of(first.Pages.begin(), first.Pages.end(), stored) && (!first.Cell || !cellStored)),
        "a change from elsewhere stored the typing it reached in part");
  return (!first.Pages.empty() || first.Cell) && all;
}

// Where the table's actions and a patch change values: anywhere, or at the units the pages show, where
// they meet the pages' typing (which a change anywhere among 88 units and 4 fields seldom does).
enum class TAim { Anywhere, ShownUnits };

std::vector<int> ShownUnits(const TSession& session) {
  std::vector<int> units;
  for (int page = 0; page < 5; ++page) {
    if (const std::optional<int> shown = session.Editor.SelectedUnit(page)) units.push_back(*shown);
  }
  return units;
}

int RandomUnit(TSession& session, TAim aim) {
  const std::vector<int> shown = aim == TAim::ShownUnits ? ShownUnits(session) : std::vector<int>{};
  if (shown.empty()) return session.Input.ConsumeIntegralInRange<int>(0, static_cast<int>(kCatalogSize) - 1);
  return shown[session.Input.ConsumeIntegralInRange<std::size_t>(0, shown.size() - 1)];
}

TTableCell RandomCell(TSession& session, TAim aim) {
  TUnitsTable& table = session.CoreTable();
  std::vector<int> rows;
  if (aim == TAim::ShownUnits) {
    const std::vector<int> shown = ShownUnits(session);
    for (int row = 0; row < table.RowCount(); ++row) {
      if (std::find(shown.begin(), shown.end(), table.UnitOfRow(row)) != shown.end()) rows.push_back(row);
    }
  }
  const int count = table.RowCount();
  const int row = !rows.empty() ? rows[session.Input.ConsumeIntegralInRange<std::size_t>(0, rows.size() - 1)]
                  : count == 0  ? 0
                                : session.Input.ConsumeIntegralInRange(0, count - 1);
  return {row, session.Input.ConsumeIntegralInRange(0, session.Table.ColumnCount() - 1)};
}

std::vector<TTableCell> RandomCells(TSession& session, int most, TAim aim) {
  std::vector<TTableCell> cells;
  for (int n = session.Input.ConsumeIntegralInRange(1, most); n > 0 && session.CoreTable().RowCount() > 0; --n) {
    cells.push_back(RandomCell(session, aim));
  }
  return cells;
}

// A caption, mostly of a unit that was read, whose panel then takes input; else one of the page's own
// bar, sometimes one of another page's. Sets the page clicked on.
std::string RandomCaption(TSession& session) {
  FuzzedDataProvider& input = session.Input;
  std::vector<int> loaded;
  for (int i = 0; i < static_cast<int>(kCatalogSize); ++i) {
    if (IsLoaded(session.Records()[i])) loaded.push_back(i);
  }
  if (!loaded.empty() && input.ConsumeIntegralInRange(0, 3) != 0) {
    const TUnit& unit = session.Records()[loaded[input.ConsumeIntegralInRange<std::size_t>(0, loaded.size() - 1)]];
    session.Page = PageOf(unit.Key[0]);
    return unit.Key.substr(1);
  }
  session.Page = input.ConsumeIntegralInRange(0, 4);
  const int from = input.ConsumeIntegralInRange(0, 7) == 0 ? input.ConsumeIntegralInRange(0, 4) : session.Page;
  std::vector<std::string_view> captions;
  for (const TBarCategoryRow& category : HousePages()[from].Categories) {
    captions.insert(captions.end(), category.Items.begin(), category.Items.end());
  }
  return std::string(captions[input.ConsumeIntegralInRange<std::size_t>(0, captions.size() - 1)]);
}

// The page's actions.

// May drop typing when the user answered No.
TOutcome Click(TSession& session) {
  const std::string caption = RandomCaption(session);
  const TStoreAnswer answer = static_cast<TStoreAnswer>(session.Input.ConsumeIntegralInRange(0, 2));
  const TClickStart start = StartClick(session, caption, answer);
  TStandInPanel& panel = session.Panel();
  panel.StoreAnswer = answer;
  panel.Questions.clear();
  panel.Selected.clear();
  bool showed = false;
  const bool threw = !Guarded([&] { showed = session.PageEditor().ShowUnit(caption); });
  CheckClick(session, start, caption, threw, showed);
  if (start.Stays) return TOutcome::KeepsTyping;
  session.Typing.Shown[session.Page] = caption;
  return start.Asks && answer == TStoreAnswer::No ? TOutcome::MayDropTyping : TOutcome::KeepsTyping;
}

TOutcome Type(TSession& session) {
  const TField field = RandomTextField(session.Input);
  session.Panel().Type(field, RandomTyping(session.Input));
  return TOutcome::KeepsTyping;
}

TOutcome MoveSlider(TSession& session) {
  session.Panel().MoveSlider(session.Input.ConsumeIntegralInRange(1, 28));
  return TOutcome::KeepsTyping;
}

// Stored, the fields show what was stored and the slider counts as not moved: no typing remains.
TOutcome Set(TSession& session) {
  const bool shown = session.Editor.SelectedUnit(session.Page).has_value();
  const bool stores = shown && session.Typing.Storable(session.Page);
  const bool stored = Guarded([&] { session.PageEditor().StoreUnit(); });
  Check(!shown || stored == stores, stores ? "Set refused what the model stores" : "Set stored a text that the model refuses");
  if (!stores) return TOutcome::KeepsTyping;
  const TStandInPanel::TLook look = session.Panel().Look();
  Check(!session.Typing.Typing(session.Page) && std::none_of(look.Typed.begin(), look.Typed.end(), std::identity{}),
        "after Set, page " + std::to_string(session.Page) + " still holds typing");
  session.Panel().TypingStored();
  return TOutcome::KeepsTyping;
}

TOutcome Reset(TSession& session) {
  Guarded([&] { session.PageEditor().ReloadUnit(); });
  return TOutcome::MayDropTyping;
}

TOutcome Default(TSession& session) {
  Guarded([&] { session.PageEditor().RestoreUnit(); });
  return TOutcome::MayDropTyping;
}

// The files' actions.

// The working directory's file changed outside the window, or replaced, then read.
TOutcome ReadWorkingAgain(TSession& session) {
  if (session.Files.Working && session.Input.ConsumeBool()) {
    session.Files.EditOutside(TRulesFile::Working, session.Input, session.Editor.Catalog());
  } else {
    session.Files.WriteRandomWorking(session.Input, session.Editor.Catalog());
  }
  ReadStartup(session);
  return TOutcome::MayDropTyping;
}

// Reads when the user let it replace what was unsaved, or nothing was.
TOutcome ReadFromKelvar(TSession& session) {
  TWindow window(session.Input);
  const bool unsaved = session.Editor.HasUnsavedWork();
  const bool proceeds = !unsaved || window.Replace;
  if (proceeds) {
    session.Files.PlaceSeed();
    if (Read(session, TRulesFile::Game, [&] { session.Editor.ReadFromKelvar(window); })) {
      session.History.Restart(session.Records());
      session.Typing.Cell.reset();
    }
  } else {
    Check(Guarded([&] { session.Editor.ReadFromKelvar(window); }), "a read refused by the user failed");
  }
  Check(window.AskedReplace == unsaved, "Read from kelvar asked " + std::string(window.AskedReplace ? "without" : "despite no") +
                                            " unsaved changes");
  return proceeds ? TOutcome::MayDropTyping : TOutcome::KeepsTyping;
}

TOutcome Save(TSession& session, TRulesFile file) {
  TWindow window(session.Input);
  const TSaveStart start = StartSave(session, file);
  std::optional<bool> saved;
  Guarded([&] {
    saved = file == TRulesFile::Working ? session.Editor.SaveFile(window) : session.Editor.SaveToKelvar(window);
  });
  Saved(session, start, window, saved);
  return TOutcome::KeepsTyping;
}

TOutcome SaveFile(TSession& session) { return Save(session, TRulesFile::Working); }
TOutcome SaveToKelvar(TSession& session) { return Save(session, TRulesFile::Game); }

TOutcome Close(TSession& session) {
  TWindow window(session.Input);
  const TFilesModel& files = session.Files;
  const bool unsaved = session.Editor.HasUnsavedWork();
  const bool saves = unsaved && window.Answer == TCloseAnswer::Save;
  const TSaveStart start = StartSave(session, files.File);  // the file of the last successful read or save
  std::optional<bool> closes;
  Guarded([&] { closes = session.Editor.MayClose(window); });  // a failed save keeps the window open
  Check(window.CloseQuestion.has_value() == unsaved,
        "closing asked " + std::string(window.CloseQuestion ? "without" : "despite no") + " unsaved changes");
  if (unsaved) {
    Check(Folded(*window.CloseQuestion) == Folded(SaveQuestion(UserPath(files.File))), "the close question names another file");
  }
  if (saves) {
    Check(Saved(session, start, window, closes) == closes.value_or(false), "closing did not do as the save did");
  } else {
    Check(!window.UnmarkedQuestion && !window.LinelessQuestion, "closing without a save asked about values");
    Check(closes == (!unsaved || window.Answer == TCloseAnswer::DontSave), "closing did not do as answered");
  }
  return closes.value_or(false) ? TOutcome::Closed : TOutcome::KeepsTyping;
}

TOutcome RemoveWorkingFile(TSession& session) {
  session.Files.RemoveWorking();
  return TOutcome::KeepsTyping;
}

// The changes exported and applied again: every old value is stale then, and taking the patch all the
// same stores the values the records held at the export. Typing in a field the patch names is stored
// first, which may make old values current (the patch then goes in unasked), and then, when the patch
// goes in, its fields are overwritten.
TOutcome ExportThenApply(TSession& session) {
  const TUnits& before = session.RecordsBefore();
  TWindow window(session.Input);
  std::error_code ec;
  fs::remove("fuzz.patch", ec);
  Guarded([&] { session.Editor.ExportChanges(window); });
  if (!fs::exists("fuzz.patch")) return TOutcome::KeepsTyping;
  // A field that holds a value on one side only is a note of the export, which a patch takes nothing from.
  const TUnits& loaded = session.Editor.Records().LoadedUnits;
  std::set<TFieldOf> exported = FieldsBetween(loaded, before);
  std::erase_if(exported, [&](const TFieldOf& field) {
    return !loaded[field.first].Held.Has(field.second) || !before[field.first].Held.Has(field.second);
  });
  const TTypingModel::TStoredFirst first = session.Typing.StoredFirst(exported);
  const TUnits start = StartOf(session, first);
  Guarded([&] { session.Editor.ApplyPatch(window); });
  if (StoredAsPredicted(session, first)) session.TypingStored(first);
  TUnits taken = start;
  bool stale = false;  // an old value that the typing stored left as it was asks
  for (const auto& [unit, field] : exported) {
    taken[unit].Set(ValueOf(before[unit], unit, field));
    stale = stale || !SameValues(loaded[unit], start[unit], field);
  }
  Check(session.Records() == (window.Replace || !stale ? taken : start), "export then apply changed the records");
  return TOutcome::KeepsTyping;
}

// A patch of new values for fields that were read, mostly from the values they hold now: the typing
// its fields reach is stored first, and the patch goes into the records on top, whole or not at all; the
// panels show it but in the fields that hold typing.
template <TAim aim>
TOutcome ApplyRandomPatch(TSession& session) {
  FuzzedDataProvider& input = session.Input;
  const TUnits& before = session.RecordsBefore();
  std::vector<TValueChange> changes;
  std::set<TFieldOf> changed;
  std::string patch;
  const int lines = input.ConsumeIntegralInRange(1, 6);
  for (int i = 0; i < lines; ++i) {
    const int unit = RandomUnit(session, aim);
    const TField field = kFieldKeys[input.ConsumeIntegralInRange<std::size_t>(0, kFieldCount - 1)].Field;
    const TUnit& current = before[unit];
    const std::string old = input.ConsumeIntegralInRange(0, 7) == 0 ? RandomValue(input, field)
                            : field == TField::Speed                ? std::to_string(current.Speed)
                                                                    : current.Text(field);
    std::string value = RandomValue(input, field);
    if (field == TField::Speed) value = std::to_string(input.ConsumeIntegralInRange(0, 40));
    patch += EscapePatchText(session.Editor.Catalog()[unit].Key) + "\t" + std::string(KeyName(field)) + "\t" +
             EscapePatchText(old) + "\t" + EscapePatchText(value) + "\n";
    if (!changed.insert({unit, field}).second) continue;  // refused
    changes.push_back(field == TField::Speed ? TValueChange{unit, field, {}, std::stoi(value)} : TValueChange{unit, field, value});
  }
  Put("fuzz.patch", patch);
  TWindow window(input);
  // A line the reader refuses (a value a patch cannot hold) reaches no field.
  std::set<TFieldOf> reached;
  for (const TPatchChange& change : ParsePatch(patch, session.Editor.Catalog()).Changes) {
    reached.insert({change.New.Unit, change.New.Field});
  }
  const TTypingModel::TStoredFirst first = session.Typing.StoredFirst(reached);
  Guarded([&] { session.Editor.ApplyPatch(window); });
  const bool typingStored = StoredAsPredicted(session, first);
  if (typingStored) session.TypingStored(first);
  const TUnits& start = typingStored ? first.Steps.back() : before;
  Check(session.Records() == start || session.Records() == WithChanges(start, changes),
        "a patch went into the records in part");
  return TOutcome::KeepsTyping;
}

TOutcome EditFileOutside(TSession& session) {
  const TRulesFile file = session.Input.ConsumeBool() ? TRulesFile::Working : TRulesFile::Game;
  session.Files.EditOutside(file, session.Input, session.Editor.Catalog());
  return TOutcome::KeepsTyping;
}

// The table's actions.

// A change the table makes, as the model predicts it: its changes when it goes in, nothing when it is
// refused. The typing it reaches is stored first.
template <class F>
void ExpectTableChange(TSession& session, const std::vector<TValueChange>& changes, bool goesIn, F change,
                       const std::string& what) {
  const TTypingModel::TStoredFirst first = session.Typing.StoredFirst(FieldsReachedBy(changes));
  const bool stored = Guarded(change);
  Check(stored == goesIn, what + (stored ? " stored what the model refuses" : " was refused"));
  if (stored) session.TypingStored(first);
  ExpectChanges(session, stored ? StartOf(session, first) : session.RecordsBefore(), changes, stored, what);
}

template <TAim aim>
TOutcome EditCell(TSession& session) {
  TUnitsTable& table = session.CoreTable();
  const TTableCell cell = RandomCell(session, aim);
  if (table.RowCount() == 0) return TOutcome::KeepsTyping;
  const std::u16string text = RandomCellText(session.Input, session.Table.Column(cell.Column).Field.value_or(TField::Cost));
  const std::optional<TValueChange> change =
      session.Table.CellChange(table, session.Records(), session.Files.LoadedValues, cell.Row, cell.Column, text);
  const std::vector<TValueChange> changes = change ? std::vector{*change} : std::vector<TValueChange>{};
  ExpectTableChange(session, changes, change.has_value(), [&] { table.EditCell(cell.Row, cell.Column, text); },
                    "a cell edit");
  return TOutcome::KeepsTyping;
}

// A block of up to three rows of three cells, stored whole or not at all.
template <TAim aim>
TOutcome Paste(TSession& session) {
  FuzzedDataProvider& input = session.Input;
  TUnitsTable& table = session.CoreTable();
  const TTableCell at = RandomCell(session, aim);
  if (table.RowCount() == 0) return TOutcome::KeepsTyping;
  const int rows = input.ConsumeIntegralInRange(1, 3), columns = input.ConsumeIntegralInRange(1, 3);
  std::u16string text;
  std::vector<std::vector<std::u16string>> block(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      std::u16string cell = RandomCellText(input, session.Table.Column(at.Column + c).Field.value_or(TField::Cost));
      std::erase_if(cell, [](char16_t ch) { return ch == u'\t' || ch == u'\n' || ch == u'"'; });
      text += (c == 0 ? u"" : u"\t") + cell;
      block[static_cast<std::size_t>(r)].push_back(std::move(cell));
    }
    text += u"\r\n";
  }
  // The block's empty lines at its end, but for its first, are none of it; a line of tabs holds cells.
  const auto emptyLine = [](const std::vector<std::u16string>& line) { return line.size() == 1 && line[0].empty(); };
  while (block.size() > 1 && emptyLine(block.back())) block.pop_back();
  std::vector<TValueChange> changes;
  bool refused = false;
  for (int r = 0; r < static_cast<int>(block.size()); ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::u16string& cell = block[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      const std::optional<TValueChange> change =
          session.Table.CellChange(table, session.Records(), session.Files.LoadedValues, at.Row + r, at.Column + c, cell);
      refused = refused || !change;
      if (change) changes.push_back(*change);
    }
  }
  ExpectTableChange(session, changes, !refused, [&] { table.Paste(at, text); }, "a paste");
  return TOutcome::KeepsTyping;
}

// A block with the table's header row, its value columns some of the four in any order and its lines
// units in any order, whatever the table's own: pasted by unit wherever the current cell is.
TOutcome PasteWithHeader(TSession& session) {
  FuzzedDataProvider& input = session.Input;
  TUnitsTable& table = session.CoreTable();
  std::vector<TField> fields;
  for (const TFieldKey& key : kFieldKeys) {
    if (input.ConsumeBool()) fields.insert(fields.begin() + input.ConsumeIntegralInRange<std::size_t>(0, fields.size()), key.Field);
  }
  const std::size_t unitAt = input.ConsumeIntegralInRange<std::size_t>(0, fields.size());
  std::vector<std::u16string> captions;
  for (const TField field : fields) captions.emplace_back(ColumnDescriptor(ValueColumn(field, TColumnKind::Value)).Caption);
  captions.insert(captions.begin() + static_cast<std::ptrdiff_t>(unitAt), u"Unit");
  captions.insert(captions.begin(), u"House");
  std::u16string text;
  for (std::size_t c = 0; c < captions.size(); ++c) text += (c == 0 ? u"" : u"\t") + captions[c];
  text += u"\r\n";
  std::vector<TTableModel::TPastedCell> cells;
  std::set<int> units;
  bool twice = false;
  const TUnits& records = session.Records();
  for (int lines = input.ConsumeIntegralInRange(1, 4); lines > 0; --lines) {
    const int unit = input.ConsumeIntegralInRange<int>(0, static_cast<int>(kCatalogSize) - 1);
    twice = !units.insert(unit).second || twice;
    std::vector<std::u16string> line{UnitName(session.Editor.Catalog(), unit, 0)};
    for (const TField field : fields) {
      std::u16string cell;
      switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0: cell = RandomCellText(input, field); break;
        case 1: break;  // empty
        default:
          if (IsLoaded(records[unit]) && records[unit].Held.Has(field)) {
            cell = FieldText(field == TField::Speed ? std::to_string(records[unit].Speed) : records[unit].Text(field));
          }
      }
      std::erase_if(cell, [](char16_t ch) { return ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'"'; });
      cells.push_back({unit, field, cell});
      line.push_back(std::move(cell));
    }
    line.insert(line.begin() + 1 + static_cast<std::ptrdiff_t>(unitAt), UnitName(session.Editor.Catalog(), unit, 2));
    for (std::size_t c = 0; c < line.size(); ++c) text += (c == 0 ? u"" : u"\t") + line[c];
    text += u"\r\n";
  }
  const std::optional<std::vector<TValueChange>> changes =
      twice ? std::nullopt : TTableModel::PastedByHeader(records, session.Files.LoadedValues, cells);
  const TTableCell at = table.RowCount() == 0 ? TTableCell{0, 0} : RandomCell(session, TAim::Anywhere);
  const bool goesIn = changes.has_value() && !changes->empty();
  if (changes && changes->empty()) {  // a block that changes nothing is no step
    const TUnits before = session.Records();
    Check(Guarded([&] { table.Paste(at, text); }), "a paste by header that changes nothing was refused");
    Check(session.Records() == before, "a paste by header that changes nothing changed values");
    return TOutcome::KeepsTyping;
  }
  ExpectTableChange(session, changes.value_or(std::vector<TValueChange>{}), goesIn, [&] { table.Paste(at, text); },
                    "a paste by header");
  return TOutcome::KeepsTyping;
}

template <TAim aim>
TOutcome ChangeBy(TSession& session) {
  static const TAmountModel kAmounts[] = {
      {TBulkKind::Percent, u"-10", 90, 100},   {TBulkKind::Percent, u"12.5", 1125, 1000},
      {TBulkKind::Percent, u"-100", 0, 100},   {TBulkKind::Percent, u"33", 133, 100},
      {TBulkKind::Add, u"-5", -5, 1},          {TBulkKind::Add, u"+2147483647", 2147483647, 1},
      {TBulkKind::SetTo, u"-7", -7, 1},        {TBulkKind::SetTo, u"x", 0, 0},
  };
  const TAmountModel& amount = kAmounts[session.Input.ConsumeIntegralInRange<std::size_t>(0, std::size(kAmounts) - 1)];
  const std::vector<TTableCell> cells = RandomCells(session, 6, aim);
  const std::optional<std::vector<TValueChange>> changes =
      session.Table.ChangeBy(session.CoreTable(), session.Records(), session.Files.LoadedValues, cells, amount);
  ExpectTableChange(session, changes.value_or(std::vector<TValueChange>{}), changes.has_value(),
                    [&] { session.CoreTable().ChangeBy(cells, TBulkChange{amount.Kind, amount.Text}); }, "a change by");
  return TOutcome::KeepsTyping;
}

// Compares with the values last read or stops, or, comparing, takes them into cells.
template <TAim aim>
TOutcome TakeCompared(TSession& session) {
  TUnitsTable& table = session.CoreTable();
  if (!session.Table.Comparing() || session.Input.ConsumeIntegralInRange(0, 3) == 0) {
    if (session.Table.ToggleComparing()) {
      table.CompareWith(TCompareSource::LastRead);
    } else {
      table.StopComparing();
    }
    return TOutcome::KeepsTyping;
  }
  const std::vector<TTableCell> cells = RandomCells(session, 4, aim);
  const std::optional<std::vector<TValueChange>> changes =
      TTableModel::Taken(table, session.Editor.Records(), session.Files.LoadedValues, cells);
  ExpectTableChange(session, changes.value_or(std::vector<TValueChange>{}), changes.has_value(),
                    [&] { table.TakeCompared(cells); }, "a take");
  return TOutcome::KeepsTyping;
}

TOutcome SortBy(TSession& session) {
  const int column = session.Input.ConsumeIntegralInRange(0, session.Table.ColumnCount() - 1);
  session.Table.SortBy(column);
  session.CoreTable().SortBy(column);
  return TOutcome::KeepsTyping;
}

TOutcome FilterRows(TSession& session) {
  if (session.Input.ConsumeIntegralInRange(0, 3) == 0) {
    session.CoreTable().OnlyDifferences(session.Table.ToggleOnlyDifferences());
    return TOutcome::KeepsTyping;
  }
  // Words, words left out and conditions, each as the model reads it; the last ones the table cannot read.
  struct TFilterText {
    const char16_t* Text;
    bool Readable;
  };
  static const TFilterText kFilters[] = {
      {u"", true}, {u"a", true}, {u"SC", true}, {u"tank", true}, {u"harkonnen", true}, {u"air", true},
      {u"\u00e9", true}, {u"qq", true}, {u"harkonnen vehicles -tank", true}, {u"cost>=1000 -structures", true},
      {u"speed=0", true}, {u"Health<=1000 a", true}, {u"-cost>50", true}, {u"buildtime!=0", true},
      {u"cost>-5 -", true}, {u"cost>abc", false}, {u"size>5", false}, {u"speed=>1", false}};
  const TFilterText& filter = kFilters[session.Input.ConsumeIntegralInRange<std::size_t>(0, std::size(kFilters) - 1)];
  session.Table.Filter(filter.Text, filter.Readable);
  session.CoreTable().Filter(filter.Text);
  Check(session.CoreTable().FilterMessage().empty() == filter.Readable, "the table reads the filter otherwise than the model");
  return TOutcome::KeepsTyping;
}

// The Edit menu's actions: n undos bring back the records of n steps before, byte for byte, and redoing
// them all the latest. Each is checked for dropped typing on its own. Typing in a field that the step
// reaches is stored first, as a step: Undo then takes that one back (to redo), and after Redo there is
// nothing more to redo.

TOutcome Undo(TSession& session) {
  for (int i = session.Input.ConsumeIntegralInRange(1, 4); i > 0; --i) {
    CheckEditMenu(session);
    const TTypingModel::TStoredFirst first = session.History.CanUndo()
        ? session.Typing.StoredFirst(FieldsBetween(session.History.Latest(), session.History.Previous()))
        : TTypingModel::TStoredFirst{};
    OwnAction(session, [&] {
      session.Editor.Undo();
      session.TypingStored(first);
    });
    session.History.Undo();
    Check(session.Records() == session.History.Latest(), "undos did not bring back the records as they were that many steps before");
  }
  CheckEditMenu(session);
  return TOutcome::MayDropTyping;
}

TOutcome RedoAll(TSession& session) {
  while (session.Editor.CanRedo()) {
    CheckEditMenu(session);
    const TTypingModel::TStoredFirst first =
        session.Typing.StoredFirst(FieldsBetween(session.History.Latest(), session.History.Next()));
    OwnAction(session, [&] {
      session.Editor.Redo();
      session.TypingStored(first);
    });
    if (first.Steps.empty()) session.History.Redo();
  }
  Check(!session.History.CanRedo() && session.Records() == session.History.Last(),
        "redoing every step undone did not bring back the latest records");
  CheckEditMenu(session);
  return TOutcome::MayDropTyping;
}

// The table's cell editor: opened over a cell (with the text it shows, as F2 opens it, or with typing),
// typed in, stored (Enter, the focus leaving it, its window closing) or dropped (Esc). Typing in an open
// edit is pending work as a panel's is.

// A store, as the model predicts it: with typing, its change goes in, as a cell edit does (the pages'
// typing it reaches stored first), or, refused, the edit stays open with its text; without, the edit ends
// and nothing changes. Returns whether the edit ended.
template <class F>
bool StoreCell(TSession& session, F store, const std::string& what) {
  TTypingModel& typing = session.Typing;
  const bool pending = typing.CellTyping();
  const std::optional<TValueChange> change = pending ? typing.CellStore() : std::nullopt;
  const std::vector<TValueChange> changes = change ? std::vector{*change} : std::vector<TValueChange>{};
  const TTypingModel::TStoredFirst first = typing.StoredFirst(FieldsReachedBy(changes), false);
  const bool goesIn = !pending || change.has_value();
  const bool stored = Guarded(store);
  Check(stored == goesIn, what + (stored ? " stored a cell's text that the model refuses" : " was refused"));
  if (stored) session.TypingStored(first);
  ExpectChanges(session, stored ? StartOf(session, first) : session.RecordsBefore(), changes, stored, what);
  if (stored) typing.Cell.reset();
  return stored;
}

template <TAim aim>
TOutcome OpenCellEdit(TSession& session) {
  TUnitsTable& table = session.CoreTable();
  const TTableCell cell = RandomCell(session, aim);
  if (table.RowCount() == 0) return TOutcome::KeepsTyping;
  const TColumnModel column = session.Table.Column(cell.Column);
  const int unit = table.UnitOfRow(cell.Row);
  const bool editable = column.Field && !column.Compared && IsLoaded(session.Records()[unit]) &&
                        session.Files.LoadedValues[unit].contains(*column.Field);  // a field without a line takes none
  const auto shown = [&] { return session.Table.CellText(session.Editor.Records(), session.Editor.Catalog(), unit, cell.Column); };
  const std::u16string text =
      session.Input.ConsumeBool() ? shown() : RandomCellText(session.Input, column.Field.value_or(TField::Cost));
  // An edit open elsewhere is stored first, as the focus leaving it stores it; the rows then follow the
  // filter again, and the cell opens where its unit still shows.
  const bool opened = StoreCell(session, [&] { table.OpenCellEdit(cell, text); }, "opening a cell edit");
  const std::vector<int> rows = session.Table.Rows(session.Editor.Records(), session.Editor.Catalog());
  const bool shows = std::find(rows.begin(), rows.end(), unit) != rows.end();
  if (opened && editable && shows) session.Typing.Cell = TTypingModel::TCellTyping{unit, *column.Field, text, shown()};
  return TOutcome::KeepsTyping;
}

TOutcome TypeInCell(TSession& session) {
  const TField field = session.Typing.Cell ? session.Typing.Cell->Field : TField::Cost;
  const std::u16string text =
      session.Input.ConsumeBool() ? RandomCellText(session.Input, field) : RandomTyping(session.Input);
  session.CoreTable().CellEditChange(text);
  if (session.Typing.Cell) session.Typing.Cell->Text = text;
  return TOutcome::KeepsTyping;
}

TOutcome StoreCellEdit(TSession& session) {
  StoreCell(session, [&] { session.CoreTable().StoreCellEdit(); }, "a cell edit's store");
  return TOutcome::KeepsTyping;
}

// Esc: the user's word.
TOutcome CancelCellEdit(TSession& session) {
  session.CoreTable().CancelCellEdit();
  session.Typing.Cell.reset();
  return TOutcome::MayDropTyping;
}

// The actions by the number the fuzzer's bytes give: a row's place is part of the corpus's meaning, so
// a new action goes at the end. A click and typing, the most common, have two rows each.
constexpr TAction kActions[] = {
    {Click},           {Click},           {Type},         {Type},         {MoveSlider},
    {Set},             {Reset},           {Default},      {ReadWorkingAgain}, {ReadFromKelvar},
    {SaveFile},        {SaveToKelvar},    {Close},        {RemoveWorkingFile}, {ExportThenApply},
    {ApplyRandomPatch<TAim::Anywhere>}, {EditFileOutside}, {EditCell<TAim::Anywhere>}, {Paste<TAim::Anywhere>},
    {ChangeBy<TAim::Anywhere>}, {TakeCompared<TAim::Anywhere>}, {SortBy}, {FilterRows}, {Undo}, {RedoAll},
    {EditCell<TAim::ShownUnits>}, {Paste<TAim::ShownUnits>}, {ChangeBy<TAim::ShownUnits>},
    {TakeCompared<TAim::ShownUnits>}, {ApplyRandomPatch<TAim::ShownUnits>},
    {OpenCellEdit<TAim::Anywhere>}, {OpenCellEdit<TAim::ShownUnits>}, {TypeInCell}, {TypeInCell},
    {StoreCellEdit}, {CancelCellEdit}, {PasteWithHeader},
};

}  // namespace

const TAction& DrawAction(FuzzedDataProvider& input) {
  return kActions[input.ConsumeIntegralInRange(0, static_cast<int>(std::size(kActions)) - 1)];
}

void ReadStartup(TSession& session) {
  Read(session, TRulesFile::Working, [&] { session.Editor.ReadStartupRules(); });
  session.History.Restart(session.Records());
  session.Typing.Cell.reset();  // a read, whole or broken off, replaces the cell's typing
}

}  // namespace klvr::fuzz
