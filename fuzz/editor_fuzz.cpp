// The editor core driven as a user drives it, through a stand-in for each page's panel: clicks on any of
// the 88 captions on any page with any answer to the question about typing, typing of any text, slider
// moves, "Set", "Reset", "Default", reads of random rules files, saves with any answer to the question
// about values nobody changed, patches, Undo and Redo, and closing with any answer to the question.
// Checked as it goes,
// against a plain model of the two files and of what this run last read or saved: a save writes only the
// values that differ (every other byte stays) and asks before it changes one that nobody changed; typing
// is never dropped but by the user's word; the unsaved state, the bar's marks, the panels and the status
// line say what the model says. The table of all units is driven too (cell edits, pastes, changes by,
// takes of the values last read, sorts and filters) and checked against a plain model of its rows; n
// undos bring back the records of n steps before, byte for byte, and redoing them all the latest.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "editor/field_text.h"
#include "editor/house_pages.h"
#include "editor/change_history.h"
#include "editor/main_editor.h"
#include "editor/units_columns.h"
#include "rules/fields.h"
#include "rules/patch_line.h"
#include "rules/patch.h"
#include "rules/section_line.h"
#include "rules/speed.h"
#include "rules/value_check.h"

namespace {

namespace fs = std::filesystem;
using namespace klvr;

constexpr TField kTextFields[] = {TField::Cost, TField::BuildTime, TField::Health};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "editor_fuzz: %s\n", what.c_str());
  std::abort();
}

void Check(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

// A text for a message: what ASCII does not hold shows as "?".
std::string Narrow(std::u16string_view text) {
  std::string narrow;
  for (const char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

// A text that names a file, in any case: a path takes the spelling of the file there when it is told,
// which may be gone since.
std::u16string Folded(std::u16string text) {
  for (char16_t& c : text) c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
  return text;
}

// A working folder of this process's own, with a Wine prefix that names no game; the game's data folder
// is then "Data\Model\" below it.
void EnterFolder() {
  static const bool entered = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path folder = base / ("klvr-editor-fuzz-" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    // Gone when the run ends; a failed run keeps it, with the files of its last input.
    static const fs::path ours = folder;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(ours, ec);
    });
    ::setenv("WINEPREFIX", (folder / "no-wine").c_str(), 1);
    return true;
  }();
  (void)entered;
}

std::string Get(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes a typed text is stored as, or nothing when "Set" refuses it.
std::optional<std::string> StoredBytes(std::u16string_view text) {
  try {
    std::string bytes = FieldBytes(text, "field");
    CheckValueText(bytes, "field");
    return bytes;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// What the user typed or where the user moved the slider, which the panel no longer shows: the unit it
// was typed for (none when no unit was shown) and the field (Speed for the slider).
struct TDroppedTyping {
  std::optional<int> Unit;
  TField Field;
  std::u16string Text;
  int Position = 0;
};

// The panel's controls, as a window's behave: fields that know whether the user typed, a slider that
// reports a change of position, a bar that keeps its marks. Typing that the core shows something else
// over is kept, for the session to see whether it was the user's word or stored first.
class TStandInPanel : public TPanelView {
 public:
  void ShowTitle(std::u16string_view) override {}
  void ShowText(TField field, std::u16string_view text) override {
    TTypedText& shown = texts_.at(field);
    if (shown.Modified) Dropped.push_back({typedFor_[field], field, shown.Text});
    shown = {std::u16string(text), false};
  }
  TTypedText TypedText(TField field) const override { return texts_.at(field); }
  void PlaceSlider(int position) override {
    if (MovedByUser) Dropped.push_back({typedFor_[TField::Speed], TField::Speed, {}, Position});
    MovedByUser = false;
    if (position == Position) return;
    Position = position;
    Editor->SpeedChange();
  }
  int SliderPosition() const override { return Position; }
  void EnableSlider(bool enabled) override { SliderEnabled = enabled; }
  void ShowSpeedLabel(std::u16string_view) override {}
  void EnableInput(bool enabled) override { InputEnabled = enabled; }
  void MarkChanged(std::u16string_view caption, bool changed) override { Marks[std::u16string(caption)] = changed; }
  void SelectItem(std::u16string_view caption) override { Selected.emplace_back(caption); }
  TStoreAnswer AskStoreTyping(std::u16string_view question) override {
    Questions.emplace_back(question);
    return StoreAnswer;
  }

  void Type(TField field, std::u16string text) {
    if (!InputEnabled) return;
    texts_[field] = {std::move(text), true};
    typedFor_[field] = Editor->SelectedUnit();
  }
  void MoveSlider(int position) {
    if (!SliderEnabled || position == Position) return;
    Position = position;
    MovedByUser = true;
    typedFor_[TField::Speed] = Editor->SelectedUnit();
    Editor->SpeedChange();
  }
  // What the user sees, and whether it is typing.
  struct TLook {
    std::array<std::u16string, 3> Texts;
    std::array<bool, 3> Typed{};
    int Position = 0;
    bool MovedByUser = false;
    bool InputEnabled = false;
    bool operator==(const TLook&) const = default;
  };
  TLook Look() const {
    TLook look{{}, {}, Position, MovedByUser, InputEnabled};
    for (std::size_t i = 0; i < std::size(kTextFields); ++i) {
      const TTypedText& shown = texts_.at(kTextFields[i]);
      look.Texts[i] = shown.Text;
      look.Typed[i] = shown.Modified;
    }
    return look;
  }

  // The units that typing on this panel was for.
  template <class F>
  void ForEachTypedUnit(F f) const {
    for (const auto& [field, unit] : typedFor_) {
      if (unit) f(*unit);
    }
  }

  TPageEditor* Editor = nullptr;
  int Position = 1;
  bool SliderEnabled = true;
  bool InputEnabled = true;
  bool MovedByUser = false;
  std::map<std::u16string, bool> Marks;
  TStoreAnswer StoreAnswer = TStoreAnswer::Cancel;
  std::vector<std::u16string> Questions;  // and the captions that SelectItem was given, since the session
  std::vector<std::u16string> Selected;   // last cleared them
  std::vector<TDroppedTyping> Dropped;

 private:
  std::map<TField, TTypedText> texts_{{TField::Cost, {}}, {TField::BuildTime, {}}, {TField::Health, {}}};
  std::map<TField, std::optional<int>> typedFor_;
};

// One line of a rules file as the model knows it.
struct TModelLine {
  enum { Header, Value, Other } Kind = Other;
  int Unit = -1;  // of a header
  TField Field = TField::Cost;
  std::string Text;  // a value's text, or the whole of another line
};
using TModelFile = std::vector<TModelLine>;

std::string Bytes(const TModelFile& file, const TUnitCatalog& catalog) {
  std::string bytes;
  for (const TModelLine& line : file) {
    switch (line.Kind) {
      case TModelLine::Header: bytes += catalog[line.Unit].Header; break;
      case TModelLine::Value: bytes += std::string(KeyName(line.Field)) + " = " + line.Text; break;
      case TModelLine::Other: bytes += line.Text; break;
    }
    bytes += "\r\n";
  }
  return bytes;
}

// A value line's value as the reader takes it: from the first character after the blanks behind "=".
std::string ValueOf(const std::string& text) { return text.substr(std::min(text.find_first_not_of(' '), text.size())); }

// Calls each value line of a unit's section with its unit; a unit's section ends at the next section's
// line or after its Health line. f returns false to stop.
template <class File, class F>
void ForEachUnitValue(File& file, F f) {
  int section = -1;
  for (auto& line : file) {
    if (line.Kind == TModelLine::Header) {
      section = line.Unit;
    } else if (line.Kind == TModelLine::Other && IsNextSectionLine(line.Text)) {
      section = -1;
    } else if (line.Kind == TModelLine::Value && section >= 0) {
      const int unit = section;
      if (line.Field == TField::Health) section = -1;
      if (!f(unit, line)) return;
    }
  }
}

// A field's value as this run last read or saved it, or as a file gives it.
struct TSavedValue {
  std::string Text;
  std::int32_t Speed = 0;
};
using TSavedUnit = std::map<TField, TSavedValue>;
using TFieldOf = std::pair<int, TField>;

bool HoldsTheSame(const TUnit& unit, TField field, const TSavedUnit& values) {
  const auto value = values.find(field);
  if (!unit.Held.Has(field) || value == values.end()) return false;
  return field == TField::Speed ? value->second.Speed == unit.Speed : value->second.Text == unit.Text(field);
}

// A rules file's values: each field's last one. A read breaks off at a Speed that is no number; a save,
// which writes every line after it, passes it by.
struct TModelRead {
  std::map<int, TSavedUnit> Units;
  bool BrokeOff = false;
};

enum class TSpeedOfNoNumber { BreaksOff, PassedBy };

TModelRead ReadModel(const TModelFile& file, TSpeedOfNoNumber noNumber) {
  TModelRead read;
  ForEachUnitValue(file, [&](int unit, const TModelLine& line) {
    const std::optional<std::int32_t> speed = line.Field == TField::Speed ? TryParseSpeed(line.Text) : 0;
    if (!speed) {
      read.BrokeOff = true;
      return noNumber == TSpeedOfNoNumber::PassedBy;
    }
    read.Units[unit][line.Field] = {ValueOf(line.Text), *speed};
    return true;
  });
  return read;
}

// The question boxes, with answers drawn before they are asked, and the status line.
class TWindow : public TMainView {
 public:
  explicit TWindow(FuzzedDataProvider& input)
      : Answer(static_cast<TCloseAnswer>(input.ConsumeIntegralInRange(0, 2))),
        Replace(input.ConsumeBool()),
        SaveUnmarked(input.ConsumeBool()) {}
  TCloseAnswer AskSaveBeforeClosing(std::u16string_view question) override {
    CloseQuestion = question;
    return Answer;
  }
  bool AskReplaceChanges(std::u16string_view) override {
    AskedReplace = true;
    return Replace;
  }
  bool AskApplyAllTheSame(std::u16string_view) override { return Replace; }
  bool AskSaveUnmarked(std::u16string_view question) override {
    Check(!UnmarkedQuestion, "a save asked twice about values nobody changed");
    UnmarkedQuestion = question;
    return SaveUnmarked;
  }
  void ShowStatus(std::u16string_view text) override { Status = text; }
  void ShowEditMenu(std::u16string_view, bool undoEnabled, std::u16string_view, bool redoEnabled) override {
    UndoEnabled = undoEnabled;
    RedoEnabled = redoEnabled;
  }
  void ShowInformation(std::u16string_view) override {}
  std::optional<fs::path> AskExportPath(const fs::path&, std::u16string_view) override { return "fuzz.patch"; }
  std::optional<fs::path> AskPatchPath(const fs::path&) override { return "fuzz.patch"; }

  const TCloseAnswer Answer;
  const bool Replace;
  const bool SaveUnmarked;
  std::optional<std::u16string> CloseQuestion;
  bool AskedReplace = false;
  std::optional<std::u16string> UnmarkedQuestion;
  std::u16string Status;
  bool UndoEnabled = false;
  bool RedoEnabled = false;
};

// The records after each step since the last read, the first as the read left them, and the one they
// are in as Undo and Redo move between them.
struct THistoryModel {
  std::deque<TUnits> States;
  std::size_t Done = 0;

  void Restart(const TUnits& records) {
    States = {records};
    Done = 0;
  }
  // A step that changed nothing is none; one after undos drops the states that could be redone.
  void Step(const TUnits& records) {
    if (records == States[Done]) return;
    States.erase(States.begin() + static_cast<std::ptrdiff_t>(Done) + 1, States.end());
    States.push_back(records);
    if (States.size() > TChangeHistory::kStepsKept + 1) States.pop_front();
    Done = States.size() - 1;
  }
};

class TSession {
 public:
  explicit TSession(FuzzedDataProvider& input) : input_(input), statusLine_(input) {
    for (int i = 0; i < 5; ++i) {
      pages_[i] = &editor_.AttachPanel(i, panels_[i]);
      panels_[i].Editor = pages_[i];
    }
    editor_.AttachWindow(statusLine_);
    // Buffers of 1 KiB for files of a few KB, which refill them: under the sanitizers each buffer of
    // the programs' 1 MiB costs mappings of shadow memory and page faults, on every read and save.
    editor_.SetLineBuffering({1024, 1024, nullptr, 1024});
    std::error_code ec;
    fs::remove_all("Data", ec);
    fs::remove("Rules2.txt", ec);
    fs::create_directory("Data");
    WriteRandomFile(working_, "rules.txt");
    ReadStartup();
    CheckState();
  }

  // One action; false when the window closed.
  bool Act() {
    for (TStandInPanel& panel : panels_) panel.Dropped.clear();
    const TTypingUnits before = TypingUnits();
    bool mayDropTyping = false;  // the user said so, or it is a read, which replaces everything
    const int action = input_.ConsumeIntegralInRange(0, 24);
    switch (action) {
      case 0:
      case 1: mayDropTyping = Click(); break;
      case 2:
      case 3: {
        const TField field = RandomField();
        Panel().Type(field, RandomTyping());
        break;
      }
      case 4: Panel().MoveSlider(input_.ConsumeIntegralInRange(1, 28)); break;
      case 5: Guarded([&] { Page().StoreUnit(); }); break;
      case 6:
        Guarded([&] { Page().ReloadUnit(); });
        mayDropTyping = true;
        break;
      case 7:
        Guarded([&] { Page().RestoreUnit(); });
        mayDropTyping = true;
        break;
      case 8:
        if (working_ && input_.ConsumeBool()) {
          EditFile(TRulesFile::Working);
        } else {
          WriteRandomFile(working_, "rules.txt");
        }
        ReadStartup();
        mayDropTyping = true;
        break;
      case 9: mayDropTyping = ReadFromKelvar(); break;
      case 10: Save(TSaveCommand::SaveFile); break;
      case 11: Save(TSaveCommand::SaveToKelvar); break;
      case 12:
        if (Close()) return false;
        break;
      case 13:
        fs::remove("rules.txt");  // saves to it fail from now on
        working_.reset();
        break;
      case 14: ExportThenApply(); break;
      case 15: ApplyRandomPatch(); break;
      case 16: EditFile(input_.ConsumeBool() ? TRulesFile::Working : TRulesFile::Game); break;
      case 17: EditCell(); break;
      case 18: Paste(); break;
      case 19: ChangeBy(); break;
      case 20: TakeCompared(); break;
      case 21: SortBy(); break;
      case 22: FilterRows(); break;
      case 23:
        Undo(input_.ConsumeIntegralInRange(1, 4));
        mayDropTyping = true;  // checked after each undo
        break;
      case 24:
        RedoAll();
        mayDropTyping = true;
        break;
    }
    FollowSteps(action == 10 || action == 11 || action == 12);
    if (!mayDropTyping) CheckNoTypingDropped(before);
    if (++actions_ % kActionsPerCheck == 0) CheckAll();
    return true;
  }

  // The records' marks, the panels, the status line and the table against the model: after every few
  // actions, since a fault that shows stays in the state, and after the last.
  void CheckAll() {
    CheckState();
    CheckTable();
  }

 private:
  static fs::path PathOf(TRulesFile file) {
    return file == TRulesFile::Working ? fs::path("rules.txt") : fs::path("Data/Model/Rules.txt");
  }
  static TRulesFile TargetOf(TSaveCommand command) {
    return command == TSaveCommand::SaveFile ? TRulesFile::Working : TRulesFile::Game;
  }
  std::optional<TModelFile>& ModelOf(TRulesFile file) { return file == TRulesFile::Working ? working_ : game_; }

  template <class F>
  static bool Guarded(F work) {
    try {
      work();
      return true;
    } catch (const std::exception&) {
      return false;  // shown in the error box; the program goes on
    }
  }

  // The changes exported and applied again: every old value is stale then, and taking the patch all the
  // same stores the values the records hold already.
  void ExportThenApply() {
    const TUnits& before = RecordsBefore();
    TWindow window(input_);
    std::error_code ec;
    fs::remove("fuzz.patch", ec);
    Guarded([&] { editor_.ExportChanges(window); });
    if (!fs::exists("fuzz.patch")) return;
    Guarded([&] { editor_.ApplyPatch(window); });
    Check(editor_.Records().CurrentUnits == before, "export then apply changed the records");
  }

  // A patch of new values for fields that were read, mostly from the values they hold now: it goes into
  // the records whole or not at all, and the panels show it but in the fields that hold typing.
  void ApplyRandomPatch() {
    const TUnitRecords& records = editor_.Records();
    const TUnits& before = RecordsBefore();
    TUnits after = before;
    std::set<TFieldOf> changed;
    std::string patch;
    const int lines = input_.ConsumeIntegralInRange(1, 6);
    for (int i = 0; i < lines; ++i) {
      const int unit = input_.ConsumeIntegralInRange<int>(0, static_cast<int>(kCatalogSize) - 1);
      const TField field = kFieldKeys[input_.ConsumeIntegralInRange<std::size_t>(0, kFieldCount - 1)].Field;
      const TUnit& current = before[unit];
      const std::string old = input_.ConsumeIntegralInRange(0, 7) == 0 ? RandomValue(field)
                              : field == TField::Speed                 ? std::to_string(current.Speed)
                                                                       : current.Text(field);
      std::string value = RandomValue(field);
      if (field == TField::Speed) value = std::to_string(input_.ConsumeIntegralInRange(0, 40));
      patch += EscapePatchText(editor_.Catalog()[unit].Key) + "\t" + std::string(KeyName(field)) + "\t" +
               EscapePatchText(old) + "\t" + EscapePatchText(value) + "\n";
      if (!changed.insert({unit, field}).second) continue;  // refused
      if (field == TField::Speed) {
        after[unit].SetSpeed(std::stoi(value));
      } else {
        after[unit].Set(field, value);
      }
    }
    Put("fuzz.patch", patch);
    TWindow window(input_);
    Guarded([&] { editor_.ApplyPatch(window); });
    Check(records.CurrentUnits == before || records.CurrentUnits == after, "a patch went into the records in part");
  }

  // The records as the last action left them, the model's latest step: what an action starts from.
  const TUnits& RecordsBefore() const { return history_.States[history_.Done]; }

  // A save stores each page's typing first, one step for each page in page order; any other action is
  // one step at most.
  void FollowSteps(bool stepPerPage) {
    const TUnits& records = editor_.Records().CurrentUnits;
    if (!stepPerPage) return history_.Step(records);
    for (int page = 0; page < 5; ++page) {
      TUnits state = history_.States[history_.Done];
      for (int i = 0; i < static_cast<int>(kCatalogSize); ++i) {
        if (editor_.Catalog()[i].Key[0] == kHouseLetters[page]) state[i] = records[i];
      }
      history_.Step(state);
    }
    Check(history_.States[history_.Done] == records, "a save made steps other than one for each page's typing");
  }

  void CheckEditMenu() const {
    Check(editor_.CanUndo() == (history_.Done > 0) && statusLine_.UndoEnabled == editor_.CanUndo(),
          "Undo is enabled other than the model's steps say");
    Check(editor_.CanRedo() == (history_.Done + 1 < history_.States.size()) && statusLine_.RedoEnabled == editor_.CanRedo(),
          "Redo is enabled other than the model's steps say");
  }

  // One of several undos or redos in a row, each a user's action of its own: typing that holds what
  // the records hold after one of them is typing no more when the next moves on.
  template <class F>
  void OwnAction(F work) {
    for (TStandInPanel& panel : panels_) panel.Dropped.clear();
    const TTypingUnits before = TypingUnits();
    Guarded(work);
    CheckNoTypingDropped(before);
  }

  void Undo(int times) {
    for (int i = 0; i < times; ++i) {
      CheckEditMenu();
      OwnAction([&] { editor_.Undo(); });
      if (history_.Done > 0) --history_.Done;
      Check(editor_.Records().CurrentUnits == history_.States[history_.Done],
            "undos did not bring back the records as they were that many steps before");
    }
    CheckEditMenu();
  }

  void RedoAll() {
    while (editor_.CanRedo()) {
      CheckEditMenu();
      OwnAction([&] { editor_.Redo(); });
      ++history_.Done;
    }
    Check(history_.Done + 1 == history_.States.size() && editor_.Records().CurrentUnits == history_.States.back(),
          "redoing every step undone did not bring back the latest records");
    CheckEditMenu();
  }

  // The table of all units. Its columns as the model knows them: the descriptor table's, the compared
  // values (the values last read) only while comparing.
  TUnitsTable& Table() { return editor_.UnitsTable(); }
  static std::vector<const TColumnDescriptor*> ModelColumns(bool comparing) {
    std::vector<const TColumnDescriptor*> columns;
    for (const TColumnDescriptor& column : kUnitsColumns) {
      if (comparing || column.Kind != TColumnKind::ComparedValue) columns.push_back(&column);
    }
    return columns;
  }
  int ColumnCount() const { return static_cast<int>(ModelColumns(comparing_).size()); }
  static std::optional<TField> FieldOfColumn(int column, bool comparing, bool* compared = nullptr) {
    const std::vector<const TColumnDescriptor*> columns = ModelColumns(comparing);
    if (column < 0 || column >= static_cast<int>(columns.size())) return std::nullopt;
    if (compared) *compared = columns[column]->Kind == TColumnKind::ComparedValue;
    return columns[column]->Field;
  }
  static TColumnId ModelColumnId(int column, bool comparing) { return ModelColumns(comparing).at(column)->Id; }
  TTableCell RandomCell() {
    const int rows = Table().RowCount();
    const int row = rows == 0 ? 0 : input_.ConsumeIntegralInRange(0, rows - 1);
    return {row, input_.ConsumeIntegralInRange(0, ColumnCount() - 1)};
  }

  // What a cell edit stores: a text as "Set" stores it, a speed as any whole number of 32 bits.
  static std::optional<TValueChange> ModelEdit(int unit, TField field, std::u16string_view text) {
    if (field != TField::Speed) {
      const std::optional<std::string> bytes = StoredBytes(text);
      if (!bytes) return std::nullopt;
      return TValueChange{unit, field, *bytes};
    }
    std::string digits(text.begin(), text.end());
    if (std::u16string(digits.begin(), digits.end()) != text) return std::nullopt;
    const bool negative = digits.starts_with('-');
    std::string magnitude = digits.substr(negative ? 1 : 0);
    if (magnitude.empty() || magnitude.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    magnitude.erase(0, std::min(magnitude.find_first_not_of('0'), magnitude.size() - 1));
    if (magnitude.size() > 10) return std::nullopt;
    const long long speed = (negative ? -1 : 1) * std::stoll(magnitude);
    if (speed < INT32_MIN || speed > INT32_MAX) return std::nullopt;
    return TValueChange{unit, field, {}, static_cast<std::int32_t>(speed)};
  }

  // The change a cell takes, or nothing for a refused one.
  std::optional<TValueChange> ModelCellChange(int row, int column, std::u16string_view text) {
    bool compared = false;
    const std::optional<TField> field = FieldOfColumn(column, comparing_, &compared);
    if (row >= Table().RowCount() || column >= ColumnCount() || !field || compared) return std::nullopt;
    const int unit = Table().UnitOfRow(row);
    if (!IsLoaded(editor_.Records().CurrentUnits[unit])) return std::nullopt;
    return ModelEdit(unit, *field, text);
  }

  std::u16string RandomCellText(TField field) {
    if (field == TField::Speed && input_.ConsumeBool()) {
      static const char16_t* const kSpeeds[] = {u"0", u"-3", u"99", u"2147483647", u"-2147483648", u"2147483648", u"1.5"};
      return kSpeeds[input_.ConsumeIntegralInRange<std::size_t>(0, std::size(kSpeeds) - 1)];
    }
    std::u16string text = RandomTyping();
    std::erase_if(text, [](char16_t c) { return c == u'\r'; });  // a line end would end the pasted row
    return text;
  }

  void ExpectChanges(const TUnits& before, const std::vector<TValueChange>& changes, bool stored,
                     const std::string& what) {
    std::map<int, TUnit> expected;  // the units changed
    if (stored) {
      for (const TValueChange& change : changes) expected.try_emplace(change.Unit, before[change.Unit]).first->second.Set(change);
    }
    const TUnits& current = editor_.Records().CurrentUnits;
    for (int unit = 0; unit < static_cast<int>(current.size()); ++unit) {
      const auto changed = expected.find(unit);
      Check(current[unit] == (changed == expected.end() ? before[unit] : changed->second),
            what + " stored other than the model's values");
    }
  }

  void EditCell() {
    const TTableCell cell = RandomCell();
    if (Table().RowCount() == 0) return;
    const std::optional<TField> field = FieldOfColumn(cell.Column, comparing_);
    const std::u16string text = RandomCellText(field.value_or(TField::Cost));
    const std::optional<TValueChange> change = ModelCellChange(cell.Row, cell.Column, text);
    const TUnits& before = RecordsBefore();
    const bool stored = Guarded([&] { Table().EditCell(cell.Row, cell.Column, text); });
    Check(stored == change.has_value(), stored ? "a cell edit stored what the model refuses" : "a cell edit refused");
    ExpectChanges(before, change ? std::vector{*change} : std::vector<TValueChange>{}, stored, "a cell edit");
  }

  // A block of up to three rows of three cells, stored whole or not at all.
  void Paste() {
    const TTableCell at = RandomCell();
    if (Table().RowCount() == 0) return;
    const int rows = input_.ConsumeIntegralInRange(1, 3), columns = input_.ConsumeIntegralInRange(1, 3);
    std::u16string text;
    std::vector<TValueChange> changes;
    bool refused = false;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const std::optional<TField> field = FieldOfColumn(at.Column + c, comparing_);
        std::u16string cell = RandomCellText(field.value_or(TField::Cost));
        std::erase_if(cell, [](char16_t ch) { return ch == u'\t' || ch == u'\n' || ch == u'"'; });
        text += (c == 0 ? u"" : u"\t") + cell;
        const std::optional<TValueChange> change = ModelCellChange(at.Row + r, at.Column + c, cell);
        refused = refused || !change;
        if (change) changes.push_back(*change);
      }
      text += u"\r\n";
    }
    const TUnits& before = RecordsBefore();
    const bool stored = Guarded([&] { Table().Paste(at, text); });
    Check(stored == !refused, stored ? "a paste stored though the model refuses a cell" : "a paste was refused");
    ExpectChanges(before, changes, stored, "a paste");
  }

  // The model computes exactly, in 128 bits: old * (100 + p) / 100, rounded half away from zero.
  void ChangeBy() {
    struct TAmountRow {
      TBulkKind Kind;
      const char16_t* Text;
      __int128 Numerator, Denominator;  // of the new value per old one, or the amount for the others
    };
    static const TAmountRow kAmounts[] = {
        {TBulkKind::Percent, u"-10", 90, 100},   {TBulkKind::Percent, u"12.5", 1125, 1000},
        {TBulkKind::Percent, u"-100", 0, 100},   {TBulkKind::Percent, u"33", 133, 100},
        {TBulkKind::Add, u"-5", -5, 1},          {TBulkKind::Add, u"+2147483647", 2147483647, 1},
        {TBulkKind::SetTo, u"-7", -7, 1},        {TBulkKind::SetTo, u"x", 0, 0},
    };
    const TAmountRow& amount = kAmounts[input_.ConsumeIntegralInRange<std::size_t>(0, std::size(kAmounts) - 1)];
    std::vector<TTableCell> cells;
    for (int n = input_.ConsumeIntegralInRange(1, 6); n > 0 && Table().RowCount() > 0; --n) cells.push_back(RandomCell());
    bool refused = amount.Denominator == 0;
    std::vector<TValueChange> changes;
    const TUnits& current = editor_.Records().CurrentUnits;
    for (const TTableCell& cell : cells) {
      bool compared = false;
      const std::optional<TField> field = FieldOfColumn(cell.Column, comparing_, &compared);
      if (!field || compared || refused) continue;
      const int unit = Table().UnitOfRow(cell.Row);
      const TUnit& record = current[unit];
      std::optional<__int128> old;
      if (record.Held.Has(*field)) {
        if (*field == TField::Speed) {
          old = record.Speed;
        } else {
          // A whole number of 64 bits: a minus sign or none, then digits only.
          const std::string& text = record.Text(*field);
          std::int64_t number = 0;
          const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
          if (!text.empty() && error == std::errc() && end == text.data() + text.size()) old = number;
        }
      }
      if (!IsLoaded(record) || (!old && amount.Kind != TBulkKind::SetTo)) {
        refused = true;
        continue;
      }
      __int128 result = amount.Numerator;
      if (amount.Kind == TBulkKind::Add) result = *old + amount.Numerator;
      if (amount.Kind == TBulkKind::Percent) {
        const __int128 scaled = *old * amount.Numerator;
        if (scaled < INT64_MIN || scaled > INT64_MAX) {  // the change by computes in 64 bits
          refused = true;
          continue;
        }
        const __int128 rest = scaled % amount.Denominator;
        result = scaled / amount.Denominator + ((rest < 0 ? -rest : rest) * 2 >= amount.Denominator ? (scaled < 0 ? -1 : 1) : 0);
      }
      const bool fits = *field == TField::Speed ? result >= INT32_MIN && result <= INT32_MAX
                                                : result >= INT64_MIN && result <= INT64_MAX;
      if (!fits) {
        refused = true;
        continue;
      }
      const std::int64_t number = static_cast<std::int64_t>(result);
      changes.push_back(*field == TField::Speed ? TValueChange{unit, *field, {}, static_cast<std::int32_t>(number)}
                                                : TValueChange{unit, *field, std::to_string(number)});
    }
    const TUnits& before = RecordsBefore();
    const TBulkChange change{amount.Kind, amount.Text};
    const bool stored = Guarded([&] { Table().ChangeBy(cells, change); });
    Check(stored == !refused, stored ? "a change by stored though the model refuses" : "a change by was refused");
    ExpectChanges(before, changes, stored, "a change by");
  }

  // Compared with the values last read, the cells' fields take those values: a name cell's row all four.
  void TakeCompared() {
    if (!comparing_ || input_.ConsumeIntegralInRange(0, 3) == 0) {
      comparing_ = !comparing_;
      if (comparing_) {
        Table().CompareWith(TCompareSource::LastRead);
      } else {
        Table().StopComparing();
        onlyDifferences_ = false;  // goes with the comparison
        if (sort_ && ColumnDescriptor(*sort_).Kind == TColumnKind::ComparedValue) sort_.reset();
      }
      return;
    }
    std::vector<TTableCell> cells;
    for (int n = input_.ConsumeIntegralInRange(1, 4); n > 0 && Table().RowCount() > 0; --n) cells.push_back(RandomCell());
    const TUnitRecords& records = editor_.Records();
    std::vector<TValueChange> changes;
    for (const TTableCell& cell : cells) {
      const int unit = Table().UnitOfRow(cell.Row);
      if (!IsLoaded(records.CurrentUnits[unit])) continue;
      const std::optional<TField> field = FieldOfColumn(cell.Column, true);
      for (const TFieldKey& key : kFieldKeys) {
        if (!field || *field == key.Field) changes.push_back(ValueOf(records.LoadedUnits[unit], unit, key.Field));
      }
    }
    const TUnits& before = RecordsBefore();
    Table().TakeCompared(cells);
    ExpectChanges(before, changes, true, "a take");
  }

  void SortBy() {
    const int column = input_.ConsumeIntegralInRange(0, ColumnCount() - 1);
    const TColumnId key = ModelColumnId(column, comparing_);
    ascending_ = sort_ == key ? !ascending_ : true;
    sort_ = key;
    Table().SortBy(column);
  }

  void FilterRows() {
    if (input_.ConsumeIntegralInRange(0, 3) == 0) {
      onlyDifferences_ = !onlyDifferences_;
      return Table().OnlyDifferences(onlyDifferences_);
    }
    static const char16_t* const kFilters[] = {u"", u"a", u"SC", u"tank", u"harkonnen", u"air", u"\u00e9", u"qq"};
    filter_ = kFilters[input_.ConsumeIntegralInRange<std::size_t>(0, std::size(kFilters) - 1)];
    Table().Filter(filter_);
  }

  // A unit differs from the values last read in a field that one side holds and the other not, or holds
  // with another value; a unit never read differs in nothing.
  bool ModelDiffers(int unit) const {
    const TUnit& current = editor_.Records().CurrentUnits[unit];
    const TUnit& loaded = editor_.Records().LoadedUnits[unit];
    if (!IsLoaded(current) || !IsLoaded(loaded)) return false;
    for (const TFieldKey& key : kFieldKeys) {
      const TField field = key.Field;
      if (current.Held.Has(field) != loaded.Held.Has(field)) return true;
      if (!current.Held.Has(field)) continue;
      if (field == TField::Speed ? current.Speed != loaded.Speed : current.Text(field) != loaded.Text(field)) return true;
    }
    return false;
  }

  // The rows as a plain model has them: the catalog's units whose names hold the filter in any (ASCII)
  // case, sorted stably by the column; values by number (any length), then by bytes, then empty.
  std::vector<int> ModelRows() const {
    const std::u16string filter = Lower(filter_);
    // Each unit's three names in lower case, one a line, found once.
    static const std::vector<std::u16string> names = [&] {
      std::vector<std::u16string> all(kCatalogSize);
      for (int unit = 0; unit < static_cast<int>(kCatalogSize); ++unit) {
        for (const TColumnId name : kNameColumns) all[unit] += Lower(NameOf(unit, name)) + u"\n";
      }
      return all;
    }();
    std::vector<int> rows;
    for (int unit = 0; unit < static_cast<int>(kCatalogSize); ++unit) {
      if (names[unit].find(filter) == std::u16string::npos) continue;
      if (!onlyDifferences_ || !comparing_ || ModelDiffers(unit)) rows.push_back(unit);
    }
    if (sort_) {
      std::vector<TModelKey> keys(kCatalogSize);
      for (const int unit : rows) keys[unit] = ModelKey(unit);
      std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int order = CompareKeys(keys[a], keys[b]);
        return ascending_ ? order < 0 : order > 0;
      });
    }
    return rows;
  }

  static std::u16string Lower(std::u16string text) {
    for (char16_t& c : text) c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    return text;
  }

  // The house, category and unit of each catalog unit, as the pages' rows give them, found once.
  static constexpr std::array<TColumnId, 3> kNameColumns{TColumnId::House, TColumnId::Category, TColumnId::Unit};
  const std::u16string& NameOf(int unit, TColumnId name) const {
    static const std::vector<std::array<std::u16string, 3>> names = [this] {
      std::vector<std::array<std::u16string, 3>> all;
      for (const TUnitIni& row : editor_.Catalog()) {
        const THousePageRow& page = HousePages()[PageOf(row.Key[0])];
        std::array<std::u16string, 3> unitNames{FieldText(page.Caption), {}, FieldText(row.Key.substr(1))};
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
    const auto at = std::find(kNameColumns.begin(), kNameColumns.end(), name);
    if (at == kNameColumns.end()) Fail("a name asked of a value column");
    return names[unit][static_cast<std::size_t>(at - kNameColumns.begin())];
  }

  // Where a unit's cell goes in the sort: a name by its lower case and then as it is; a value among the
  // whole numbers (by sign, then magnitude: its length, then its digits), then other texts by their
  // bytes, then empty cells.
  struct TModelKey {
    const std::u16string* Name = nullptr;
    std::u16string Folded;
    int Rank = 0;  // of a value: 0 a whole number, 1 another text, 2 empty
    bool Negative = false;
    std::string Text;  // a whole number's magnitude without leading zeros, or the other text
  };

  TModelKey ModelKey(int unit) const {
    const TColumnDescriptor& key = ColumnDescriptor(*sort_);
    TModelKey sortKey;
    if (!key.Field) {
      sortKey.Name = &NameOf(unit, key.Id);
      sortKey.Folded = Lower(*sortKey.Name);
      return sortKey;
    }
    const TField field = *key.Field;
    const bool compared = key.Kind == TColumnKind::ComparedValue;
    const TUnit& record = (compared ? editor_.Records().LoadedUnits : editor_.Records().CurrentUnits)[unit];
    const std::string value = !IsLoaded(record) || !record.Held.Has(field) ? std::string()
                              : field == TField::Speed                     ? std::to_string(record.Speed)
                                                                           : record.Text(field);
    const std::size_t sign = value.starts_with('-') ? 1 : 0;
    const bool whole = value.size() > sign && value.find_first_not_of("0123456789", sign) == std::string::npos;
    sortKey.Rank = value.empty() ? 2 : whole ? 0 : 1;
    sortKey.Text = value;
    if (whole) {
      const std::size_t first = value.find_first_not_of('0', sign);
      sortKey.Text = first == std::string::npos ? std::string() : value.substr(first);
      sortKey.Negative = sign == 1 && !sortKey.Text.empty();
    }
    return sortKey;
  }

  static int CompareKeys(const TModelKey& a, const TModelKey& b) {
    const auto order = [](const auto& x, const auto& y) { return x == y ? 0 : x < y ? -1 : 1; };
    if (a.Name) return a.Folded != b.Folded ? order(a.Folded, b.Folded) : order(*a.Name, *b.Name);
    if (a.Rank != b.Rank) return a.Rank < b.Rank ? -1 : 1;
    if (a.Rank == 1) return order(a.Text, b.Text);
    if (a.Rank == 2) return 0;
    if (a.Negative != b.Negative) return a.Negative ? -1 : 1;
    const int magnitude = a.Text.size() != b.Text.size() ? (a.Text.size() < b.Text.size() ? -1 : 1) : order(a.Text, b.Text);
    return a.Negative ? -magnitude : magnitude;
  }

  // The rows, the columns, the texts of a row the fuzzer picks, and the marks, against the model.
  void CheckTable() {
    if (!sort_ && filter_.empty() && Table().RowCount() == static_cast<int>(kCatalogSize)) {
      for (int row = 0; row < Table().RowCount(); ++row) {
        if (Table().UnitOfRow(row) != row) Fail("the table's rows left the catalog's order");
      }
    }
    const std::vector<int> rows = ModelRows();
    Check(Table().RowCount() == static_cast<int>(rows.size()), "the table shows other rows than the model");
    for (int row = 0; row < Table().RowCount(); ++row) {
      if (Table().UnitOfRow(row) != rows[row]) Fail("row " + std::to_string(row) + " is not the model's unit");
    }
    Check(static_cast<int>(Table().Columns().size()) == ColumnCount(), "the table has other columns than the model");
    if (rows.empty()) return;
    const int row = input_.ConsumeIntegralInRange<int>(0, static_cast<int>(rows.size()) - 1);
    const int unit = rows[row];
    const TUnit& current = editor_.Records().CurrentUnits[unit];
    for (int column = 0; column < ColumnCount(); ++column) {
      bool compared = false;
      const std::optional<TField> field = FieldOfColumn(column, comparing_, &compared);
      const TCellLook look = Table().Look(row, column);
      Check(look.Greyed == !IsLoaded(current), "a cell's grey is not the model's");
      if (!field) {
        Check(Table().CellText(row, column) == NameOf(unit, ModelColumnId(column, comparing_)),
              "a name cell shows another name");
        continue;
      }
      const TUnit& shown = compared ? editor_.Records().LoadedUnits[unit] : current;
      const std::u16string text = !IsLoaded(shown) ? (compared ? u"-" : u"")
                                  : !shown.Held.Has(*field) ? u""
                                  : *field == TField::Speed ? FieldText(std::to_string(shown.Speed))
                                                            : FieldText(shown.Text(*field));
      Check(Table().CellText(row, column) == text, "a value cell shows another value");
      const bool changed = !compared && IsLoaded(current) && current.Held.Has(*field) &&
                           !HoldsTheSame(current, *field, saved_[unit]);
      Check(look.Changed == changed, "a value cell's bold is not the model's");
    }
  }

  TStandInPanel& Panel() { return panels_[page_]; }
  TPageEditor& Page() { return *pages_[page_]; }
  TField RandomField() { return kTextFields[input_.ConsumeIntegralInRange(0, 2)]; }

  // True when the user's answer let the click drop typing.
  bool Click() {
    // Mostly a unit that was read, whose panel then takes input.
    std::vector<int> loaded;
    for (int i = 0; i < static_cast<int>(kCatalogSize); ++i) {
      if (IsLoaded(editor_.Records().CurrentUnits[i])) loaded.push_back(i);
    }
    std::string caption;
    if (!loaded.empty() && input_.ConsumeIntegralInRange(0, 3) != 0) {
      const TUnit& unit = editor_.Records().CurrentUnits[loaded[input_.ConsumeIntegralInRange<std::size_t>(0, loaded.size() - 1)]];
      page_ = PageOf(unit.Key[0]);
      caption = unit.Key.substr(1);
    } else {
      page_ = input_.ConsumeIntegralInRange(0, 4);
      // Mostly a caption of the page's own bar, sometimes one of another page's.
      const int from = input_.ConsumeIntegralInRange(0, 7) == 0 ? input_.ConsumeIntegralInRange(0, 4) : page_;
      std::vector<std::string_view> captions;
      for (const TBarCategoryRow& category : HousePages()[from].Categories) {
        captions.insert(captions.end(), category.Items.begin(), category.Items.end());
      }
      caption = captions[input_.ConsumeIntegralInRange<std::size_t>(0, captions.size() - 1)];
    }
    const TStoreAnswer answer = static_cast<TStoreAnswer>(input_.ConsumeIntegralInRange(0, 2));
    return ClickOn(caption, answer);
  }

  // A click asks exactly when the model sees typing for another unit, and keeps each answer's word: Yes
  // stores it (or, refused, keeps the panel), No drops it, Cancel keeps the panel and the bar's highlight.
  bool ClickOn(const std::string& caption, TStoreAnswer answer) {
    TStandInPanel& panel = Panel();
    const std::optional<std::string> shown = shown_[page_];
    const bool typing = ModelTyping(page_);
    Check(!typing || shown, "a panel holds typing for a unit that no click showed");
    const bool asks = typing && caption != *shown;
    const bool refused = asks && answer == TStoreAnswer::Yes && !Storable(page_);
    const bool stays = (typing && !asks) || (asks && answer == TStoreAnswer::Cancel) || refused;
    const TStandInPanel::TLook before = panel.Look();
    const TUnits& recordsBefore = RecordsBefore();
    const std::optional<int> unitBefore = editor_.SelectedUnit(page_);
    panel.StoreAnswer = answer;
    panel.Questions.clear();
    panel.Selected.clear();
    bool showed = false;
    const bool threw = !Guarded([&] { showed = Page().ShowUnit(caption); });

    Check(panel.Questions.size() == (asks ? 1u : 0u), std::string("a click asked ") +
          (asks ? "no question despite typing for another unit" : "about typing where the model sees none"));
    if (asks) {
      Check(panel.Questions[0] == StoreTypingQuestion(FieldText(*shown), FieldText(caption)),
            "the click's question names other units");
    }
    Check(threw == refused, threw ? "a click failed though nothing refused the typing" : "Yes stored a text that Set refuses");
    Check(threw || showed == !stays, "a click returned other than what it did");
    Check((asks && answer == TStoreAnswer::Yes) || editor_.Records().CurrentUnits == recordsBefore,
          "a click changed the records without a Yes");
    if (stays) {
      Check(panel.Look() == before && panel.Dropped.empty() && editor_.SelectedUnit(page_) == unitBefore,
            "a click that keeps the panel changed it");
      const std::vector<std::u16string> selected = asks ? std::vector{FieldText(*shown)} : std::vector<std::u16string>{};
      Check(panel.Selected == selected, "a click that keeps the panel did not put the bar's highlight back on it");
      return false;
    }
    Check(panel.Selected.empty(), "a click that shows the unit put the bar's highlight elsewhere");
    shown_[page_] = caption;
    return asks && answer == TStoreAnswer::No;
  }

  std::u16string RandomTyping() {
    static constexpr char16_t kCharacters[] = {u'0', u'7', u'x', u' ', u'.', u'\u00e9', u'\u20ac', u'\u0081',
                                               u'\u03a9', u'\r', static_cast<char16_t>(0xD83D), static_cast<char16_t>(0xDE00), u'4'};
    std::u16string text;
    const std::size_t length = input_.ConsumeIntegralInRange<std::size_t>(0, 24);
    for (std::size_t i = 0; i < length; ++i) {
      text += kCharacters[input_.ConsumeIntegralInRange<std::size_t>(0, std::size(kCharacters) - 1)];
    }
    return text;
  }

  std::string RandomValue(TField field) {
    if (field == TField::Speed) {
      if (input_.ConsumeIntegralInRange(0, 15) == 0) return "fast";  // no number: the read fails here
      std::string speed = std::to_string(input_.ConsumeIntegralInRange(-3, 40));
      if (input_.ConsumeBool()) speed += ".5";
      return speed;
    }
    static constexpr char kBytes[] = "0123456789 abcXYZ\x80\x81\xe9\xff;=[";
    std::string text;
    const std::size_t length = input_.ConsumeIntegralInRange<std::size_t>(0, 20);
    for (std::size_t i = 0; i < length; ++i) text += kBytes[input_.ConsumeIntegralInRange<std::size_t>(0, sizeof kBytes - 2)];
    return text;
  }

  // A few values of the file changed outside the window, as the game's own file holds others than the
  // working directory's; a game's folder without a file takes the working directory's first.
  void EditFile(TRulesFile file) {
    std::optional<TModelFile>& model = ModelOf(file);
    if (file == TRulesFile::Game && !game_ && working_) {
      fs::create_directories("Data/Model");
      game_ = working_;
    }
    if (!model) return;
    std::vector<TModelLine*> values;
    for (TModelLine& line : *model) {
      if (line.Kind == TModelLine::Value) values.push_back(&line);
    }
    for (int edits = input_.ConsumeIntegralInRange(1, 4); edits > 0 && !values.empty(); --edits) {
      TModelLine& line = *values[input_.ConsumeIntegralInRange<std::size_t>(0, values.size() - 1)];
      line.Text = RandomValue(line.Field);
    }
    Put(PathOf(file), Bytes(*model, editor_.Catalog()));
  }

  void WriteRandomFile(std::optional<TModelFile>& model, const fs::path& path) {
    static const char* const kOthers[] = {"; a note", "Armour = 5", "[Unknown]", ""};
    TModelFile file;
    const std::size_t lines = input_.ConsumeIntegralInRange<std::size_t>(0, 60);
    for (std::size_t i = 0; i < lines; ++i) {
      TModelLine line;
      switch (input_.ConsumeIntegralInRange(0, 5)) {
        case 0:
          line.Kind = TModelLine::Header;
          line.Unit = input_.ConsumeIntegralInRange<int>(0, static_cast<int>(kCatalogSize) - 1);
          break;
        case 1: line.Text = kOthers[input_.ConsumeIntegralInRange(0, 3)]; break;
        default:
          line.Kind = TModelLine::Value;
          line.Field = kFieldKeys[input_.ConsumeIntegralInRange<std::size_t>(0, kFieldCount - 1)].Field;
          line.Text = RandomValue(line.Field);
      }
      file.push_back(std::move(line));
    }
    Put(path, Bytes(file, editor_.Catalog()));
    model = std::move(file);
  }

  // Runs a read of the file the model holds (nothing: no file); what it gives, up to a Speed that is no
  // number, counts as read and saved. Returns whether it read the whole file.
  template <class F>
  bool Read(F read, const std::optional<TModelFile>& model) {
    const bool failed = !Guarded(read);
    if (!model) {
      Check(failed, "a read of no file succeeded");
      return false;
    }
    const TModelRead values = ReadModel(*model, TSpeedOfNoNumber::BreaksOff);
    Check(failed == values.BrokeOff, failed ? "a read of a sound file failed" : "a read that met a Speed of no number did not fail");
    for (const auto& [unit, fields] : values.Units) {
      for (const auto& [field, value] : fields) saved_[unit][field] = loaded_[unit][field] = value;
    }
    return !failed;
  }

  // A read, whole or broken off, leaves nothing to undo.
  void ReadStartup() {
    if (Read([this] { editor_.ReadStartupRules(); }, working_)) Did(TFileEvent::Read, TRulesFile::Working);
    history_.Restart(editor_.Records().CurrentUnits);
  }

  // True when it read: the user let it replace what was unsaved, or nothing was.
  bool ReadFromKelvar() {
    TWindow window(input_);
    const bool unsaved = editor_.HasUnsavedWork();
    const bool proceeds = !unsaved || window.Replace;
    if (proceeds) {
      PlaceSeed();
      if (Read([&] { editor_.ReadFromKelvar(window); }, game_)) Did(TFileEvent::Read, TRulesFile::Game);
      history_.Restart(editor_.Records().CurrentUnits);
    } else {
      Check(Guarded([&] { editor_.ReadFromKelvar(window); }), "a read refused by the user failed");
    }
    Check(window.AskedReplace == unsaved, "Read from kelvar asked " + std::string(window.AskedReplace ? "without" : "despite no") +
                                              " unsaved changes");
    return proceeds;
  }

  // The game's folder takes the working directory's rules file when it has none, before any read or save.
  void PlaceSeed() {
    if (!game_ && working_ && fs::exists("rules.txt")) game_ = working_;
  }

  void Did(TFileEvent event, TRulesFile file) {
    event_ = event;
    file_ = file;
  }

  // What a save or the close question's Save is to do, as the model knows it before it runs.
  struct TSaveStart {
    TRulesFile File;
    std::optional<TModelFile> Target;  // for a game's folder without a file, the one the save places there
    bool Exists;
    std::string Before;
    int RefusingPage = 5;  // the first page with typing that "Set" refuses; the typing before it is stored
    std::array<bool, 5> Typing{};
  };

  TSaveStart StartSave(TRulesFile file) {
    TSaveStart start{file, ModelOf(file), fs::exists(PathOf(file)), Get(PathOf(file))};
    if (!start.Target && file == TRulesFile::Game && working_ && fs::exists("rules.txt")) start.Target = working_;
    for (int page = 0; page < 5; ++page) {
      start.Typing[page] = ModelTyping(page);
      if (start.Typing[page] && !Storable(page) && start.RefusingPage == 5) start.RefusingPage = page;
    }
    return start;
  }

  void Save(TSaveCommand command) {
    TWindow window(input_);
    const TSaveStart start = StartSave(TargetOf(command));
    std::optional<bool> saved;
    Guarded([&] { saved = command == TSaveCommand::SaveFile ? editor_.SaveFile(window) : editor_.SaveToKelvar(window); });
    CheckSave(start, window, saved);
  }

  // saved: what the save returned, or nothing when it failed. Returns whether it wrote the file.
  bool CheckSave(const TSaveStart& start, const TWindow& window, std::optional<bool> saved) {
    for (int page = 0; page < 5; ++page) {
      const bool stored = start.Typing[page] && page < start.RefusingPage;
      Check(ModelTyping(page) == (start.Typing[page] && !stored),
            "a save did not store the typing of page " + std::to_string(page) + " first, as Set would");
    }
    const bool writes = CheckUnmarkedQuestion(start, window);
    if (start.RefusingPage < 5 || !writes) {
      Check(start.RefusingPage < 5 ? !saved : saved == false,
            start.RefusingPage < 5 ? "a save went on despite typing that Set refuses" : "a save returned true after Cancel");
      Check(fs::exists(PathOf(start.File)) == start.Exists && Get(PathOf(start.File)) == start.Before,
            "a save that stopped before writing changed the file");
      return false;
    }
    if (!saved) {
      Check(!start.Target, "a save of an existing file failed");
      Check(!fs::exists(PathOf(start.File)) || Get(PathOf(start.File)) == start.Before, "a failed save changed the file");
      return false;
    }
    Check(*saved, "a save returned false, though nothing stopped it");
    Check(start.Target.has_value(), "a save without a file succeeded");
    TModelFile model = *start.Target;
    WriteRecords(model);
    const std::string written = Get(PathOf(start.File));
    const std::string expected = Bytes(model, editor_.Catalog());
    if (written != expected) {
      std::size_t at = 0;
      while (at < written.size() && at < expected.size() && written[at] == expected[at]) ++at;
      Fail("a save wrote other bytes than the values that changed, from byte " + std::to_string(at) + ": \"" +
           written.substr(at, 40) + "\" where \"" + expected.substr(at, 40) + "\" was due");
    }
    ModelOf(start.File) = std::move(model);
    const TUnits& current = editor_.Records().CurrentUnits;
    for (int i = 0; i < static_cast<int>(kCatalogSize); ++i) {
      saved_[i].clear();
      for (const TFieldKey& key : kFieldKeys) {
        const TField field = key.Field;
        if (current[i].Held.Has(field)) {
          saved_[i][field] = {field == TField::Speed ? std::string() : current[i].Text(field), current[i].Speed};
        }
      }
    }
    Did(TFileEvent::Saved, start.File);
    return true;
  }

  // Gives each value line of a loaded unit that holds the field the record's value where that differs,
  // as a save does; returns the fields whose values it changed in a line. A Speed that is no number is
  // no value that a record could show, nor a question name: its line is written over, but not counted.
  std::set<TFieldOf> WriteRecords(TModelFile& file) const {
    const TUnits& current = editor_.Records().CurrentUnits;
    std::set<TFieldOf> changed;
    ForEachUnitValue(file, [&](int section, TModelLine& line) {
      const TUnit& unit = current[section];
      if (!IsLoaded(unit) || !unit.Held.Has(line.Field)) return true;
      if (line.Field == TField::Speed) {
        const std::optional<std::int32_t> speed = TryParseSpeed(line.Text);
        if (speed == unit.Speed) return true;
        line.Text = std::to_string(unit.Speed);
        if (!speed) return true;
      } else {
        if (ValueOf(line.Text) == unit.Text(line.Field)) return true;
        line.Text = unit.Text(line.Field);
      }
      changed.insert({section, line.Field});
      return true;
    });
    return changed;
  }

  // Whether the save, its typing stored, asked about values nobody changed in this run when it had to, and
  // only then. Such a value is one that the save would change in a line, that holds what this run last
  // read or saved and what the last read gave. A file that gives a value twice keeps the last one for the
  // reader: a save that changes only an earlier line to it changes no value, and asks nothing. Returns
  // whether the save goes on to write.
  bool CheckUnmarkedQuestion(const TSaveStart& start, const TWindow& window) {
    if (start.RefusingPage < 5) {
      Check(!window.UnmarkedQuestion, "a save asked about values before it stored the typing");
      return false;
    }
    if (!start.Target) return true;
    const TUnits& current = editor_.Records().CurrentUnits;
    TModelFile target = *start.Target;
    const TModelRead read = ReadModel(target, TSpeedOfNoNumber::PassedBy);
    bool unmarked = false;
    for (const auto& [unit, field] : WriteRecords(target)) {
      if (!HoldsTheSame(current[unit], field, saved_[unit]) || !HoldsTheSame(current[unit], field, loaded_[unit])) {
        continue;  // marked, or changed since the last read
      }
      unmarked = true;
      const auto values = read.Units.find(unit);
      const bool lastIsTheSame = values != read.Units.end() && HoldsTheSame(current[unit], field, values->second);
      Check(window.UnmarkedQuestion || lastIsTheSame,
            "a save changed " + editor_.Catalog()[unit].Key + " " + std::string(KeyName(field)) +
                ", which nobody changed in this run, without asking");
    }
    if (!window.UnmarkedQuestion) return true;
    Check(unmarked, "a save asked about values nobody changed, though it changes none of them");
    Check(Folded(*window.UnmarkedQuestion).starts_with(Folded(u"Saving to " + UserPath(start.File) + u" also changes ")),
          "the question about values nobody changed names another file");
    return window.SaveUnmarked;
  }

  // True when the window closes.
  bool Close() {
    TWindow window(input_);
    const bool unsaved = editor_.HasUnsavedWork();
    const bool saves = unsaved && window.Answer == TCloseAnswer::Save;
    const TSaveStart start = StartSave(file_);  // the file of the last successful read or save
    std::optional<bool> closes;
    Guarded([&] { closes = editor_.MayClose(window); });  // a failed save keeps the window open
    Check(window.CloseQuestion.has_value() == unsaved,
          "closing asked " + std::string(window.CloseQuestion ? "without" : "despite no") + " unsaved changes");
    if (unsaved) {
      Check(Folded(*window.CloseQuestion) == Folded(SaveQuestion(UserPath(file_))), "the close question names another file");
    }
    if (saves) {
      Check(CheckSave(start, window, closes) == closes.value_or(false), "closing did not do as the save did");
    } else {
      Check(!window.UnmarkedQuestion, "closing without a save asked about values");
      Check(closes == (!unsaved || window.Answer == TCloseAnswer::DontSave), "closing did not do as answered");
    }
    return closes.value_or(false);
  }

  bool ModelChanged(int index) const {
    const TUnit& unit = editor_.Records().CurrentUnits[index];
    if (!IsLoaded(unit)) return false;
    for (const TFieldKey& key : kFieldKeys) {
      if (unit.Held.Has(key.Field) && !HoldsTheSame(unit, key.Field, saved_[index])) return true;
    }
    return false;
  }

  bool ModelTyping(int page) const {
    const std::optional<int> shown = editor_.SelectedUnit(page);
    if (!shown) return false;
    const TStandInPanel& panel = panels_[page];
    const TUnit& unit = editor_.Records().CurrentUnits[*shown];
    if (panel.MovedByUser && (!unit.Held.Has(TField::Speed) || unit.Speed != panel.Position)) return true;
    for (const TField field : kTextFields) {
      const TTypedText typed = panel.TypedText(field);
      if (!typed.Modified) continue;  // shows the record's value, or none
      try {
        if (!unit.Held.Has(field) || FieldBytes(typed.Text, "field") != unit.Text(field)) return true;
      } catch (const EAnsiTextError&) {
        return true;
      }
    }
    return false;
  }

  // Whether "Set" would store what the page's panel holds, or refuse a text.
  bool Storable(int page) const {
    const TUnit& unit = editor_.Records().CurrentUnits[*editor_.SelectedUnit(page)];
    for (const TField field : kTextFields) {
      const TTypedText typed = panels_[page].TypedText(field);
      if ((typed.Modified || unit.Held.Has(field)) && !StoredBytes(typed.Text)) return false;
    }
    return true;
  }

  // The records that typing may be dropped from in an action, as the action found them: of the units
  // typed for and of the units the pages show, which the action may type for. A copy of these few
  // instead of all the records on each action.
  using TTypingUnits = std::map<int, TUnit>;
  TTypingUnits TypingUnits() const {
    TTypingUnits units;
    const auto take = [&](int unit) { units.try_emplace(unit, editor_.Records().CurrentUnits[unit]); };
    for (int page = 0; page < 5; ++page) {
      panels_[page].ForEachTypedUnit(take);
      if (const std::optional<int> shown = editor_.SelectedUnit(page)) take(*shown);
    }
    return units;
  }

  // Typing that a panel no longer shows went into its unit's record first, or was stored there before
  // the action (a change from elsewhere, an undo, then shows the record's new value).
  void CheckNoTypingDropped(const TTypingUnits& before) const {
    const TUnits& current = editor_.Records().CurrentUnits;
    const auto holds = [](const TUnit& unit, const TDroppedTyping& dropped) {
      return dropped.Field == TField::Speed ? unit.Held.Has(TField::Speed) && unit.Speed == dropped.Position
                                            : unit.Held.Has(dropped.Field) && StoredBytes(dropped.Text) == unit.Text(dropped.Field);
    };
    for (const TStandInPanel& panel : panels_) {
      for (const TDroppedTyping& dropped : panel.Dropped) {
        if (!dropped.Unit) continue;  // a slider moved while no unit was shown: nothing to keep
        const auto found = before.find(*dropped.Unit);
        Check(found != before.end(), "typing was dropped for a unit that the model did not keep");
        const bool kept = holds(current[*dropped.Unit], dropped) || holds(found->second, dropped);
        Check(kept, editor_.Catalog()[*dropped.Unit].Key + " " + std::string(KeyName(dropped.Field)) +
                        ": typing was dropped without the user's word");
      }
    }
  }

  void CheckState() {
    bool unsaved = false;
    int changedUnits = 0;
    const TUnits& current = editor_.Records().CurrentUnits;
    for (int i = 0; i < static_cast<int>(kCatalogSize); ++i) {
      const bool changed = ModelChanged(i);
      unsaved = unsaved || changed;
      changedUnits += changed ? 1 : 0;
      Check(editor_.UnitChanged(i) == changed, "unit " + std::to_string(i) + " changed is not the model's");
      const TUnit& unit = current[i];
      if (!IsLoaded(unit)) continue;
      const int page = PageOf(unit.Key[0]);
      const auto mark = panels_[page].Marks.find(NameOf(i, TColumnId::Unit));
      const bool marked = mark != panels_[page].Marks.end() && mark->second;
      Check(marked == changed, "the bar's mark of unit " + std::to_string(i) + " is not the model's");
    }
    for (int page = 0; page < 5; ++page) {
      unsaved = unsaved || ModelTyping(page);
      const std::optional<int> shown = editor_.SelectedUnit(page);
      const TStandInPanel& panel = panels_[page];
      Check(panel.InputEnabled == shown.has_value(), "a panel without a unit takes input");
      if (!shown) continue;
      const TUnit& unit = current[*shown];
      for (const TField field : kTextFields) {
        const TTypedText typed = panel.TypedText(field);
        Check(typed.Modified || typed.Text == FieldText(unit.Text(field)),
              "page " + std::to_string(page) + " shows a " + std::string(KeyName(field)) + " that its unit does not hold");
      }
      Check(panel.MovedByUser || panel.Position == std::clamp<std::int32_t>(unit.Speed, 1, 28),
            "page " + std::to_string(page) + "'s slider shows a speed that its unit does not hold");
    }
    Check(editor_.HasUnsavedWork() == unsaved, "the unsaved state is not the model's");
    CheckStatus(changedUnits);
  }

  // Checked again when the line or what the model says of it changed: a path is long to find.
  void CheckStatus(int changedUnits) {
    const std::tuple model(event_, file_, changedUnits);
    if (statusLine_.Status == checkedStatus_ && model == checkedModel_) return;
    const std::u16string status = StatusText(changedUnits);
    Check(Folded(statusLine_.Status) == Folded(status),
          "the status line says \"" + Narrow(statusLine_.Status) + "\", not \"" + Narrow(status) + "\"");
    checkedStatus_ = statusLine_.Status;
    checkedModel_ = model;
  }

  std::u16string StatusText(int changedUnits) const {
    const std::u16string file = event_ == TFileEvent::NoneRead ? u"Not read: " + UserPath(TRulesFile::Startup)
                                : event_ == TFileEvent::Read   ? u"Read from " + UserPath(file_)
                                                               : u"Saved to " + UserPath(file_);
    const std::u16string count = FieldText(std::to_string(changedUnits));
    return file + u" \u00B7 " + (changedUnits == 0   ? u"no unsaved changes"
                                 : changedUnits == 1 ? u"1 unit changed"
                                                     : count + u" units changed");
  }

  static int PageOf(char letter) {
    for (int page = 0; page < 5; ++page) {
      if (kHouseLetters[page] == letter) return page;
    }
    Fail("a key without a house letter");
  }

  static constexpr int kActionsPerCheck = 4;
  FuzzedDataProvider& input_;
  int actions_ = 0;
  TMainEditor editor_;
  std::array<TStandInPanel, 5> panels_;
  std::array<TPageEditor*, 5> pages_{};
  TWindow statusLine_;
  int page_ = 0;
  std::array<std::optional<std::string>, 5> shown_;  // the caption each page last showed
  std::optional<TModelFile> working_;
  std::optional<TModelFile> game_;
  std::array<TSavedUnit, kCatalogSize> saved_;   // what this run last read or saved
  std::array<TSavedUnit, kCatalogSize> loaded_;  // what the reads gave
  // The last read or save that succeeded, which the status line tells and the close question saves to.
  TFileEvent event_ = TFileEvent::NoneRead;
  TRulesFile file_ = TRulesFile::Working;
  std::u16string checkedStatus_;  // the status line as last checked, and the model's part
  std::optional<std::tuple<TFileEvent, TRulesFile, int>> checkedModel_;
  // The table's state as the model has it: the sort's column, its direction, the filter, "Only
  // differences", and whether the values last read are compared.
  std::optional<TColumnId> sort_;
  bool ascending_ = true;
  std::u16string filter_;
  bool onlyDifferences_ = false;
  bool comparing_ = false;
  THistoryModel history_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterFolder();
  FuzzedDataProvider input(data, size);
  TSession session(input);
  // Enough actions to reach deep states, few enough that an input costs milliseconds.
  constexpr int kMostActions = 64;
  for (int action = 0; action < kMostActions && input.remaining_bytes() > 0; ++action) {
    if (!session.Act()) return 0;  // the window closed
  }
  session.CheckAll();
  return 0;
}
