// The table of all units: rows of the catalog's units, the columns as the window shows them, and every
// change the table makes to the current records, which goes through the main editor as one step.
#include "editor/units_table.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <set>
#include <utility>

#include "editor/counted_text.h"
#include "editor/error_text.h"
#include "editor/field_text.h"
#include "editor/file_places.h"
#include "editor/house_pages.h"
#include "editor/layout.h"
#include "editor/listing.h"
#include "editor/selection_numbers.h"
#include "editor/tab_text.h"
#include "editor/table_error.h"
#include "editor/unsaved_changes.h"
#include "editor/value_order.h"
#include "game/ansi_text.h"
#include "rules/errors.h"
#include "rules/same_value.h"
#include "rules/units_csv.h"
#include "rules/value_check.h"

namespace klvr {
namespace {

// Joins a column's caption to the tag of the comparison in BuildColumns. PastedHeader matches
// pasted captions against that joined text, so a block copied with a header is known again only
// while this stays the same.
constexpr std::u16string_view kDot = u" \u00B7 ";
constexpr std::u16string_view kArrow = u" \u2192 ";

std::u16string Caption(TColumnId column) { return std::u16string(ColumnDescriptor(column).Caption); }

// The field of a value column; the descriptor table gives every value column one.
TField FieldOf(const TColumnDescriptor& column) { return column.Field.value_or(TField::Cost); }

std::u16string Number(std::int64_t number) { return FieldText(std::to_string(number)); }

// A value as the table shows it: a speed as its number, a text as its bytes; empty where none is held.
std::u16string ShownValue(const TUnit& unit, TField field) {
  // The empty text returned here is what CheckedBulk later counts as a cell without a value, and
  // what a compared cell shows when its unit was read but lacks the field.
  if (!IsLoaded(unit) || !unit.Held.Has(field)) return {};
  if (field == TField::Speed) return Number(unit.Speed);
  return FieldText(unit.Text(field));
}

// The value as the sort sees it: nothing for a cell that shows none.
std::optional<std::string> SortedValue(const TUnit* unit, TField field) {
  // The filter and the figures of the foot read values through here too, so an empty text counts
  // as no value for all three. A speed is exempt: 0 gives "0", which is a value.
  if (unit == nullptr || !IsLoaded(*unit) || !unit->Held.Has(field)) return std::nullopt;
  std::string value = field == TField::Speed ? std::to_string(unit->Speed) : unit->Text(field);
  if (value.empty()) return std::nullopt;
  return value;
}

// A speed typed into a cell: any whole number that the record's 32 bits hold.
std::int32_t TypedSpeed(std::u16string_view text) {
  // A number outside the 32 bits fails to parse just as a word does, and both end in
  // ThrowNotAnInteger. That call must not return, since nothing follows it that could give a
  // speed.
  const std::string bytes = FieldBytes(text, design::PanelRow(TField::Speed).FieldName());
  if (const std::optional<std::int32_t> speed = ParsedWholeNumber<std::int32_t>(bytes)) return *speed;
  ThrowNotAnInteger(bytes);
}

// A box of refused cells: the first of them, and how many more.
std::u16string RefusedText(std::u16string_view what, const std::vector<std::u16string>& refused) {
  return std::u16string(what) + ListedItems(refused.size(), u"\n", [&](std::size_t i) { return refused[i]; });
}

// Two units that both lack the field agree, and one lacking it differs from one holding it. Where
// both hold it, SameValue decides instead of a plain comparison of the texts.
bool SameField(const TUnit& a, const TUnit& b, TField field) {
  if (a.Held.Has(field) != b.Held.Has(field)) return false;
  return !a.Held.Has(field) || SameValue(Compared(a, field), Compared(b, field));
}

}  // namespace

TUnitsTable::TUnitsTable(TDocument& document) : document_(document) {
  for (const TUnitIni& row : document_.Catalog()) {
    // The first character of a key is the letter of the house and the rest is the unit's name
    // there. substr(1) throws on an empty key, so the catalog must hold none.
    const std::string_view caption = std::string_view(row.Key).substr(1);
    TUnitNames names{{}, {}, FieldText(caption)};
    for (const THousePageRow& page : HousePages()) {
      if (page.Letter != row.Key[0]) continue;
      names.House = FieldText(page.Caption);
      for (const TBarCategoryRow& category : page.Categories) {
        // A unit that no category of its page lists keeps an empty category, and one listed in
        // several gets the last. A key whose letter fits no page leaves the house empty as well.
        if (std::find(category.Items.begin(), category.Items.end(), caption) != category.Items.end()) {
          names.Category = FieldText(category.Caption);
        }
      }
    }
    // One entry for each catalog row, in the same order: the position here is the unit number that
    // indexes the catalog, the current, loaded and saved units and a compared file's units alike.
    names_.push_back(std::move(names));
  }
  BuildColumns();
  readFileName_ = FileNameIn(UserPath(document_.LastRead()));
  // Last, after the pages: reading a compared file again may fail, and the error then reaches the user.
  following_ = document_.Events().SubscribeLast([this](const TDocumentEvent& event) { Follow(event); });
  // A read replaces the typing a cell holds as it replaces a panel's, before the status line counts it.
  cellEditFollowing_ = document_.Events().Subscribe([this](const TDocumentEvent& event) {
    // Only the state is dropped here. The redraw comes from Follow, which also answers this event.
    if (std::holds_alternative<TRulesRead>(event)) cellEdit_.reset();
  });
  document_.AddPendingEdits(pendingCell_);
}

// The document holds a reference to pendingCell_, a member of this table, so it is taken back
// before the member goes. The document must therefore outlive the table.
TUnitsTable::~TUnitsTable() { document_.RemovePendingEdits(pendingCell_); }

void TUnitsTable::Follow(const TDocumentEvent& event) {
  if (const auto* read = std::get_if<TRulesRead>(&event)) {
    readFileName_ = FileNameIn(UserPath(read->File));
    // The new records are shown before the compared file is read again, so that a failure there
    // leaves the table with the records it should have.
    RecordsChanged();
    CompareAgainIfOf(read->File);
  } else if (const auto* saved = std::get_if<TRulesSaved>(&event)) {
    // A save leaves readFileName_ as it is: the refusals about missing lines speak of the file
    // that was read, not of the one written.
    RecordsChanged();
    CompareAgainIfOf(saved->File);
  } else if (std::holds_alternative<TValuesChanged>(event)) {
    RecordsChanged();
  }
}

// The same file by whatever name: a file that is not there is none.
void TUnitsTable::CompareAgainIfOf(TRulesFile file) {
  // A comparison without a file, such as one with the values as read, has nothing to read again.
  if (!comparison_ || comparison_->File.empty()) return;
  std::error_code notThere;
  // With an error code, equivalent returns false instead of throwing, so a path that cannot be
  // looked up leaves the comparison as it stands.
  if (!std::filesystem::equivalent(comparison_->File, HostPathOf(file), notThere)) return;
  // The compared values take part in sorting, in the marks of difference and in the filter of
  // differing rows, so the rows must be arranged anew after this, although Follow has just done so
  // for the records.
  ReadAgain(document_.Catalog(), *comparison_);
  RecordsChanged();
}

void TUnitsTable::AttachView(TUnitsView* view) {
  // A null view detaches: Show and ShowFoot then do nothing, while the table goes on keeping its
  // state for the next view.
  view_ = view;
  Show();
}

void TUnitsTable::Show() {
  if (view_ == nullptr) return;
  view_->ShowTitle(Title());
  view_->ShowSourceLine(SourceLine());
  view_->ShowTable();
  ShowFoot();
}

void TUnitsTable::ShowFoot() {
  if (view_ != nullptr) view_->ShowFoot(FootText());
}

// Must run after each start or end of a comparison. The compared columns exist only during one and
// carry its tag, and ColumnIndex works out positions from Comparing(), so columns_ has to agree
// with it.
void TUnitsTable::BuildColumns() {
  columns_.clear();
  for (const TColumnDescriptor& column : kUnitsColumns) {
    if (column.Kind != TColumnKind::ComparedValue) {
      columns_.push_back({column.Id, std::u16string(column.Caption)});
    } else if (comparison_) {
      columns_.push_back({column.Id, std::u16string(column.Caption) + std::u16string(kDot) + comparison_->Tag});
    }
  }
}

const std::vector<TTableColumn>& TUnitsTable::Columns() const { return columns_; }

// Goes through Rows(), so asking for the count may first sort and filter.
int TUnitsTable::RowCount() const { return static_cast<int>(Rows().size()); }

int TUnitsTable::UnitOfRow(int row) const { return Rows().at(row); }

std::optional<int> TUnitsTable::ColumnIndex(TColumnId id) const { return ShownColumnIndex(id, Comparing()); }

const TColumnDescriptor& TUnitsTable::Descriptor(int column) const { return ColumnDescriptor(columns_.at(column).Id); }

const TUnit& TUnitsTable::Current(int unit) const { return document_.Records().CurrentUnits.at(unit); }

// Null stands for both no comparison and a unit its source lacks, and callers need not tell them
// apart. A comparison without units of its own is one with the values as read, taken live from the
// document.
const TUnit* TUnitsTable::ComparedUnit(int unit) const {
  if (!comparison_) return nullptr;
  const TUnit& compared =
      comparison_->Units ? comparison_->Units->at(unit) : document_.Records().LoadedUnits.at(unit);
  return IsLoaded(compared) ? &compared : nullptr;
}

std::u16string TUnitsTable::CellText(int row, int column) const {
  const int unit = UnitOfRow(row);
  const TColumnDescriptor& shown = Descriptor(column);
  switch (shown.Kind) {
    case TColumnKind::Name: return Name(unit, shown.Id);
    case TColumnKind::Value: return ShownValue(Current(unit), FieldOf(shown));
    case TColumnKind::ComparedValue: break;
  }
  // A dash tells that the compared source lacks the whole unit. An empty cell tells that it has
  // the unit but no value for this field.
  const TUnit* compared = ComparedUnit(unit);
  return compared == nullptr ? u"-" : ShownValue(*compared, FieldOf(shown));
}

// A unit either side lacks has nothing to differ in.
bool TUnitsTable::Differs(int unit, TField field) const {
  const TUnit* compared = ComparedUnit(unit);
  return compared != nullptr && IsLoaded(Current(unit)) && !SameField(Current(unit), *compared, field);
}

bool TUnitsTable::RowDiffers(int unit) const {
  // Looks at each field of the unit, whichever columns the view shows or the user selected.
  return std::any_of(std::begin(kFieldKeys), std::end(kFieldKeys),
                     [&](const TFieldKey& key) { return Differs(unit, key.Field); });
}

TCellLook TUnitsTable::Look(int row, int column) const {
  const int unit = UnitOfRow(row);
  const TColumnDescriptor& shown = Descriptor(column);
  TCellLook look;
  // This greys the name cells too, so that the whole row of a unit never read stands back.
  // Whatever follows concerns value and compared cells.
  look.Greyed = !IsLoaded(Current(unit));
  if (!IsValueColumn(shown.Id)) return look;
  const TField field = FieldOf(shown);
  const bool compared = shown.Kind == TColumnKind::ComparedValue;
  std::vector<std::u16string> said;
  const std::u16string noLine = u"no " + FieldText(KeyName(field)) + u" line in ";
  if (!compared && LacksLine(row, column)) {
    look.Greyed = look.NoLine = true;
    said.push_back(noLine + readFileName_);
  }
  // Null for a value cell, which keeps this check apart from the one above: the first speaks of
  // the file read, this one of the compared source, and no cell gets both.
  const TUnit* source = compared ? ComparedUnit(unit) : nullptr;
  if (source != nullptr && !HasLine(*source, field)) {
    look.Greyed = look.NoLine = true;
    said.push_back(noLine + comparison_->Name);
  }
  // Changes are measured against the saved units, whereas missing lines are judged by the loaded
  // ones. The two differ once a change has been saved.
  if (!compared && FieldChanged(Current(unit), document_.SavedUnits().at(unit), field)) {
    look.Changed = true;
    // An emptied value leaves nothing in the cell to see, so the words have to say it.
    said.emplace_back(ShownValue(Current(unit), field).empty() ? u"changed, now empty" : u"changed");
  }
  if (Differs(unit, field)) {
    look.Differs = true;
    if (compared) {
      // Without a line in the compared source there is no value to set against the current one,
      // and the description already says that the line is missing.
      if (!look.NoLine) said.push_back(u"differs from the value now: " + ShownValue(Current(unit), field));
    } else if (HasLine(*ComparedUnit(unit), field)) {
      // Differs holds only where ComparedUnit gives a unit, so it can be dereferenced here and in
      // the condition above.
      said.push_back(u"differs from " + comparison_->Name + u": " + ShownValue(*ComparedUnit(unit), field));
    } else {
      said.push_back(u"differs from " + comparison_->Name + u", which has no line for it");
    }
  }
  // The remarks are joined in the order found, so a cell that was changed and also differs reads
  // "changed, differs from" and then the name and value compared.
  for (const std::u16string& text : said) look.Description += (look.Description.empty() ? u"" : u", ") + text;
  return look;
}

bool TUnitsTable::Editable(int row, int column) const {
  const TColumnDescriptor& shown = Descriptor(column);
  const int unit = UnitOfRow(row);
  // The same three conditions that CellChange and FieldChange turn into errors. A new reason to
  // refuse a cell belongs in both places, or an editor opens on a cell whose text can only be
  // refused.
  return shown.Editable && IsLoaded(Current(unit)) && HasLineRead(unit, FieldOf(shown));
}

bool TUnitsTable::HasLineRead(int unit, TField field) const {
  // Judged by the loaded units and not the current ones, because the question is what the file
  // held when it was read.
  return HasLine(document_.Records().LoadedUnits.at(unit), field);
}

bool TUnitsTable::LacksLine(int row, int column) const {
  const TColumnDescriptor& shown = Descriptor(column);
  const int unit = UnitOfRow(row);
  // False for a unit never read, although it has no lines either: FieldChange refuses that one by
  // its whole section, which tells the user more than one missing line.
  return shown.Kind == TColumnKind::Value && IsLoaded(Current(unit)) && !HasLineRead(unit, FieldOf(shown));
}

// As the section of a unit never read, named with its house.
std::u16string TUnitsTable::NoLineRefusal(int unit, TField field) const {
  return CellName(unit, field) + u" has no line in " + readFileName_ + u" to save a value to";
}

const std::u16string& TUnitsTable::Name(int unit, TColumnId column) const {
  const TUnitNames& names = names_.at(unit);
  // Whatever is neither House nor Category gets the unit's name, so callers pass the id of a name
  // column.
  return column == TColumnId::House ? names.House : column == TColumnId::Category ? names.Category : names.Unit;
}

// Names by their text, values as CompareValues orders them.
int TUnitsTable::CompareCells(int a, int b, TColumnId key) const {
  const TColumnDescriptor& column = ColumnDescriptor(key);
  if (column.Kind == TColumnKind::Name) return CompareNames(Name(a, key), Name(b, key));
  const bool compared = column.Kind == TColumnKind::ComparedValue;
  // For a compared column a unit that the source lacks comes out as no value, the same as an empty
  // cell, and CompareValues places both alike.
  const auto value = [&](int unit) { return SortedValue(compared ? ComparedUnit(unit) : &Current(unit), FieldOf(column)); };
  return CompareValues(value(a), value(b));
}

void TUnitsTable::SortBy(int column) {
  const TColumnId id = columns_.at(column).Id;
  // The column already sorted by turns the order round and another one starts ascending: Cost,
  // Cost, Unit gives ascending, descending, ascending. The id is compared and not the index, as a
  // comparison that starts or ends can shift the indexes.
  ascending_ = sort_ == id ? !ascending_ : true;
  sort_ = id;
  rowsStale_ = true;
  Show();
}

std::optional<int> TUnitsTable::SortColumn() const { return sort_ ? ColumnIndex(*sort_) : std::nullopt; }

bool TUnitsTable::SortAscending() const { return ascending_; }

void TUnitsTable::Filter(std::u16string_view text) {
  if (text == filter_) return;
  filter_ = text;
  TFilterReading reading = ReadFilter(filter_);
  filterMessage_ = std::move(reading.Error);
  // A filter that cannot be read leaves the last readable one in force, so the rows stay put while
  // the user is still typing and only the message changes. One that reads the same as before costs
  // no new arrangement.
  if (filterMessage_.empty() && reading.Filter != readFilter_) {
    readFilter_ = std::move(reading.Filter);
    rowsStale_ = true;
  }
  Show();
}

const std::u16string& TUnitsTable::FilterText() const { return filter_; }

const std::u16string& TUnitsTable::FilterMessage() const { return filterMessage_; }

bool TUnitsTable::OnlyDifferencesChecked() const { return onlyDifferences_; }

bool TUnitsTable::OnlyDifferencesEnabled() const { return Comparing(); }

void TUnitsTable::OnlyDifferences(bool only) {
  if (only == onlyDifferences_) return;
  // Without a comparison RowShows ignores this, and StopComparing clears it, so a later comparison
  // starts with all rows.
  onlyDifferences_ = only;
  rowsStale_ = true;
  Show();
}

bool TUnitsTable::RowShows(int unit) const {
  const TUnitNames& names = names_[unit];
  if (cellEdit_ && cellEdit_->Cell.Unit == unit) return true;  // the editor stays over its row
  // The filter tests the current values. The compared ones count only through RowDiffers below.
  TFilterRow row{names.House, names.Category, names.Unit, {}};
  for (const TFieldKey& key : kFieldKeys) {
    // The number of the field is its place in Values, so the array of TFilterRow must have room
    // for each field in kFieldKeys.
    row.Values[static_cast<std::size_t>(key.Field)] = SortedValue(&Current(unit), key.Field);
  }
  if (!Keeps(readFilter_, row)) return false;
  return !onlyDifferences_ || !comparison_ || RowDiffers(unit);
}

// The catalog's order, sorted stably so that ties keep it, then filtered.
void TUnitsTable::Arrange() const {
  // Rows() calls this when its cache is stale, which is why it is const and still writes rows_.
  // CompareCells and RowShows take unit numbers and must not ask for rows, since rows_ is not
  // built yet.
  rowsStale_ = false;
  std::vector<int> units(document_.Catalog().size());
  for (int i = 0; i < static_cast<int>(units.size()); ++i) units[i] = i;
  if (sort_) {
    std::stable_sort(units.begin(), units.end(), [this](int a, int b) {
      const int order = CompareCells(a, b, *sort_);
      // Descending asks for a greater order instead of reversing the sorted list. Equal cells then
      // compare as neither before nor after in both directions, and two units of the same cost
      // keep the catalog's order either way.
      return ascending_ ? order < 0 : order > 0;
    });
  }
  rows_.clear();
  std::copy_if(units.begin(), units.end(), std::back_inserter(rows_), [this](int unit) { return RowShows(unit); });
}

const std::vector<int>& TUnitsTable::Rows() const {
  // Whatever affects order or filter just sets rowsStale_, and the next question about rows pays
  // for one arrangement. Row numbers and this reference hold only until then.
  if (rowsStale_) Arrange();
  return rows_;
}

TUnitsTable::TKeptCell TUnitsTable::Kept(TTableCell cell) const {
  // A row and column number mean something only in the present arrangement. The unit and the
  // column's id outlast sorting, filtering and a change of columns, so this conversion has to come
  // before any of those.
  return {UnitOfRow(cell.Row), columns_.at(cell.Column).Id};
}

// The way back from Kept: with rows_ holding units 3, 7 and 1, a cell of unit 7 is in row 1. There
// is none when the filter hides the unit or the column is not shown.
std::optional<TTableCell> TUnitsTable::Shown(const TKeptCell& cell) const {
  const std::optional<int> column = ColumnIndex(cell.Column);
  const std::vector<int>& rows = Rows();
  const auto row = std::find(rows.begin(), rows.end(), cell.Unit);
  if (!column || row == rows.end()) return std::nullopt;
  return TTableCell{static_cast<int>(row - rows.begin()), *column};
}

void TUnitsTable::Select(const std::vector<TTableCell>& cells, std::optional<TTableCell> current) {
  selected_.clear();
  // Cells that later drop out of sight stay in selected_ and are selected again once they show,
  // until the view gives a new selection.
  for (const TTableCell& cell : cells) selected_.push_back(Kept(cell));
  current_ = current ? std::optional<TKeptCell>(Kept(*current)) : std::nullopt;
  ShowFoot();
}

std::vector<TTableCell> TUnitsTable::SelectedCells() const {
  std::vector<TTableCell> cells;
  for (const TKeptCell& kept : selected_) {
    if (const std::optional<TTableCell> cell = Shown(kept)) cells.push_back(*cell);
  }
  // selected_ has the order the view gave, which a new sort makes meaningless. Ordering by row and
  // then column also brings equal cells together, as unique needs.
  std::sort(cells.begin(), cells.end(), [](const TTableCell& a, const TTableCell& b) {
    return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
  });
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  return cells;
}

std::optional<TTableCell> TUnitsTable::CurrentCell() const { return current_ ? Shown(*current_) : std::nullopt; }

// A value shows as a whole number where its text is one that 64 bits hold; a speed always does. A value
// cell and the compared cell beside it stand for one field, counted once: the figures are of the values,
// and the compared sum of the values beside them.
std::u16string TUnitsTable::FootText() const {
  const std::vector<TTableCell> cells = SelectedCells();
  if (cells.empty()) return {};
  const auto number = [](const TUnit* unit, TField field) -> std::optional<std::int64_t> {
    // No number comes from a missing unit, an empty value or a text that is no whole number, and
    // such a cell adds nothing to the figures.
    const std::optional<std::string> value = SortedValue(unit, field);
    return value ? ParsedWholeNumber<std::int64_t>(*value) : std::nullopt;
  };
  TSelectionNumbers numbers(Comparing());
  std::set<std::pair<int, TField>> counted;
  for (const TTableCell& cell : cells) {
    const TColumnDescriptor& shown = Descriptor(cell.Column);
    if (!IsValueColumn(shown.Id)) continue;
    const int unit = UnitOfRow(cell.Row);
    const TField field = FieldOf(shown);
    // With the Cost cell of a unit at 500 and the compared one beside it at 450 both selected, the
    // first adds 500 with 450 and the second is passed over here.
    if (!counted.insert({unit, field}).second) continue;
    if (const std::optional<std::int64_t> value = number(&Current(unit), field)) {
      // The compared number may be missing while the current one is there. The other way round
      // nothing is added.
      numbers.Add(*value, number(ComparedUnit(unit), field));
    }
  }
  return numbers.Text();
}

void TUnitsTable::RecordsChanged() {
  // Marked even without a view, because Rows() may still be asked and must not answer from the old
  // records.
  rowsStale_ = true;
  if (view_ == nullptr) return;
  view_->ShowTable();
  ShowFoot();
}

// Three houses have a Palace: a unit is named with its house.
std::u16string TUnitsTable::UnitName(int unit) const { return UnitTitle(document_.Catalog().at(unit).Key); }

std::u16string TUnitsTable::CellName(int unit, TField field) const {
  // Named by the value column even when the cell in question is the compared one, since the field
  // is what takes the change.
  return UnitName(unit) + u" " + Caption(ValueColumn(field, TColumnKind::Value));
}

TValueChange TUnitsTable::CellChange(int row, int column, std::u16string_view text) const {
  // Nothing is stored by this method: it turns text into a change or throws. Editing, pasting and
  // the tests on pending typing all go through it, and so agree on what a cell accepts.
  if (!Descriptor(column).Editable) throw ETableError(u"The " + columns_.at(column).Caption + u" column takes no value");
  return FieldChange(UnitOfRow(row), FieldOf(Descriptor(column)), text);
}

TValueChange TUnitsTable::FieldChange(int unit, TField field, std::u16string_view text) const {
  // Asked before the line, so that a unit never read is refused by its section and not by a single
  // line of it.
  if (!IsLoaded(Current(unit))) throw ETableError(u"The section of " + UnitName(unit) + u" was never read");
  if (!HasLineRead(unit, field)) throw ETableError(NoLineRefusal(unit, field));
  // A speed travels as a number with its text left empty, and the other fields as text. Whoever
  // reads a TValueChange has to look at the field first.
  if (field == TField::Speed) return {unit, field, {}, TypedSpeed(text)};
  const std::string_view name = design::PanelRow(field).FieldName();
  std::string bytes = FieldBytes(text, name);
  CheckValueText(bytes, name);
  return {unit, field, std::move(bytes)};
}

void TUnitsTable::EditCell(int row, int column, std::u16string_view text) {
  // A refusal throws here, before the document is touched, and StoreCellEdit relies on that error
  // to give the user the typing back.
  const TValueChange change = CellChange(row, column, text);
  document_.ChangeValues({change}, u"change of " + Caption(columns_.at(column).Id) + u" of " + UnitName(change.Unit),
                         TChangeOrigin::Cell);
}

// An edit open elsewhere is stored first, which may move the rows: the cell is the one given, wherever it
// shows then, and none when it no longer shows.
void TUnitsTable::OpenCellEdit(TTableCell cell, std::u16string_view text) {
  const TKeptCell kept = Kept(cell);
  // A refusal throws from here: the new edit is then not opened and the old one stays with its
  // text.
  if (cellEdit_) StoreCellEdit();
  const std::optional<TTableCell> shown = Shown(kept);
  if (!shown || !Editable(shown->Row, shown->Column)) return;
  // The text given may already differ from what the cell shows. Keeping the shown text as Opened
  // lets PendingCellField tell typing from an editor that was merely opened.
  cellEdit_ = TOpenCellEdit{kept, std::u16string(text), CellText(shown->Row, shown->Column)};
  document_.PendingEditsChanged();
}

void TUnitsTable::CellEditChange(std::u16string_view text) {
  if (!cellEdit_ || cellEdit_->Text == text) return;
  cellEdit_->Text = text;
  document_.PendingEditsChanged();
}

// The edit ends before its text goes in, so that the change does not find it pending and store it first.
void TUnitsTable::StoreCellEdit() {
  if (!cellEdit_) return;
  const std::optional<TTableCell> cell = Shown(cellEdit_->Cell);
  // Text that would change nothing closes the editor without a step in the document.
  if (!PendingCellField() || !cell) return EndCellEdit();
  TOpenCellEdit edit = std::move(*cellEdit_);
  cellEdit_.reset();
  try {
    EditCell(cell->Row, cell->Column, edit.Text);
  } catch (...) {
    // A refused text goes back into the editor before the error travels on, so that the user can
    // correct it and the document still finds it pending.
    cellEdit_ = std::move(edit);
    throw;
  }
  document_.PendingEditsChanged();
}

void TUnitsTable::CancelCellEdit() {
  if (cellEdit_) EndCellEdit();
}

void TUnitsTable::EndCellEdit() {
  cellEdit_.reset();
  rowsStale_ = true;  // the row of the edit shows by the filter again
  document_.PendingEditsChanged();
  // The row may have been on view only for the sake of the edit, so the whole table is drawn
  // again.
  Show();
}

std::optional<TTableCell> TUnitsTable::EditedCell() const {
  return cellEdit_ ? Shown(cellEdit_->Cell) : std::nullopt;
}

const std::u16string& TUnitsTable::CellEditText() const {
  // The method returns a reference, so the empty text needs an object that outlives the call.
  static const std::u16string kNone;
  return cellEdit_ ? cellEdit_->Text : kNone;
}

// A text the user left as it opened is no typing, nor one that stores the value the field holds ("05" for a
// speed of 5); a refused one is.
std::optional<TFieldRef> TUnitsTable::PendingCellField() const {
  if (!cellEdit_) return std::nullopt;
  const int unit = cellEdit_->Cell.Unit;
  const TField field = FieldOf(ColumnDescriptor(cellEdit_->Cell.Column));
  const TUnit& current = Current(unit);
  // The plain comparison of texts settles the usual case without parsing anything.
  if (cellEdit_->Text == cellEdit_->Opened || cellEdit_->Text == ShownValue(current, field)) return std::nullopt;
  if (const std::optional<TTableCell> cell = Shown(cellEdit_->Cell); cell && current.Held.Has(field)) {
    try {
      // For a speed of 5, "05" passes the comparison above but yields the same value here, so
      // nothing is pending. "abc" makes CellChange throw, and the empty handler lets it fall
      // through to count as typing. A field that holds no value skips this, as there is nothing to
      // compare with.
      if (SameValue(Compared(CellChange(cell->Row, cell->Column, cellEdit_->Text)), Compared(current, field))) {
        return std::nullopt;
      }
    } catch (const std::exception&) {
    }
  }
  return TFieldRef{unit, field};
}

std::u16string TUnitsTable::TCellEdit::PendingName() const {
  const std::optional<TFieldRef> field = table_.PendingCellField();
  return field ? u"typing in " + table_.CellName(field->Unit, field->Field) : std::u16string();
}

TFieldRefs TUnitsTable::TCellEdit::PendingFields() const {
  const std::optional<TFieldRef> field = table_.PendingCellField();
  return field ? TFieldRefs{*field} : TFieldRefs{};
}

bool TUnitsTable::TCellEdit::CanStorePendingEdits() const {
  const std::optional<TTableCell> cell = table_.EditedCell();
  if (!cell) return false;
  try {
    // Runs the check that EditCell makes first and throws the change away, so the answer foretells
    // whether the text would be refused without storing it.
    table_.CellChange(cell->Row, cell->Column, table_.cellEdit_->Text);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void TUnitsTable::CompareWith(TCompareSource source) {
  const TAskRulesPath ask = [this](const std::filesystem::path& folder) -> std::optional<std::filesystem::path> {
    // Without a view nobody can be asked for a path, and the source gets the same answer as from a
    // view that returns none.
    if (view_ == nullptr) return std::nullopt;
    return view_->AskRulesPath(folder);
  };
  // Read into a local first: if the read throws or gives nothing, the comparison in place stays
  // whole.
  std::optional<TComparedValues> values = CompareSourceRow(source).Read(document_.Catalog(), ask);
  if (!values) return;
  // Has to be set before the columns are built, as BuildColumns reads its tag.
  comparison_ = std::move(values);
  BuildColumns();
  rowsStale_ = true;
  Show();
}

// A sort by a compared column goes with it: the rows take the catalog's order again.
void TUnitsTable::StopComparing() {
  if (!comparison_) return;
  comparison_.reset();
  onlyDifferences_ = false;
  // Left in place, such a sort would compare nothing with nothing for each unit and name a column
  // that no longer shows. A sort by a value or name column is kept.
  if (sort_ && ColumnDescriptor(*sort_).Kind == TColumnKind::ComparedValue) sort_.reset();
  BuildColumns();
  rowsStale_ = true;
  Show();
}

bool TUnitsTable::Comparing() const { return comparison_.has_value(); }

std::u16string TUnitsTable::Title() const {
  if (!comparison_) return std::u16string(kUnitsWindowCaption);
  const std::u16string_view caption = kUnitsWindowCaption;
  // The comparison goes in before the dash: "A - B" becomes "A compared with X - B". The caption
  // must contain " - ", because the second substr throws when find has found nothing.
  const std::size_t dash = caption.find(u" - ");
  return std::u16string(caption.substr(0, dash)) + u" compared with " + comparison_->Name +
         std::u16string(caption.substr(dash));
}

std::u16string TUnitsTable::SourceLine() const {
  if (!comparison_) return {};
  std::u16string line = u"Compared with " + comparison_->Name;
  if (!comparison_->Place.empty()) line += u": " + comparison_->Place;
  if (comparison_->ReadAt) line += u", read at " + ClockTime(*comparison_->ReadAt);
  return line;
}

// The fields of the cells, each once: a name cell stands for the row's four. A compared file is read
// again first, so that the take is of what it holds now, whoever changed it since.
void TUnitsTable::TakeCompared(const std::vector<TTableCell>& cells) {
  if (!comparison_) return;
  // The cells become units and fields before the file is read again. That read may rearrange the
  // rows, and the row numbers given would then point at other units.
  std::vector<TFieldRef> fields;
  for (const TTableCell& cell : cells) {
    const int unit = UnitOfRow(cell.Row);
    const TColumnDescriptor& shown = Descriptor(cell.Column);
    if (IsValueColumn(shown.Id)) {
      fields.push_back({unit, FieldOf(shown)});
    } else {
      for (const TFieldKey& key : kFieldKeys) fields.push_back({unit, key.Field});
    }
  }
  if (!comparison_->File.empty()) {
    ReadAgain(document_.Catalog(), *comparison_);
    RecordsChanged();
  }
  std::set<std::pair<int, TField>> taken;
  TValueChanges changes;
  std::vector<std::u16string> refused;
  for (const TFieldRef& field : fields) {
    // Equal values drop out before they can be refused for a missing line. The set catches
    // repeats: a name cell, a Cost cell and the compared Cost cell of one row name the same field
    // three times.
    if (!Differs(field.Unit, field.Field) || !taken.insert({field.Unit, field.Field}).second) continue;
    const TUnit& compared = *ComparedUnit(field.Unit);
    // Either side can stand in the way: the file read has no line to save the value to, or the
    // source has none to take it from. The first is told when both hold.
    if (!HasLineRead(field.Unit, field.Field)) {
      refused.push_back(NoLineRefusal(field.Unit, field.Field));
    } else if (!HasLine(compared, field.Field)) {
      refused.push_back(CellName(field.Unit, field.Field) + u" has no line in " + comparison_->Name + u" to take");
    } else {
      changes.push_back(ValueOf(compared, field.Unit, field.Field));
    }
  }
  if (!refused.empty()) {
    // One refused cell stops the whole take, so that a single step never covers just part of what
    // was asked.
    throw ETableError(RefusedText(u"Nothing was taken; these cells have no compared value to take:", refused));
  }
  if (changes.empty()) return;
  document_.ChangeValues(changes, u"take of " + Counted(changes.size(), u"compared value", u"compared values"),
                         TChangeOrigin::TakeCompared);
}

// A value cell that holds no value, or is of a unit never read, is passed over and counted as not changed;
// one that holds no whole number, or whose result would not fit, refuses the whole change.
TUnitsTable::TCheckedChanges TUnitsTable::CheckedBulk(const std::vector<TTableCell>& cells,
                                                      const TBulkChange& change) const {
  TCheckedChanges checked;
  // Refusal is about the request as a whole and ends the check at once. Refused collects single
  // cells, so that the user sees all of them together.
  if (!AnyValueCell(cells)) {
    checked.Refusal = std::u16string(kSelectValueCells);
    return checked;
  }
  const std::optional<TBulkAmount> amount = ParsedAmount(change);
  if (!amount) {
    checked.Refusal = AmountRefusal(change);
    return checked;
  }
  std::size_t empty = 0, neverRead = 0, noLine = 0, same = 0;
  for (const TTableCell& cell : cells) {
    const TColumnDescriptor& shown = Descriptor(cell.Column);
    // Name and compared cells in the selection are passed over without being counted.
    if (shown.Kind != TColumnKind::Value) continue;
    const int unit = UnitOfRow(cell.Row);
    const TField field = FieldOf(shown);
    const TUnit& current = Current(unit);
    const std::u16string old = ShownValue(current, field);
    const std::u16string name = CellName(unit, field);
    // The order of these three tests decides what is reported: a unit never read also shows an
    // empty value, and would be counted as an empty cell if that were asked first.
    if (!IsLoaded(current)) {
      ++neverRead;
      continue;
    }
    if (!HasLineRead(unit, field)) {
      ++noLine;
      continue;
    }
    if (old.empty()) {
      ++empty;
      continue;
    }
    const std::optional<std::int64_t> number =
        field == TField::Speed ? std::optional<std::int64_t>(current.Speed)
                               : ParsedWholeNumber<std::int64_t>(current.Text(field));
    // Setting a value needs no old number, so a cell holding other text can still be set. The
    // other kinds calculate from the old number and have to refuse it.
    if (!number && change.Kind != TBulkKind::SetTo) {
      checked.Refused.push_back(name + u": \"" + old + u"\" is no whole number");
      continue;
    }
    // The 0 is used only when a cell without a number is being set. An empty result means that it
    // does not fit, and a speed must also pass FitsSpeed, on which the narrowing cast below
    // depends.
    const std::optional<std::int64_t> result = Changed(number.value_or(0), change.Kind, *amount);
    if (!result || (field == TField::Speed && !FitsSpeed(*result))) {
      checked.Refused.push_back(name + u": the result is too large" +
                                std::u16string(field == TField::Speed ? u" for a speed" : u""));
      continue;
    }
    TValueChange changed = field == TField::Speed ? TValueChange{unit, field, {}, static_cast<std::int32_t>(*result)}
                                                  : TValueChange{unit, field, std::to_string(*result)};
    // Setting 500 where 500 is held changes nothing. It is counted instead of being sent on, so
    // that the number in the name of the step is of real changes.
    if (SameValue(Compared(changed), Compared(current, field))) {
      ++same;
      continue;
    }
    // Lines and Changes grow together, one line for each change, for instance a cell name followed
    // by 500, the arrow and 550.
    checked.Lines.push_back(name + u": " + old + std::u16string(kArrow) + Number(*result));
    checked.Changes.push_back(std::move(changed));
  }
  const auto notChanged = [&](std::size_t count, std::u16string_view one, std::u16string_view many) {
    if (count != 0) checked.NotChanged.push_back(Counted(count, one, many));
  };
  notChanged(empty, u"cell holds no value", u"cells hold no value");
  notChanged(neverRead, u"cell is of a unit never read", u"cells are of units never read");
  notChanged(noLine, u"cell has no line in " + readFileName_, u"cells have no line in " + readFileName_);
  notChanged(same, u"value stays as it is", u"values stay as they are");
  checked.Step = u"change of " + Counted(checked.Changes.size(), u"value", u"values") + u" " +
                 AmountText(change.Kind, *amount);
  return checked;
}

bool TUnitsTable::AnyValueCell(const std::vector<TTableCell>& cells) const {
  return std::any_of(cells.begin(), cells.end(),
                     [this](const TTableCell& cell) { return Descriptor(cell.Column).Kind == TColumnKind::Value; });
}

// All that will change, one line each, then what is passed over; the window's preview scrolls. A
// selection without a value cell is said at once, before an amount is typed.
std::u16string TUnitsTable::BulkPreview(const std::vector<TTableCell>& cells, const TBulkChange& change) const {
  if (change.Amount.empty() && AnyValueCell(cells)) return {};
  const TCheckedChanges checked = CheckedBulk(cells, change);
  // Follows the order in which ChangeBy refuses, so that the preview foretells the outcome of the
  // same cells and amount.
  if (!checked.Refusal.empty()) return ErrorBoxText(checked.Refusal);
  if (!checked.Refused.empty()) return ErrorBoxText(BulkRefusal(u"The change will be refused", checked));
  std::u16string preview;
  for (const std::u16string& line : checked.Lines) preview += (preview.empty() ? u"" : u"\n") + line;
  for (const std::u16string& line : checked.NotChanged) {
    preview += (preview.empty() ? u"Not changed: " : u"\nNot changed: ") + line;
  }
  return preview;
}

std::u16string TUnitsTable::BulkRefusal(std::u16string_view what, const TCheckedChanges& checked) {
  return RefusedText(std::u16string(what) + u"; these cells take no change by:", checked.Refused);
}

void TUnitsTable::ChangeBy(const std::vector<TTableCell>& cells, const TBulkChange& change) {
  // Checked anew instead of taking over the preview's result, so the changes come from the records
  // as they are now.
  const TCheckedChanges checked = CheckedBulk(cells, change);
  if (!checked.Refusal.empty()) throw ETableError(checked.Refusal);
  if (!checked.Refused.empty()) throw ETableError(BulkRefusal(u"Nothing was changed", checked));
  // With each cell passed over there is no step to make, and the error lists the reasons that were
  // counted.
  if (checked.Changes.empty()) {
    throw ETableError(u"Nothing was changed:" +
                      ListedItems(checked.NotChanged.size(), u"\n", [&](std::size_t i) { return checked.NotChanged[i]; }));
  }
  document_.ChangeValues(checked.Changes, checked.Step, TChangeOrigin::BulkChange);
}

// The block's rows and columns in the table's order. Cells that are no block are refused, as spreadsheets
// refuse them: an empty cell for each one left out would empty values when pasted.
std::u16string TUnitsTable::CopyText(const std::vector<TTableCell>& cells) const {
  // The sets put rows and columns in the table's order and drop repeats, whatever order the cells
  // came in.
  std::set<int> rows, columns;
  std::set<std::pair<int, int>> given;
  for (const TTableCell& cell : cells) {
    rows.insert(cell.Row);
    columns.insert(cell.Column);
    given.insert({cell.Row, cell.Column});
  }
  // Rows 0 and 3 with columns 1 and 2 make four cells, 2 times 2, and pass although the rows are
  // not neighbours. Without one of the four, three cells are not 2 times 2 and are refused.
  if (given.size() != rows.size() * columns.size()) throw ETableError(u"Copy works on one block of cells");
  const bool wholeRows = !cells.empty() && columns.size() == columns_.size();
  std::u16string text;
  const auto line = [&](const auto& cellText) {
    TTabLine cellsOfLine;
    for (const int column : columns) cellsOfLine.push_back(cellText(column));
    text += TabLine(cellsOfLine);
  };
  // Whole rows carry their captions, by which PastedHeader later finds each unit by name, even
  // after the table has been sorted or filtered differently.
  if (wholeRows) line([&](int column) { return columns_[column].Caption; });
  for (const int row : rows) {
    line([&](int column) { return CellText(row, column); });
  }
  return text;
}

// A block larger than the whole table, its header line counted, is refused before its cells are built:
// the clipboard may hold any amount of text.
TUnitsTable::TCheckedChanges TUnitsTable::CheckedPaste(TTableCell at, std::u16string_view text) const {
  if (text.empty()) throw ETableError(std::u16string(kNoTextToPaste));
  TCheckedChanges checked;
  const TBlockBound bound{document_.Catalog().size() + 1, columns_.size()};
  const std::optional<std::vector<TTabLine>> lines = TabBlock(text, bound);
  if (!lines) {
    throw ETableError(u"Nothing was pasted: the clipboard holds more than the table's " +
                      Number(static_cast<std::int64_t>(bound.Lines)) + u" lines of " +
                      Number(static_cast<std::int64_t>(bound.Cells)) + u" cells");
  }
  const std::vector<TTabLine>& block = *lines;
  if (!block.empty()) {
    // With a header the lines find their own units and the cell pasted at plays no part. Without
    // one the block is laid over the rows and columns as shown, starting from that cell.
    if (const std::optional<std::vector<TBlockColumn>> header = PastedHeader(block.front())) {
      return CheckedByHeader(*header, block);
    }
  }
  for (std::size_t r = 0; r < block.size(); ++r) {
    for (std::size_t c = 0; c < block[r].size(); ++c) {
      // Pasted at row 4 and column 5, the cell in the block's second line and third place goes to
      // row 5 and column 7. The user reads it as row 6, column 8, counted from one.
      const int row = at.Row + static_cast<int>(r), column = at.Column + static_cast<int>(c);
      const std::u16string place = u"Row " + Number(row + 1) + u", column " + Number(column + 1);
      // The bounds are tested first, because the lookups further down throw for a row or column
      // that does not exist.
      if (row >= RowCount()) {
        checked.Refused.push_back(place + u": past the last row");
      } else if (column >= static_cast<int>(columns_.size())) {
        checked.Refused.push_back(place + u": past the last column");
      } else if (LacksLine(row, column)) {  // named whole by its refusal
        checked.Refused.push_back(NoLineRefusal(UnitOfRow(row), FieldOf(Descriptor(column))));
      } else {
        try {
          // Each cell passes the check that typing does. An error is noted and the loop goes on,
          // so that the box names the refused cells together.
          checked.Changes.push_back(CellChange(row, column, block[r][c]));
        } catch (const std::exception&) {
          checked.Refused.push_back(UnitName(UnitOfRow(row)) + u" " + columns_[column].Caption + u": " +
                                    ErrorBoxText(std::current_exception()));
        }
      }
    }
  }
  return checked;
}

void TUnitsTable::Paste(TTableCell at, std::u16string_view text) {
  const TCheckedChanges checked = CheckedPaste(at, text);
  if (!checked.Refused.empty()) {
    throw ETableError(RefusedText(u"Nothing was pasted; these cells refuse their values:", checked.Refused));
  }
  if (checked.Changes.empty()) return;  // a block with the header, pasted back as it was copied
  // The step is named by the values it changes: a cell pasted with the value it holds changes none.
  const auto changes = std::count_if(checked.Changes.begin(), checked.Changes.end(), [&](const TValueChange& change) {
    const TUnit& current = Current(change.Unit);
    // A field that holds nothing has no value to compare with, so a paste into it counts as a
    // change before SameValue is asked.
    return !current.Held.Has(change.Field) || !SameValue(Compared(change), Compared(current, change.Field));
  });
  // The cells that keep their value are handed over too. They are only left out of the number in
  // the step's name.
  document_.ChangeValues(checked.Changes, u"paste of " + Counted(static_cast<std::size_t>(changes), u"value", u"values"),
                         TChangeOrigin::Paste);
}

std::optional<std::vector<TUnitsTable::TBlockColumn>> TUnitsTable::PastedHeader(const TTabLine& line) const {
  std::vector<TBlockColumn> header;
  bool house = false, unit = false;
  for (const std::u16string& cell : line) {
    const auto column = std::find_if(columns_.begin(), columns_.end(),
                                     [&](const TTableColumn& shown) { return shown.Caption == cell; });
    // One cell that is no shown caption makes the line ordinary values, and the block is then
    // pasted by position.
    if (column == columns_.end()) return std::nullopt;
    const TColumnKind kind = ColumnDescriptor(column->Id).Kind;
    house = house || column->Id == TColumnId::House;
    unit = unit || column->Id == TColumnId::Unit;
    // Compared columns are recognised so that a copied whole row fits, but their cells are passed
    // over and change nothing.
    const TBlockRole role = kind == TColumnKind::Name    ? TBlockRole::Name
                            : kind == TColumnKind::Value ? TBlockRole::Value
                                                         : TBlockRole::Passed;
    header.push_back({role, column->Id, cell});
  }
  // House and Unit are both needed, since units of different houses can share a name.
  if (!house || !unit) return std::nullopt;
  return header;
}

// Lines are counted as the block's, its header the first. A unit given twice is refused: which of its
// values was meant is not for the table to guess.
TUnitsTable::TCheckedChanges TUnitsTable::CheckedByHeader(const std::vector<TBlockColumn>& columns,
                                                          const std::vector<TTabLine>& lines) const {
  TCheckedChanges checked;
  std::vector<std::size_t> lineOfUnit(names_.size(), 0);
  const auto cellOf = [&](const TTabLine& line, TBlockRole role, TColumnId id) -> std::optional<std::u16string> {
    for (std::size_t c = 0; c < columns.size() && c < line.size(); ++c) {
      // The id matters only for name columns. Key and Index are found by their role alone, so the
      // id passed with them has no effect.
      if (columns[c].Role == role && (role != TBlockRole::Name || columns[c].Id == id)) return line[c];
    }
    return std::nullopt;
  };
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const TTabLine& line = lines[l];
    const std::u16string place = u"Line " + Number(static_cast<std::int64_t>(l + 1));
    // A longer line is refused, as its last cells belong to no column. A shorter one is accepted,
    // and the cells it lacks change nothing.
    if (line.size() > columns.size()) {
      checked.Refused.push_back(place + u": more cells than the first line names");
      continue;
    }
    const std::optional<std::u16string> key = cellOf(line, TBlockRole::Key, TColumnId::Unit);
    const std::optional<std::u16string> house = cellOf(line, TBlockRole::Name, TColumnId::House);
    const std::optional<std::u16string> unitName = cellOf(line, TBlockRole::Name, TColumnId::Unit);
    std::vector<int> matches;
    for (int unit = 0; unit < static_cast<int>(names_.size()); ++unit) {
      // Each means of naming that the line has must fit, and one it lacks excludes nothing. A
      // short line that lacks them all therefore matches the whole catalog and is refused as more
      // than one unit.
      if (key && *key != FieldText(document_.Catalog()[unit].Key)) continue;
      if (house && *house != names_[unit].House) continue;
      if (unitName && *unitName != names_[unit].Unit) continue;
      matches.push_back(unit);
    }
    const std::u16string named = key ? *key : house.value_or(u"") + u" " + unitName.value_or(u"");
    if (matches.size() != 1) {
      checked.Refused.push_back(place + u": " + (matches.empty() ? u"no unit is " : u"more than one unit is ") + named);
      continue;
    }
    const int unit = matches.front();
    if (lineOfUnit[unit] != 0) {
      checked.Refused.push_back(place + u": " + UnitName(unit) + u" is on line " +
                                Number(static_cast<std::int64_t>(lineOfUnit[unit])) + u" too");
      continue;
    }
    lineOfUnit[unit] = l + 1;
    // Index and category do not find the unit, they only confirm it. A mismatch is noted and the
    // values are still checked, so that further refusals of the line come out in the same box.
    if (const std::optional<std::u16string> index = cellOf(line, TBlockRole::Index, TColumnId::Unit);
        index && *index != Number(unit)) {
      checked.Refused.push_back(place + u": " + UnitName(unit) + u" is index " + Number(unit) + u", not " + *index);
    }
    if (const std::optional<std::u16string> category = cellOf(line, TBlockRole::Name, TColumnId::Category);
        category && *category != names_[unit].Category) {
      checked.Refused.push_back(place + u": " + UnitName(unit) + u" is of the category " + names_[unit].Category +
                                u", not " + *category);
    }
    for (std::size_t c = 0; c < line.size(); ++c) {
      if (columns[c].Role != TBlockRole::Value) continue;
      const TField field = FieldOf(ColumnDescriptor(columns[c].Id));
      const TUnit& current = Current(unit);
      const std::u16string& text = line[c];
      // Comes before the refusals: a cell of a unit never read was copied as empty and may come
      // back as empty without an error.
      if (text == ShownValue(current, field)) continue;
      // An empty cell clears a value only where the field holds one and has its line both in the
      // current unit and in the one read. Elsewhere it is passed over and not refused.
      if (text.empty() && !(current.Held.Has(field) && HasLine(current, field) && HasLineRead(unit, field))) continue;
      if (IsLoaded(current) && !HasLineRead(unit, field)) {  // named whole by its refusal
        checked.Refused.push_back(NoLineRefusal(unit, field));
        continue;
      }
      try {
        TValueChange change = FieldChange(unit, field, text);
        // Another spelling of the value held, such as "05" for a speed of 5, is no change. This
        // keeps the count that ImportCsv returns to values that differ.
        if (current.Held.Has(field) && SameValue(Compared(change), Compared(current, field))) continue;
        checked.Changes.push_back(std::move(change));
      } catch (const std::exception&) {
        checked.Refused.push_back(UnitName(unit) + u" " + columns[c].Caption + u": " +
                                  ErrorBoxText(std::current_exception()));
      }
    }
  }
  return checked;
}

namespace {

// The most columns a CSV of the table may name: the index, the key and the table's own.
constexpr std::size_t kCsvColumnsAtMost =
    2 + static_cast<std::size_t>(std::count_if(kUnitsColumns.begin(), kUnitsColumns.end(), [](const TColumnDescriptor& c) {
          return c.Kind != TColumnKind::ComparedValue;
        }));

}  // namespace

std::size_t TUnitsTable::ImportCsv(std::string_view bytes, std::u16string_view fileName) {
  const std::u16string name(fileName);
  // One record more than there are units leaves room for the line of captions.
  const TCsvBound bound{document_.Catalog().size() + 1, kCsvColumnsAtMost};
  const std::optional<std::vector<TCsvRecord>> records = CsvRecords(Utf8OfFileText(bytes), bound);
  if (!records) {
    throw ETableError(u"Nothing was imported: " + name + u" is no CSV of at most " +
                      Number(static_cast<std::int64_t>(bound.Records)) + u" rows of " +
                      Number(static_cast<std::int64_t>(bound.Fields)) + u" cells");
  }
  if (records->empty()) throw ETableError(u"Nothing was imported: " + name + u" is empty");
  std::vector<TTabLine> lines;
  for (const TCsvRecord& record : *records) {
    TTabLine line;
    for (const std::string& field : record) line.push_back(Utf8ToUtf16(field).value_or(u""));
    lines.push_back(std::move(line));
  }
  std::vector<TBlockColumn> columns;
  bool key = false, house = false, unit = false;
  for (const std::u16string& caption : lines.front()) {
    const auto named = [&](TColumnId id) { return caption == ColumnDescriptor(id).Caption; };
    // A value column may be named by its caption in the window or by the key name of its field.
    // Compared columns are left out of the search, so their captions end in the refusal below.
    const auto column = std::find_if(kUnitsColumns.begin(), kUnitsColumns.end(), [&](const TColumnDescriptor& c) {
      return c.Kind != TColumnKind::ComparedValue &&
             (caption == c.Caption || (c.Field && caption == FieldText(KeyName(*c.Field))));
    });
    if (caption == u"index") {
      columns.push_back({TBlockRole::Index, TColumnId::Unit, caption});
    } else if (caption == u"key") {
      key = true;
      columns.push_back({TBlockRole::Key, TColumnId::Unit, caption});
    } else if (column != kUnitsColumns.end()) {
      house = house || named(TColumnId::House);
      unit = unit || named(TColumnId::Unit);
      columns.push_back({column->Field ? TBlockRole::Value : TBlockRole::Name, column->Id, caption});
    } else {
      // A column that is not known stops the import, unlike a paste, where it makes the text a
      // block without a header.
      throw ETableError(u"Nothing was imported: the column \"" + caption + u"\" of " + name +
                        u" is none of the table's");
    }
  }
  if (!key && !(house && unit)) {
    throw ETableError(u"Nothing was imported: " + name + u" names its units neither by key nor by House and Unit");
  }
  // The line of captions stays in front, since CheckedByHeader begins with the second line and
  // counts the header in the line numbers it reports.
  const TCheckedChanges checked = CheckedByHeader(columns, lines);
  if (!checked.Refused.empty()) {
    throw ETableError(RefusedText(u"Nothing was imported from " + name + u"; these cells refuse their values:",
                                  checked.Refused));
  }
  // The file is valid but holds nothing new, so the document gets no step and the caller learns it
  // from the 0.
  if (checked.Changes.empty()) return 0;
  document_.ChangeValues(checked.Changes,
                         u"import of " + Counted(checked.Changes.size(), u"value", u"values") + u" from " + name,
                         TChangeOrigin::Paste);
  return checked.Changes.size();
}

std::string TUnitsTable::ExportCsv() const {
  // Writes the current units whole, whatever the sort, filter or selection shows. The text is
  // turned from Windows-1252 into UTF-8, and the three bytes in front are the UTF-8 byte order
  // mark, which lets a reader recognise the encoding.
  return "\xEF\xBB\xBF" + Windows1252ToUtf8(UnitsCsv(document_.Records().CurrentUnits));
}

}  // namespace klvr
