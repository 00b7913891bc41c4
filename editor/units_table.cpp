// The table of all units: rows of the catalog's units, the columns as the window shows them, and every
// change the table makes to the current records, which goes through the main editor as one step.
#include "editor/units_table.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <limits>
#include <set>
#include <utility>

#include "editor/error_text.h"
#include "editor/field_text.h"
#include "editor/file_places.h"
#include "editor/house_pages.h"
#include "editor/layout.h"
#include "editor/listing.h"
#include "editor/main_editor.h"
#include "editor/unsaved_changes.h"
#include "game/game_data_dir.h"
#include "game/game_files.h"
#include "game/host_path.h"
#include "rules/errors.h"
#include "rules/rules_reader.h"
#include "rules/value_check.h"

namespace klvr {
namespace {

constexpr std::u16string_view kDot = u" \u00B7 ";
constexpr std::u16string_view kArrow = u" \u2192 ";
constexpr std::size_t kPreviewLines = 5;

// An error of the table in the user's own words, which may hold any character.
class ETableError : public EBoxError {
 public:
  explicit ETableError(std::u16string text) : EBoxError(Narrow(text), {}), text_(std::move(text)) {}
  std::u16string BoxText() const override { return ErrorBoxText(text_); }

 private:
  static std::string Narrow(std::u16string_view text) {
    std::string narrow;
    for (const char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
  }
  std::u16string text_;
};

bool IsValueColumn(TUnitsColumn column) { return column >= TUnitsColumn::Cost; }

TField FieldOf(TUnitsColumn column) {
  return static_cast<TField>(static_cast<int>(column) - static_cast<int>(TUnitsColumn::Cost));
}

constexpr std::array<TUnitsColumn, kFieldCount> kValueColumns{TUnitsColumn::Cost, TUnitsColumn::BuildTime,
                                                              TUnitsColumn::Speed, TUnitsColumn::Health};

std::u16string Caption(TUnitsColumn column) {
  return std::u16string(kUnitsColumnCaptions[static_cast<std::size_t>(column)]);
}

std::u16string Number(std::int64_t number) { return FieldText(std::to_string(number)); }

std::u16string Counted(std::size_t count, std::u16string_view one, std::u16string_view many) {
  return Number(static_cast<std::int64_t>(count)) + u" " + std::u16string(count == 1 ? one : many);
}

// A value as the table shows it: a speed as its number, a text as its bytes; empty where none is held.
std::u16string ShownValue(const TUnit& unit, TField field) {
  if (!IsLoaded(unit) || !unit.Held.Has(field)) return {};
  if (field == TField::Speed) return Number(unit.Speed);
  return FieldText(unit.Text(field));
}

// The value as the sort sees it: nothing for a cell that shows none.
std::optional<std::string> SortedValue(const TUnit* unit, TField field) {
  if (unit == nullptr || !IsLoaded(*unit) || !unit->Held.Has(field)) return std::nullopt;
  std::string value = field == TField::Speed ? std::to_string(unit->Speed) : unit->Text(field);
  if (value.empty()) return std::nullopt;
  return value;
}

// A whole number's text: a minus sign or none, then digits only, of any length.
template <class Char>
bool IsWholeNumber(std::basic_string_view<Char> text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](Char c) { return c >= '0' && c <= '9'; });
}

// Two whole numbers' texts by value, however long.
int CompareWholeNumbers(std::string_view a, std::string_view b) {
  const auto magnitude = [](std::string_view text) {
    if (text[0] == '-') text.remove_prefix(1);
    const std::size_t first = text.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
  };
  const std::string_view ma = magnitude(a), mb = magnitude(b);
  const bool na = a[0] == '-' && !ma.empty(), nb = b[0] == '-' && !mb.empty();
  if (na != nb) return na ? -1 : 1;
  int order = ma.size() != mb.size() ? (ma.size() < mb.size() ? -1 : 1) : ma.compare(mb);
  order = order < 0 ? -1 : order > 0 ? 1 : 0;
  return na ? -order : order;
}

// Whole numbers by value, then other texts by their bytes, then empty cells.
int CompareValues(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  const auto rank = [](const std::optional<std::string>& value) {
    if (!value) return 2;
    return IsWholeNumber(std::string_view(*value)) ? 0 : 1;
  };
  const int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 2) return 0;
  if (ra == 0) return CompareWholeNumbers(*a, *b);
  const int order = a->compare(*b);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Case folded for the filter and the sort of names: the letters of ASCII and of the code page's Latin-1 half.
char16_t Folded(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
  return c;
}

bool ContainsFolded(std::u16string_view text, std::u16string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [](char16_t a, char16_t b) { return Folded(a) == Folded(b); }) != text.end();
}

// Names in any case first, then by their exact text.
int CompareNames(std::u16string_view a, std::u16string_view b) {
  const auto folded = [](char16_t x, char16_t y) { return Folded(x) < Folded(y); };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded)) return -1;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded)) return 1;
  return a < b ? -1 : b < a ? 1 : 0;
}

// A whole number in the machine's form, or nothing where the text is none or the number too large.
template <class Number>
std::optional<Number> Parsed(std::string_view text) {
  Number number{};
  if (!IsWholeNumber(text)) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// A speed typed into a cell: any whole number that the record's 32 bits hold.
std::int32_t TypedSpeed(std::u16string_view text) {
  const std::string bytes = FieldBytes(text, design::PanelRow(TField::Speed).FieldName());
  if (const std::optional<std::int32_t> speed = Parsed<std::int32_t>(bytes)) return *speed;
  ThrowNotAnInteger(bytes);
}

// Where a whole number fits the 64 bits that a change by computes in.
std::optional<std::int64_t> WholeNumber(std::string_view text) { return Parsed<std::int64_t>(text); }

// A checked sum and product: nothing where the result would not fit.
std::optional<std::int64_t> Sum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
  return sum;
}

std::optional<std::int64_t> Product(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
  return product;
}

// n / d rounded half away from zero, for d > 0.
std::int64_t RoundedQuotient(std::int64_t n, std::int64_t d) {
  const std::int64_t quotient = n / d, remainder = n % d;
  const std::int64_t rest = remainder < 0 ? -remainder : remainder;
  if (rest >= d - rest) return quotient + (n < 0 ? -1 : 1);
  return quotient;
}

// The amount of a change by, as a fraction: "-10", "+5" or, for a percentage, "12.5" or "12,5".
struct TAmount {
  std::int64_t Numerator;
  std::int64_t Denominator;
  std::u16string Text;  // as the step names it: "-10", "+12.5"
};

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return text;
}

TAmount ParsedAmount(const TBulkChange& change) {
  std::u16string_view text = Trimmed(change.Amount);
  if (change.Kind == TBulkKind::Percent && text.ends_with(u'%')) text = Trimmed(text.substr(0, text.size() - 1));
  if (text.starts_with(u'+')) text.remove_prefix(1);
  std::u16string shown(text);
  std::u16string digits(text);
  std::int64_t denominator = 1;
  const std::size_t point = digits.find_first_of(u".,");
  if (change.Kind == TBulkKind::Percent && point != std::u16string::npos && digits.size() - point - 1 <= 6) {
    for (std::size_t i = point + 1; i < digits.size(); ++i) denominator *= 10;
    digits.erase(point, 1);
    shown[point] = u'.';
  }
  const std::optional<std::int64_t> numerator =
      point + 1 == shown.size() ? std::nullopt : Parsed<std::int64_t>(std::string(digits.begin(), digits.end()));
  if (numerator) {
    if (change.Kind != TBulkKind::SetTo && !shown.starts_with(u'-')) shown.insert(0, u"+");
    return {*numerator, denominator, shown};
  }
  throw ETableError(u"The amount \"" + std::u16string(change.Amount) + u"\" is " +
                    (change.Kind == TBulkKind::Percent ? u"no number" : u"no whole number"));
}

// The new whole number of a change by, or nothing where it would not fit.
std::optional<std::int64_t> Changed(std::int64_t old, TBulkKind kind, const TAmount& amount) {
  switch (kind) {
    case TBulkKind::SetTo: return amount.Numerator;
    case TBulkKind::Add: return Sum(old, amount.Numerator);
    case TBulkKind::Percent: break;
  }
  const std::optional<std::int64_t> hundreds = Product(100, amount.Denominator);
  const std::optional<std::int64_t> factor = hundreds ? Sum(*hundreds, amount.Numerator) : std::nullopt;
  const std::optional<std::int64_t> scaled = factor ? Product(old, *factor) : std::nullopt;
  if (!scaled) return std::nullopt;
  return RoundedQuotient(*scaled, *hundreds);
}

std::u16string AmountText(TBulkKind kind, const TAmount& amount) {
  switch (kind) {
    case TBulkKind::Percent: return u"by " + amount.Text + u" %";
    case TBulkKind::Add: return u"by " + amount.Text;
    case TBulkKind::SetTo: break;
  }
  return u"to " + amount.Text;
}

// A box of refused cells: the first of them, and how many more.
[[noreturn]] void ThrowRefused(std::u16string_view what, const std::vector<std::u16string>& refused) {
  throw ETableError(std::u16string(what) +
                    ListedItems(refused.size(), u"\n", [&](std::size_t i) { return refused[i]; }));
}

// Spreadsheets quote a cell that holds a tab, a line end or a quote of its own.
std::u16string Quoted(const std::u16string& text) {
  if (text.find_first_of(u"\t\r\n\"") == std::u16string::npos) return text;
  std::u16string quoted = u"\"";
  for (const char16_t c : text) quoted += c == u'"' ? std::u16string(u"\"\"") : std::u16string(1, c);
  return quoted + u"\"";
}

// A block of tab-separated lines, as spreadsheets copy them: a cell in quotes may hold tabs, line ends
// and doubled quotes; the block's last line end ends no further line.
std::vector<std::vector<std::u16string>> Block(std::u16string_view text) {
  if (text.empty()) return {};
  std::vector<std::vector<std::u16string>> lines(1, std::vector<std::u16string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    std::u16string& cell = lines.back().back();
    if (quoted) {
      if (c != u'"') {
        cell += c;
      } else if (i + 1 < text.size() && text[i + 1] == u'"') {
        cell += c;
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == u'"' && cell.empty()) {
      quoted = true;
    } else if (c == u'\t') {
      lines.back().emplace_back();
    } else if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      lines.emplace_back(1);
    } else {
      cell += c;
    }
  }
  if (lines.size() > 1 && lines.back().size() == 1 && lines.back()[0].empty()) lines.pop_back();
  return lines;
}

TUnits ReadCompared(const TUnitCatalog& catalog, const std::filesystem::path& path) {
  TUnitRecords read;
  SizeRecords(read, catalog);
  ReadRules(path, catalog, read);
  return read.LoadedUnits;
}

// The open dialog starts where the game keeps its file; without that folder, or with a registry that
// cannot tell it (which a compare with the game's file reports), in the working folder.
std::filesystem::path DialogFolder() {
  try {
    const std::filesystem::path folder = std::filesystem::absolute(HostPath(GetGameDataDir()));
    if (std::filesystem::is_directory(folder)) return folder.has_filename() ? folder : folder.parent_path();
  } catch (const std::exception&) {
  }
  return std::filesystem::current_path();
}

bool SameField(const TUnit& a, const TUnit& b, TField field) {
  if (a.Held.Has(field) != b.Held.Has(field)) return false;
  return !a.Held.Has(field) || SameValue(Compared(a, field), Compared(b, field));
}

}  // namespace

TUnitsTable::TUnitsTable(TMainEditor& editor) : editor_(editor) {
  for (const TUnitIni& row : editor_.Catalog()) {
    const std::string_view caption = std::string_view(row.Key).substr(1);
    TUnitNames names{{}, {}, FieldText(caption)};
    for (const THousePageRow& page : HousePages()) {
      if (page.Letter != row.Key[0]) continue;
      names.House = FieldText(page.Caption);
      for (const TBarCategoryRow& category : page.Categories) {
        if (std::find(category.Items.begin(), category.Items.end(), caption) != category.Items.end()) {
          names.Category = FieldText(category.Caption);
        }
      }
    }
    names_.push_back(std::move(names));
  }
  BuildColumns();
  following_ = editor_.Document().Events().Subscribe([this](const TDocumentEvent& event) {
    if (std::holds_alternative<TValuesChanged>(event) || std::holds_alternative<TRulesRead>(event) ||
        std::holds_alternative<TRulesSaved>(event)) {
      RecordsChanged();
    }
  });
}

void TUnitsTable::AttachView(TUnitsView* view) {
  view_ = view;
  Show();
}

void TUnitsTable::Show() {
  if (view_ == nullptr) return;
  view_->ShowTitle(Title());
  view_->ShowSourceLine(SourceLine());
  view_->ShowTable();
}

void TUnitsTable::BuildColumns() {
  columns_.clear();
  for (const TUnitsColumn column : {TUnitsColumn::House, TUnitsColumn::Category, TUnitsColumn::Unit}) {
    columns_.push_back({column, false, Caption(column)});
  }
  for (const TUnitsColumn column : kValueColumns) {
    columns_.push_back({column, false, Caption(column)});
    if (comparison_) columns_.push_back({column, true, Caption(column) + std::u16string(kDot) + comparison_->Tag});
  }
}

const std::vector<TTableColumn>& TUnitsTable::Columns() const { return columns_; }

int TUnitsTable::RowCount() const { return static_cast<int>(Rows().size()); }

int TUnitsTable::UnitOfRow(int row) const { return Rows().at(row); }

const TTableColumn& TUnitsTable::ColumnAt(int column) const { return columns_.at(column); }

const TUnit& TUnitsTable::Current(int unit) const { return editor_.Records().CurrentUnits.at(unit); }

const TUnit* TUnitsTable::ComparedUnit(int unit) const {
  if (!comparison_) return nullptr;
  const TUnit& compared = comparison_->Source == TCompareSource::LastRead ? editor_.Records().LoadedUnits.at(unit)
                                                                          : comparison_->Units.at(unit);
  return IsLoaded(compared) ? &compared : nullptr;
}

std::u16string TUnitsTable::CellText(int row, int column) const {
  const int unit = UnitOfRow(row);
  const TTableColumn& shown = ColumnAt(column);
  switch (shown.Column) {
    case TUnitsColumn::House: return names_[unit].House;
    case TUnitsColumn::Category: return names_[unit].Category;
    case TUnitsColumn::Unit: return names_[unit].Unit;
    default: break;
  }
  if (!shown.Compared) return ShownValue(Current(unit), FieldOf(shown.Column));
  const TUnit* compared = ComparedUnit(unit);
  return compared == nullptr ? u"-" : ShownValue(*compared, FieldOf(shown.Column));
}

// A unit either side lacks has nothing to differ in.
bool TUnitsTable::Differs(int unit, TField field) const {
  const TUnit* compared = ComparedUnit(unit);
  return compared != nullptr && IsLoaded(Current(unit)) && !SameField(Current(unit), *compared, field);
}

bool TUnitsTable::RowDiffers(int unit) const {
  return std::any_of(std::begin(kFieldKeys), std::end(kFieldKeys),
                     [&](const TFieldKey& key) { return Differs(unit, key.Field); });
}

TCellLook TUnitsTable::Look(int row, int column) const {
  const int unit = UnitOfRow(row);
  const TTableColumn& shown = ColumnAt(column);
  TCellLook look;
  look.Greyed = !IsLoaded(Current(unit));
  if (!IsValueColumn(shown.Column)) return look;
  const TField field = FieldOf(shown.Column);
  std::vector<std::u16string> said;
  if (!shown.Compared && FieldChanged(Current(unit), editor_.SavedUnits().at(unit), field)) {
    look.Changed = true;
    said.emplace_back(u"changed");
  }
  if (Differs(unit, field)) {
    look.Differs = true;
    said.push_back(shown.Compared ? u"differs from the value now: " + ShownValue(Current(unit), field)
                                  : u"differs from " + comparison_->Name + u": " +
                                        ShownValue(*ComparedUnit(unit), field));
  }
  for (const std::u16string& text : said) look.Description += (look.Description.empty() ? u"" : u", ") + text;
  return look;
}

bool TUnitsTable::Editable(int row, int column) const {
  const TTableColumn& shown = ColumnAt(column);
  return IsValueColumn(shown.Column) && !shown.Compared && IsLoaded(Current(UnitOfRow(row)));
}

// Names by their text, values as CompareValues orders them.
int TUnitsTable::CompareCells(int a, int b, const TSortKey& key) const {
  if (!IsValueColumn(key.Column)) {
    const auto name = [&](int unit) -> const std::u16string& {
      const TUnitNames& names = names_[unit];
      return key.Column == TUnitsColumn::House ? names.House : key.Column == TUnitsColumn::Category ? names.Category
                                                                                                   : names.Unit;
    };
    return CompareNames(name(a), name(b));
  }
  const TField field = FieldOf(key.Column);
  const auto value = [&](int unit) {
    return SortedValue(key.Compared ? ComparedUnit(unit) : &Current(unit), field);
  };
  return CompareValues(value(a), value(b));
}

void TUnitsTable::SortBy(int column) {
  const TTableColumn& shown = ColumnAt(column);
  const bool same = sort_ && sort_->Column == shown.Column && sort_->Compared == shown.Compared;
  ascending_ = same ? !ascending_ : true;
  sort_ = TSortKey{shown.Column, shown.Compared};
  rowsStale_ = true;
  Show();
}

std::optional<int> TUnitsTable::SortColumn() const {
  if (!sort_) return std::nullopt;
  for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
    if (columns_[i].Column == sort_->Column && columns_[i].Compared == sort_->Compared) return i;
  }
  return std::nullopt;
}

bool TUnitsTable::SortAscending() const { return ascending_; }

void TUnitsTable::Filter(std::u16string_view text) {
  filter_ = text;
  rowsStale_ = true;
  Show();
}

void TUnitsTable::OnlyDifferences(bool only) {
  onlyDifferences_ = only;
  rowsStale_ = true;
  Show();
}

bool TUnitsTable::RowShows(int unit) const {
  const TUnitNames& names = names_[unit];
  if (!ContainsFolded(names.House, filter_) && !ContainsFolded(names.Category, filter_) &&
      !ContainsFolded(names.Unit, filter_)) {
    return false;
  }
  return !onlyDifferences_ || !comparison_ || RowDiffers(unit);
}

// The catalog's order, sorted stably so that ties keep it, then filtered.
void TUnitsTable::Arrange() const {
  rowsStale_ = false;
  std::vector<int> units(editor_.Catalog().size());
  for (int i = 0; i < static_cast<int>(units.size()); ++i) units[i] = i;
  if (sort_) {
    std::stable_sort(units.begin(), units.end(), [this](int a, int b) {
      const int order = CompareCells(a, b, *sort_);
      return ascending_ ? order < 0 : order > 0;
    });
  }
  rows_.clear();
  std::copy_if(units.begin(), units.end(), std::back_inserter(rows_), [this](int unit) { return RowShows(unit); });
}

const std::vector<int>& TUnitsTable::Rows() const {
  if (rowsStale_) Arrange();
  return rows_;
}

void TUnitsTable::RecordsChanged() {
  rowsStale_ = true;
  if (view_ != nullptr) view_->ShowTable();
}

std::u16string TUnitsTable::CellName(int unit, TField field) const {
  return names_.at(unit).Unit + u" " + Caption(kValueColumns[static_cast<std::size_t>(field)]);
}

TValueChange TUnitsTable::CellChange(int row, int column, std::u16string_view text) const {
  if (!Editable(row, column)) {
    throw ETableError(ColumnAt(column).Compared || !IsValueColumn(ColumnAt(column).Column)
                          ? u"The " + ColumnAt(column).Caption + u" column takes no value"
                          : u"The section of " + names_[UnitOfRow(row)].Unit + u" was never read");
  }
  const int unit = UnitOfRow(row);
  const TField field = FieldOf(ColumnAt(column).Column);
  if (field == TField::Speed) return {unit, field, {}, TypedSpeed(text)};
  const std::string_view name = design::PanelRow(field).FieldName();
  std::string bytes = FieldBytes(text, name);
  CheckValueText(bytes, name);
  return {unit, field, std::move(bytes)};
}

void TUnitsTable::EditCell(int row, int column, std::u16string_view text) {
  const TValueChange change = CellChange(row, column, text);
  editor_.ChangeValues({change}, u"change of " + Caption(ColumnAt(column).Column) + u" of " + names_[change.Unit].Unit);
}

void TUnitsTable::CompareWith(TCompareSource source) {
  TComparison comparison{source, {}, {}, {}, {}};
  switch (source) {
    case TCompareSource::LastRead:
      comparison.Tag = u"last read";
      comparison.Name = u"the values last read";
      break;
    case TCompareSource::GameFile:
      ConcerningFile(TRulesFile::Game, TFileUse::Read, [&] {
        comparison.Units = ReadCompared(editor_.Catalog(), HostPath(GetGameDataDir() + kRulesFileName));
      });
      comparison.Tag = u"game";
      comparison.Name = u"the game's file";
      comparison.Place = UserPath(TRulesFile::Game);
      break;
    case TCompareSource::File: {
      if (view_ == nullptr) return;
      const std::optional<std::filesystem::path> path = view_->AskRulesPath(DialogFolder());
      if (!path) return;
      const std::u16string place = std::filesystem::absolute(*path).u16string();
      try {
        comparison.Units = ReadCompared(editor_.Catalog(), *path);
      } catch (const std::exception& error) {
        throw EPlaceError(error.what(), place);
      }
      comparison.Tag = comparison.Name = path->filename().u16string();
      comparison.Place = place;
      break;
    }
  }
  comparison_ = std::move(comparison);
  BuildColumns();
  rowsStale_ = true;
  Show();
}

// A sort by a compared column goes with it: the rows take the catalog's order again.
void TUnitsTable::StopComparing() {
  if (!comparison_) return;
  comparison_.reset();
  if (sort_ && sort_->Compared) sort_.reset();
  BuildColumns();
  rowsStale_ = true;
  Show();
}

bool TUnitsTable::Comparing() const { return comparison_.has_value(); }

std::u16string TUnitsTable::Title() const {
  if (!comparison_) return std::u16string(kUnitsWindowCaption);
  const std::u16string_view caption = kUnitsWindowCaption;
  const std::size_t dash = caption.find(u" - ");
  return std::u16string(caption.substr(0, dash)) + u" compared with " + comparison_->Name +
         std::u16string(caption.substr(dash));
}

std::u16string TUnitsTable::SourceLine() const {
  if (!comparison_) return {};
  std::u16string line = u"Compared with " + comparison_->Name;
  if (!comparison_->Place.empty()) line += u": " + comparison_->Place;
  return line;
}

// The fields of the cells, each once: a name cell stands for the row's four.
void TUnitsTable::TakeCompared(const std::vector<TTableCell>& cells) {
  if (!comparison_) return;
  std::set<std::pair<int, TField>> taken;
  TValueChanges changes;
  const auto take = [&](int unit, TField field) {
    if (!Differs(unit, field) || !taken.insert({unit, field}).second) return;
    changes.push_back(ValueOf(*ComparedUnit(unit), unit, field));
  };
  for (const TTableCell& cell : cells) {
    const int unit = UnitOfRow(cell.Row);
    const TTableColumn& shown = ColumnAt(cell.Column);
    if (IsValueColumn(shown.Column)) {
      take(unit, FieldOf(shown.Column));
    } else {
      for (const TFieldKey& key : kFieldKeys) take(unit, key.Field);
    }
  }
  if (changes.empty()) return;
  editor_.ChangeValues(changes, u"take of " + Counted(changes.size(), u"compared value", u"compared values"));
}

TUnitsTable::TCheckedChanges TUnitsTable::CheckedBulk(const std::vector<TTableCell>& cells,
                                                      const TBulkChange& change) const {
  const TAmount amount = ParsedAmount(change);
  TCheckedChanges checked;
  for (const TTableCell& cell : cells) {
    const TTableColumn& shown = ColumnAt(cell.Column);
    if (!IsValueColumn(shown.Column) || shown.Compared) continue;
    const int unit = UnitOfRow(cell.Row);
    const TField field = FieldOf(shown.Column);
    const TUnit& current = Current(unit);
    const std::u16string old = ShownValue(current, field);
    const std::u16string name = CellName(unit, field);
    if (!IsLoaded(current)) {
      checked.Refused.push_back(name + u": its section was never read");
      continue;
    }
    std::optional<std::int64_t> number;
    if (current.Held.Has(field)) {
      number = field == TField::Speed ? std::optional<std::int64_t>(current.Speed) : WholeNumber(current.Text(field));
    }
    if (!number && change.Kind != TBulkKind::SetTo) {
      checked.Refused.push_back(name + u": \"" + old + u"\" is no whole number");
      continue;
    }
    const std::optional<std::int64_t> result = Changed(number.value_or(0), change.Kind, amount);
    const bool fits = result && (field != TField::Speed || (*result >= std::numeric_limits<std::int32_t>::min() &&
                                                            *result <= std::numeric_limits<std::int32_t>::max()));
    if (!fits) {
      checked.Refused.push_back(name + u": the result is too large" +
                                std::u16string(field == TField::Speed ? u" for a speed" : u""));
      continue;
    }
    checked.Lines.push_back(name + u": " + old + std::u16string(kArrow) + Number(*result));
    if (field == TField::Speed) {
      checked.Changes.push_back({unit, field, {}, static_cast<std::int32_t>(*result)});
    } else {
      checked.Changes.push_back({unit, field, std::to_string(*result)});
    }
  }
  if (!checked.Refused.empty()) ThrowRefused(u"Nothing was changed; these cells take no change by:", checked.Refused);
  return checked;
}

std::u16string TUnitsTable::BulkPreview(const std::vector<TTableCell>& cells, const TBulkChange& change) const {
  const TCheckedChanges checked = CheckedBulk(cells, change);
  std::u16string preview;
  for (std::size_t i = 0; i < checked.Lines.size() && i < kPreviewLines; ++i) {
    preview += (i == 0 ? u"" : u"\n") + checked.Lines[i];
  }
  if (checked.Lines.size() > kPreviewLines) {
    preview += u"\nand " + Number(static_cast<std::int64_t>(checked.Lines.size() - kPreviewLines)) + u" more";
  }
  return preview;
}

void TUnitsTable::ChangeBy(const std::vector<TTableCell>& cells, const TBulkChange& change) {
  const TCheckedChanges checked = CheckedBulk(cells, change);
  if (checked.Changes.empty()) return;
  editor_.ChangeValues(checked.Changes, u"change of " + Counted(checked.Changes.size(), u"value", u"values") + u" " +
                                            AmountText(change.Kind, ParsedAmount(change)));
}

// The rectangle the cells span, in the table's order; a cell inside it that is not given stays empty.
std::u16string TUnitsTable::CopyText(const std::vector<TTableCell>& cells) const {
  std::set<int> rows, columns;
  std::set<std::pair<int, int>> given;
  for (const TTableCell& cell : cells) {
    rows.insert(cell.Row);
    columns.insert(cell.Column);
    given.insert({cell.Row, cell.Column});
  }
  const bool wholeRows = !cells.empty() && columns.size() == columns_.size() && given.size() == rows.size() * columns.size();
  std::u16string text;
  const auto line = [&](const auto& cellText) {
    bool first = true;
    for (const int column : columns) {
      text += (first ? u"" : u"\t") + Quoted(cellText(column));
      first = false;
    }
    text += u"\r\n";
  };
  if (wholeRows) line([&](int column) { return columns_[column].Caption; });
  for (const int row : rows) {
    line([&](int column) { return given.count({row, column}) != 0 ? CellText(row, column) : std::u16string(); });
  }
  return text;
}

TUnitsTable::TCheckedChanges TUnitsTable::CheckedPaste(TTableCell at, std::u16string_view text) const {
  TCheckedChanges checked;
  const std::vector<std::vector<std::u16string>> block = Block(text);
  for (std::size_t r = 0; r < block.size(); ++r) {
    for (std::size_t c = 0; c < block[r].size(); ++c) {
      const int row = at.Row + static_cast<int>(r), column = at.Column + static_cast<int>(c);
      const std::u16string place = u"Row " + Number(row + 1) + u", column " + Number(column + 1);
      if (row >= RowCount()) {
        checked.Refused.push_back(place + u": past the last row");
      } else if (column >= static_cast<int>(columns_.size())) {
        checked.Refused.push_back(place + u": past the last column");
      } else {
        try {
          checked.Changes.push_back(CellChange(row, column, block[r][c]));
        } catch (const std::exception&) {
          checked.Refused.push_back(names_[UnitOfRow(row)].Unit + u" " + columns_[column].Caption + u": " +
                                    ErrorBoxText(std::current_exception()));
        }
      }
    }
  }
  return checked;
}

void TUnitsTable::Paste(TTableCell at, std::u16string_view text) {
  const TCheckedChanges checked = CheckedPaste(at, text);
  if (!checked.Refused.empty()) ThrowRefused(u"Nothing was pasted; these cells refuse their values:", checked.Refused);
  if (checked.Changes.empty()) return;
  editor_.ChangeValues(checked.Changes, u"paste of " + Counted(checked.Changes.size(), u"value", u"values"));
}

}  // namespace klvr
