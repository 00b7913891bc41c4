/*
 * Works out on its own, from the records and the catalog, what the table of all units should show
 * and what an action on it should store. The toggles, the sort and the filter set the state that
 * the const methods then read; Rows drops units by the filter and the differences, and sorts what
 * is left by keys built once per unit. Cell texts come from the same records, the current ones or
 * those last read. The storing methods change no record: they return the list of changes, or
 * nothing when the action is refused whole. Where they take rows, those are the core table's, so
 * that table tells which unit a row stands for.
 */
#include "table_model.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <map>

#include "check.h"
#include "editor/field_text.h"
#include "editor/house_pages.h"
#include "typing_model.h"

namespace klvr::fuzz {

// Where a unit's cell goes in the sort: a name by its lower case and then as it is; a value among the
// whole numbers (by sign, then magnitude: its length, then its digits), then other texts by their
// bytes, then empty cells.
struct TTableModel::TSortKey {
  // Null marks the key of a value; for a name it points into the list UnitName keeps for good, so
  // a key can be copied freely.
  const std::u16string* Name = nullptr;
  std::u16string Folded;
  int Rank = 0;  // of a value: 0 a whole number, 1 another text, 2 empty
  // Stays false for "-0", whose magnitude is empty, so that it equals "0".
  bool Negative = false;
  std::string Text;  // a whole number's magnitude without leading zeros, or the other text
};

namespace {

// Both keys must come from the same column, as only a's Name is looked at to choose between names
// and values. The parameters are auto because TSortKey is private to TTableModel and cannot be
// named here.
int CompareKeys(const auto& a, const auto& b) {
  const auto order = [](const auto& x, const auto& y) { return x == y ? 0 : x < y ? -1 : 1; };
  if (a.Name) return a.Folded != b.Folded ? order(a.Folded, b.Folded) : order(*a.Name, *b.Name);
  if (a.Rank != b.Rank) return a.Rank < b.Rank ? -1 : 1;
  if (a.Rank == 1) return order(a.Text, b.Text);
  if (a.Rank == 2) return 0;
  if (a.Negative != b.Negative) return a.Negative ? -1 : 1;
  // With no leading zeros the shorter magnitude is the smaller, so "9" comes before "10" though
  // its digit is greater, and numbers too long for an integer type still compare. For two
  // negatives the result is turned round: "-12" against "-5" gives 1 here, then -1, so -12 comes
  // first.
  const int magnitude = a.Text.size() != b.Text.size() ? (a.Text.size() < b.Text.size() ? -1 : 1) : order(a.Text, b.Text);
  return a.Negative ? -magnitude : magnitude;
}

// A unit differs from the values last read in a field that one side holds and the other not, or holds
// with another value; a unit never read differs in nothing.
bool Differs(const TUnitRecords& records, int unit) {
  const TUnit& current = records.CurrentUnits[unit];
  const TUnit& loaded = records.LoadedUnits[unit];
  if (!IsLoaded(current) || !IsLoaded(loaded)) return false;
  for (const TFieldKey& key : kFieldKeys) {
    const TField field = key.Field;
    if (current.Held.Has(field) != loaded.Held.Has(field)) return true;
    // Both sides lack the field here, so there is no value to compare.
    if (!current.Held.Has(field)) continue;
    if (field == TField::Speed ? current.Speed != loaded.Speed : current.Text(field) != loaded.Text(field)) return true;
  }
  return false;
}

}  // namespace

std::optional<TValueChange> EditOf(int unit, TField field, std::u16string_view text) {
  if (field != TField::Speed) {
    // The text fields take whatever StoredBytes can turn into bytes, digits or not; only its
    // refusal refuses the edit.
    const std::optional<std::string> bytes = StoredBytes(text);
    if (!bytes) return std::nullopt;
    return TValueChange{unit, field, *bytes};
  }
  std::string digits(text.begin(), text.end());
  // Narrowing to char drops the high bits, so U+0135 would pass for the digit "5"; widening back
  // and comparing catches it.
  if (std::u16string(digits.begin(), digits.end()) != text) return std::nullopt;
  const bool negative = digits.starts_with('-');
  std::string magnitude = digits.substr(negative ? 1 : 0);
  // Refuses an empty text, a lone "-", a plus sign and spaces.
  if (magnitude.empty() || magnitude.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // Leading zeros go but one digit stays: "007" becomes "7", and for "000" the search finds
  // nothing, so size() - 1 limits the erasure to two and leaves "0".
  magnitude.erase(0, std::min(magnitude.find_first_not_of('0'), magnitude.size() - 1));
  // No 32-bit number has more than ten digits, and ten always fit a long long, so stoll cannot
  // overflow. 9999999999 gets through here and is refused by the range check below.
  if (magnitude.size() > 10) return std::nullopt;
  const long long speed = (negative ? -1 : 1) * std::stoll(magnitude);
  if (speed < INT32_MIN || speed > INT32_MAX) return std::nullopt;
  return TValueChange{unit, field, {}, static_cast<std::int32_t>(speed)};
}

namespace {

// A record's value as a change by takes it: a whole number of 64 bits (a minus sign or none, then
// digits only), or nothing.
std::optional<__int128> NumberOf(const TUnit& record, TField field) {
  if (!record.Held.Has(field)) return std::nullopt;
  if (field == TField::Speed) return record.Speed;
  const std::string& text = record.Text(field);
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars stops at the first character it cannot use, so "12a" is caught by end, and a number
  // beyond 64 bits by error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// The model computes exactly, in 128 bits: old * (100 + p) / 100, rounded half away from zero. Nothing
// when the change by refuses the cell.
std::optional<__int128> ChangedBy(const TAmountModel& amount, std::optional<__int128> old, TField field) {
  // This alone is the answer for SetTo, which never reads old; Add and Percent dereference it, so
  // the caller must have turned away a missing one.
  __int128 result = amount.Numerator;
  if (amount.Kind == TBulkKind::Add) result = *old + amount.Numerator;
  if (amount.Kind == TBulkKind::Percent) {
    const __int128 scaled = *old * amount.Numerator;  // exact, as the change by is, for any result that fits
    const __int128 rest = scaled % amount.Denominator;
    // Division truncates toward zero and the rest has the sign of scaled, so a rest of half or
    // more moves the result one step away from zero. With 110/100, 25 gives 2750, then 27 rest 50,
    // so 28; -25 gives -28. The test needs a positive denominator.
    result = scaled / amount.Denominator + ((rest < 0 ? -rest : rest) * 2 >= amount.Denominator ? (scaled < 0 ? -1 : 1) : 0);
  }
  const bool fits = field == TField::Speed ? result >= INT32_MIN && result <= INT32_MAX
                                           : result >= INT64_MIN && result <= INT64_MAX;
  if (!fits) return std::nullopt;
  return result;
}

}  // namespace

const std::u16string& UnitName(const TUnitCatalog& catalog, int unit, int name) {
  // Built from the catalog of the first call and kept for the whole run; a catalog passed later is
  // not looked at, so calls must pass the same one.
  static const std::vector<std::array<std::u16string, kNameCount>> names = [&catalog] {
    std::vector<std::array<std::u16string, kNameCount>> all;
    for (const TUnitIni& row : catalog) {
      // A key's first character picks the house page and the rest is the item's name, which is
      // looked up in the page's categories.
      const THousePageRow& page = HousePages()[PageOf(row.Key[0])];
      std::array<std::u16string, kNameCount> unitNames{FieldText(page.Caption), {}, FieldText(row.Key.substr(1))};
      for (const TBarCategoryRow& category : page.Categories) {
        if (std::find(category.Items.begin(), category.Items.end(), row.Key.substr(1)) != category.Items.end()) {
          unitNames[1] = FieldText(category.Caption);
        }
      }
      if (unitNames[1].empty()) Fail("a unit in no category");
      all.push_back(std::move(unitNames));
    }
    return all;
  }();
  return names[unit][name];
}

bool TTableModel::ToggleComparing() {
  comparing_ = !comparing_;
  if (!comparing_) onlyDifferences_ = false;  // goes with the comparison
  // The compared column is no longer shown, so a sort by it has to go; a sort by a name or a
  // current value stays.
  if (!comparing_ && sort_ && sort_->Compared) sort_.reset();
  return comparing_;
}

void TTableModel::SortBy(int column) {
  const TColumnModel key = Column(column);
  // Sorting by the same column again turns the direction, and another column starts ascending. An
  // empty sort_ equals no key, so the first sort ascends too.
  ascending_ = sort_ == key ? !ascending_ : true;
  // Keeps what the column shows and not its index, so the sort holds when compared columns appear
  // or go and the indexes shift.
  sort_ = key;
}

// Can be set while nothing is compared; Rows ignores it until the comparison is on.
bool TTableModel::ToggleOnlyDifferences() { return onlyDifferences_ = !onlyDifferences_; }

std::vector<int> TTableModel::Rows(const TUnitRecords& records, const TUnitCatalog& catalog,
                                   std::optional<int> edited) const {
  // Each unit's three names in lower case, one a line, found once.
  static const std::vector<std::u16string> names = [&] {
    std::vector<std::u16string> all(kCatalogSize);
    for (int unit = 0; unit < static_cast<int>(kCatalogSize); ++unit) {
      // The line break after each name keeps a filter word from matching across two names: "bc" is
      // not found in "ab" followed by "cd".
      for (int name = 0; name < kNameCount; ++name) all[unit] += Folded(UnitName(catalog, unit, name)) + u"\n";
    }
    return all;
  }();
  std::vector<int> rows;
  for (int unit = 0; unit < static_cast<int>(kCatalogSize); ++unit) {
    // Comes before both the filter and "Only differences", so the row being edited cannot vanish
    // under the edit. With no edit open, the empty optional equals no unit.
    if (unit == edited) {
      rows.push_back(unit);
      continue;
    }
    if (!FilterKeeps(records, names[unit], unit)) continue;
    if (!onlyDifferences_ || !comparing_ || Differs(records, unit)) rows.push_back(unit);
  }
  if (sort_) {
    // Indexed by unit, not by row, so the comparison finds a key from the unit alone; units
    // filtered out keep an unused default key.
    std::vector<TSortKey> keys(kCatalogSize);
    for (const int unit : rows) keys[unit] = KeyOf(records, catalog, unit);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
      const int order = CompareKeys(keys[a], keys[b]);
      // Descending tests order > 0 instead of reversing the rows, so equal units keep the
      // catalog's order in both directions. It also puts empty cells first, as CompareKeys ranks
      // them last.
      return ascending_ ? order < 0 : order > 0;
    });
  }
  return rows;
}

// Needs sort_ to be set; Rows calls it only then.
TTableModel::TSortKey TTableModel::KeyOf(const TUnitRecords& records, const TUnitCatalog& catalog, int unit) const {
  TSortKey sortKey;
  if (sort_->Name) {
    sortKey.Name = &UnitName(catalog, unit, *sort_->Name);
    sortKey.Folded = Folded(*sortKey.Name);
    return sortKey;
  }
  const TField field = *sort_->Field;
  return ValueKey(ShownValue((sort_->Compared ? records.LoadedUnits : records.CurrentUnits)[unit], field));
}

std::string TTableModel::ShownValue(const TUnit& record, TField field) {
  // A unit never read gives an empty text even for the compared column, where CellText shows "-",
  // so such cells sort among the empty ones.
  return !IsLoaded(record) || !record.Held.Has(field) ? std::string()
         : field == TField::Speed                     ? std::to_string(record.Speed)
                                                      : record.Text(field);
}

TTableModel::TSortKey TTableModel::ValueKey(const std::string& value) {
  TSortKey sortKey;
  const std::size_t sign = value.starts_with('-') ? 1 : 0;
  // A lone "-" has no digit after the sign, so it ranks as another text.
  const bool whole = value.size() > sign && value.find_first_not_of("0123456789", sign) == std::string::npos;
  sortKey.Rank = value.empty() ? 2 : whole ? 0 : 1;
  sortKey.Text = value;
  if (whole) {
    const std::size_t first = value.find_first_not_of('0', sign);
    // "-007" becomes "7" with Negative set; "0", "000" and "-0" all become an empty magnitude
    // without a sign, and so compare equal.
    sortKey.Text = first == std::string::npos ? std::string() : value.substr(first);
    sortKey.Negative = sign == 1 && !sortKey.Text.empty();
  }
  return sortKey;
}

// The filter as the model reads it: terms apart at single spaces, "-" before one leaving out what it
// matches, a word anywhere in the three names, and "field", an operator, a number: a condition that a
// value meets only as a whole number.
bool TTableModel::FilterKeeps(const TUnitRecords& records, const std::u16string& names, int unit) const {
  static const std::pair<std::u16string_view, TField> kNames[] = {
      {u"cost", TField::Cost}, {u"buildtime", TField::BuildTime}, {u"speed", TField::Speed}, {u"health", TField::Health}};
  // The two-character operators come first: otherwise "cost<=5" would be read as "<" with the
  // number "=5".
  static const std::u16string_view kOperators[] = {u"<=", u">=", u"!=", u"<", u">", u"="};
  std::size_t at = 0;
  while (at < filter_.size()) {
    std::size_t end = filter_.find(u' ', at);
    if (end == std::u16string::npos) end = filter_.size();
    std::u16string term = Folded(filter_.substr(at, end - at));
    at = end + 1;
    const bool leavesOut = term.size() > 1 && term.front() == u'-';
    if (leavesOut) term.erase(0, 1);
    // Passes over the empty terms that repeated spaces leave, and a "-" with nothing after it,
    // which would otherwise be searched for as a word.
    if (term.empty() || term == u"-") continue;
    bool matches = false;
    const std::size_t op = term.find_first_of(u"<>=!");
    if (op == std::u16string::npos) {
      matches = names.find(term) != std::u16string::npos;
    } else {
      const auto name = std::find_if(std::begin(kNames), std::end(kNames), [&](const auto& n) { return term.substr(0, op) == n.first; });
      const auto comparison = std::find_if(std::begin(kOperators), std::end(kOperators),
                                           [&](std::u16string_view o) { return std::u16string_view(term).substr(op).starts_with(o); });
      if (name == std::end(kNames) || comparison == std::end(kOperators)) Fail("a filter the model cannot read");
      const std::u16string number = term.substr(op + comparison->size());
      const TSortKey value = ValueKey(ShownValue(records.CurrentUnits[unit], name->second));
      // Goes through the same key as the cell, so "cost=007" matches a cost of 7 and a bound may
      // have any length.
      const TSortKey bound = ValueKey(std::string(number.begin(), number.end()));
      if (bound.Rank != 0) Fail("a condition on no number");
      const int order = CompareKeys(value, bound);
      const std::u16string_view o = *comparison;
      // A cell without a whole number meets no condition, not even "!=": with an empty cost,
      // "cost!=5" drops the unit while "-cost=5" keeps it.
      matches = value.Rank == 0 && (o == u"<"    ? order < 0
                                    : o == u"<=" ? order <= 0
                                    : o == u">"  ? order > 0
                                    : o == u">=" ? order >= 0
                                    : o == u"="  ? order == 0
                                                 : order != 0);
    }
    // Terms are joined by "and": a plain term must match and one after "-" must not, and the first
    // that fails drops the unit.
    if (matches == leavesOut) return false;
  }
  return true;
}

std::u16string TTableModel::CellText(const TUnitRecords& records, const TUnitCatalog& catalog, int unit, int column) const {
  const TColumnModel shows = Column(column);
  if (!shows.Field) return UnitName(catalog, unit, *shows.Name);
  const TUnit& shown = (shows.Compared ? records.LoadedUnits : records.CurrentUnits)[unit];
  const TField field = *shows.Field;
  return !IsLoaded(shown)          ? (shows.Compared ? u"-" : u"")
         : !shown.Held.Has(field)  ? u""
         : field == TField::Speed  ? FieldText(std::to_string(shown.Speed))
                                   : FieldText(shown.Text(field));
}

std::optional<TValueChange> TTableModel::CellChange(const TUnitsTable& table, const TUnits& records, const TLines& lines,
                                                    int row, int column, std::u16string_view text) const {
  const TColumnModel edited = Column(column);
  // The row is checked before UnitOfRow is asked for it. Names and compared values cannot be
  // edited.
  if (row >= table.RowCount() || column >= ColumnCount() || !edited.Field || edited.Compared) return std::nullopt;
  const int unit = table.UnitOfRow(row);
  if (!IsLoaded(records[unit]) || !lines[unit].contains(*edited.Field)) return std::nullopt;
  // Unlike a paste or a change by, an edit that gives the value already held is still returned as
  // a change.
  return EditOf(unit, *edited.Field, text);
}

std::optional<std::vector<TValueChange>> TTableModel::PastedByHeader(const TUnits& records, const TLines& lines,
                                                                     const std::vector<TPastedCell>& cells) {
  std::vector<TValueChange> changes;
  for (const TPastedCell& cell : cells) {
    const TUnit& record = records[cell.Unit];
    const bool held = IsLoaded(record) && record.Held.Has(cell.Field);
    const bool hasLine = lines[cell.Unit].contains(cell.Field);
    const std::u16string shown = !held                        ? std::u16string()
                                 : cell.Field == TField::Speed ? FieldText(std::to_string(record.Speed))
                                                               : FieldText(record.Text(cell.Field));
    if (cell.Text == shown) continue;
    // Lets an empty cell pass where the field holds a value but has no line. Where it has a line,
    // the empty text goes on to EditOf, which refuses it for a speed, and with it the whole paste.
    if (cell.Text.empty() && (!held || !hasLine)) continue;
    if (!IsLoaded(record) || !hasLine) return std::nullopt;
    const std::optional<TValueChange> change = EditOf(cell.Unit, cell.Field, cell.Text);
    if (!change) return std::nullopt;
    // A text may differ from what is shown and still mean the same value: "007" for a speed of 7
    // stores nothing.
    const bool same = held && (cell.Field == TField::Speed ? change->Speed == record.Speed
                                                           : change->Text == record.Text(cell.Field));
    if (!same) changes.push_back(*change);
  }
  return changes;
}

std::optional<std::vector<TValueChange>> TTableModel::ChangeBy(const TUnitsTable& table, const TUnits& records,
                                                               const TLines& lines, const std::vector<TTableCell>& cells,
                                                               const TAmountModel& amount) const {
  if (amount.Denominator == 0) return std::nullopt;
  std::vector<TValueChange> changes;
  bool anyValueCell = false;
  for (const TTableCell& cell : cells) {
    const TColumnModel changed = Column(cell.Column);
    if (!changed.Field || changed.Compared) continue;
    anyValueCell = true;
    const TField field = *changed.Field;
    const int unit = table.UnitOfRow(cell.Row);
    const TUnit& record = records[unit];
    // A unit never read, a field without a line and a cell that shows no value are passed over.
    if (!IsLoaded(record) || !lines[unit].contains(field) || !record.Held.Has(field) ||
        (field != TField::Speed && record.Text(field).empty())) {
      continue;
    }
    const std::optional<__int128> old = NumberOf(record, field);
    // A text that is no number cannot be added to or scaled, and one such cell refuses the whole
    // change; SetTo overwrites it without reading it.
    if (!old && amount.Kind != TBulkKind::SetTo) return std::nullopt;
    const std::optional<__int128> result = ChangedBy(amount, old, field);
    if (!result) return std::nullopt;
    const std::int64_t number = static_cast<std::int64_t>(*result);
    // A speed is compared as a number, the other fields as text, so setting "007" to 7 counts as a
    // change and stores "7".
    const bool same = field == TField::Speed ? number == record.Speed : std::to_string(number) == record.Text(field);
    if (same) continue;  // a value left as it is is no change
    changes.push_back(field == TField::Speed ? TValueChange{unit, field, {}, static_cast<std::int32_t>(number)}
                                             : TValueChange{unit, field, std::to_string(number)});
  }
  // With no value cell, or nothing that would change, the box says so and nothing is stored.
  if (!anyValueCell || changes.empty()) return std::nullopt;
  return changes;
}

std::optional<std::vector<TValueChange>> TTableModel::Taken(const TUnitsTable& table, const TUnitRecords& records,
                                                            const TLines& lines, const std::vector<TTableCell>& cells) {
  std::vector<TValueChange> changes;
  bool refused = false;
  for (const TTableCell& cell : cells) {
    const int unit = table.UnitOfRow(cell.Row);
    if (!IsLoaded(records.CurrentUnits[unit])) continue;
    // Counts columns as they stand while comparing, whatever is shown now. A field's current and
    // compared columns both give that field, and a name column gives none, which stands for all
    // fields.
    const std::optional<TField> field = ColumnAt(cell.Column, true).Field;
    for (const TFieldKey& key : kFieldKeys) {
      const bool taken = (!field || *field == key.Field) && !SameValues(records.CurrentUnits[unit], records.LoadedUnits[unit], key.Field);
      const auto same = [&](const TValueChange& change) { return change.Unit == unit && change.Field == key.Field; };
      // Cells can overlap, such as a name cell and a value cell of the same row, so a field
      // already listed for the unit is skipped.
      if (taken && std::none_of(changes.begin(), changes.end(), same)) {
        refused = refused || !lines[unit].contains(key.Field);
        changes.push_back(klvr::ValueOf(records.LoadedUnits[unit], unit, key.Field));
      }
    }
  }
  if (refused) return std::nullopt;
  // Empty when nothing differs, which is not a refusal here, while ChangeBy returns nothing in
  // that case.
  return changes;
}

}  // namespace klvr::fuzz
