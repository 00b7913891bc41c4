// The editor core driven as a user drives it, through a stand-in for each page's panel: clicks on any of
// the 88 captions on any page, typing of any text, slider moves, "Set", "Reset", "Default", reads of random
// rules files, saves, and closing with any answer to the question. Checked as it goes, against a plain
// model of the two files and of what this run last read or saved: a save writes only the values that
// differ (every other byte stays), and the unsaved state and the bar's marks say what the model says.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/field_text.h"
#include "editor/house_pages.h"
#include "editor/main_editor.h"
#include "rules/fields.h"
#include "rules/section_line.h"
#include "rules/speed.h"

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

// A working folder of this process's own, with a Wine prefix that names no game; the game's data folder
// is then "Data\Model\" below it.
void EnterFolder() {
  static const bool entered = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path folder = base / ("klvr-editor-fuzz-" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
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

// The panel's controls, as a window's behave: fields that know whether the user typed, a slider that
// reports a change of position, a bar that keeps its marks.
class TStandInPanel : public TPanelView {
 public:
  void ShowTitle(std::u16string_view) override {}
  void ShowText(TField field, std::u16string_view text) override { texts_[field] = {std::u16string(text), false}; }
  TTypedText TypedText(TField field) const override { return texts_.at(field); }
  void PlaceSlider(int position) override {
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

  void Type(TField field, std::u16string text) {
    if (InputEnabled) texts_[field] = {std::move(text), true};
  }
  void MoveSlider(int position) {
    if (!SliderEnabled || position == Position) return;
    Position = position;
    MovedByUser = true;
    Editor->SpeedChange();
  }

  TPageEditor* Editor = nullptr;
  int Position = 1;
  bool SliderEnabled = true;
  bool InputEnabled = true;
  bool MovedByUser = false;
  std::map<std::u16string, bool> Marks;

 private:
  std::map<TField, TTypedText> texts_{{TField::Cost, {}}, {TField::BuildTime, {}}, {TField::Health, {}}};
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

// What this run last read or saved, per unit and field.
struct TSavedValue {
  std::string Text;
  std::int32_t Speed = 0;
};
using TSavedUnit = std::map<TField, TSavedValue>;

class TSession {
 public:
  explicit TSession(FuzzedDataProvider& input) : input_(input) {
    for (int i = 0; i < 5; ++i) {
      pages_[i] = &editor_.AttachPanel(i, panels_[i]);
      panels_[i].Editor = pages_[i];
    }
    std::error_code ec;
    fs::remove_all("Data", ec);
    fs::remove("Rules2.txt", ec);
    fs::create_directory("Data");
    WriteRandomFile(working_, "rules.txt");
    Read([this] { editor_.ReadStartupRules(); }, working_);
  }

  // One action; false when the window closed.
  bool Act() {
    switch (input_.ConsumeIntegralInRange(0, 14)) {
      case 0:
      case 1: Click(); break;
      case 2:
      case 3: Panel().Type(RandomField(), RandomTyping()); break;
      case 4: Panel().MoveSlider(input_.ConsumeIntegralInRange(1, 28)); break;
      case 5: Guarded([&] { Page().StoreUnit(); }); break;
      case 6: Guarded([&] { Page().ReloadUnit(); }); break;
      case 7: Guarded([&] { Page().RestoreUnit(); }); break;
      case 8:
        WriteRandomFile(working_, "rules.txt");
        Read([this] { editor_.ReadStartupRules(); }, working_);
        break;
      case 9: ReadFromKelvar(); break;
      case 10: Save(TSaveCommand::SaveFile); break;
      case 11: Save(TSaveCommand::SaveToKelvar); break;
      case 12: return !Close();
      case 13:
        fs::remove("rules.txt");  // saves to it fail from now on
        working_.reset();
        break;
      case 14: ExportThenApply(); break;
    }
    CheckUnsavedState();
    return true;
  }

 private:
  // The question boxes, with answers drawn before they are asked.
  class TWindow : public TMainView {
   public:
    explicit TWindow(FuzzedDataProvider& input)
        : Answer(static_cast<TCloseAnswer>(input.ConsumeIntegralInRange(0, 2))), Replace(input.ConsumeBool()) {}
    TCloseAnswer AskSaveBeforeClosing(std::u16string_view) override {
      Asked = true;
      return Answer;
    }
    bool AskReplaceChanges(std::u16string_view) override {
      Asked = true;
      return Replace;
    }
    bool AskApplyAllTheSame(std::u16string_view) override { return Replace; }
    void ShowInformation(std::u16string_view) override {}
    std::optional<fs::path> AskExportPath(const fs::path&, std::u16string_view) override { return "fuzz.patch"; }
    std::optional<fs::path> AskPatchPath(const fs::path&) override { return "fuzz.patch"; }
    const TCloseAnswer Answer;
    const bool Replace;
    bool Asked = false;
  };

  static fs::path PathOf(TSaveCommand command) {
    return command == TSaveCommand::SaveFile ? fs::path("rules.txt") : fs::path("Data/Model/Rules.txt");
  }
  template <class F>
  static void Guarded(F work) {
    try {
      work();
    } catch (const std::exception&) {
      // shown in the error box; the program goes on
    }
  }

  // The changes exported and applied again: every old value is stale then, and taking the patch all the
  // same stores the values the records hold already.
  void ExportThenApply() {
    const TUnits before = editor_.Records().CurrentUnits;
    TWindow window(input_);
    std::error_code ec;
    fs::remove("fuzz.patch", ec);
    Guarded([&] { editor_.ExportChanges(window); });
    if (!fs::exists("fuzz.patch")) return;
    Guarded([&] { editor_.ApplyPatch(window); });
    Check(editor_.Records().CurrentUnits == before, "export then apply changed the records");
  }

  TStandInPanel& Panel() { return panels_[page_]; }
  TPageEditor& Page() { return *pages_[page_]; }
  TField RandomField() { return kTextFields[input_.ConsumeIntegralInRange(0, 2)]; }

  void Click() {
    // Mostly a unit that was read, whose panel then takes input.
    std::vector<int> loaded;
    for (int i = 0; i < static_cast<int>(kCatalogSize); ++i) {
      if (IsLoaded(editor_.Records().CurrentUnits[i])) loaded.push_back(i);
    }
    if (!loaded.empty() && input_.ConsumeIntegralInRange(0, 3) != 0) {
      const TUnit& unit = editor_.Records().CurrentUnits[loaded[input_.ConsumeIntegralInRange<std::size_t>(0, loaded.size() - 1)]];
      page_ = PageOf(unit.Key[0]);
      Guarded([&] { Page().ShowUnit(unit.Key.substr(1)); });
      return;
    }
    page_ = input_.ConsumeIntegralInRange(0, 4);
    // Mostly a caption of the page's own bar, sometimes one of another page's.
    const int from = input_.ConsumeIntegralInRange(0, 7) == 0 ? input_.ConsumeIntegralInRange(0, 4) : page_;
    std::vector<std::string_view> captions;
    for (const TBarCategoryRow& category : HousePages()[from].Categories) {
      captions.insert(captions.end(), category.Items.begin(), category.Items.end());
    }
    const std::string caption(captions[input_.ConsumeIntegralInRange<std::size_t>(0, captions.size() - 1)]);
    Guarded([&] { Page().ShowUnit(caption); });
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

  // Runs a read of the file the model holds; what it gives, up to a Speed that is no number, is saved.
  template <class F>
  void Read(F read, const std::optional<TModelFile>& model) {
    bool failed = false;
    try {
      read();
    } catch (const std::exception&) {
      failed = true;
    }
    if (!model) return;  // no file: nothing read
    int section = -1;
    for (const TModelLine& line : *model) {
      if (line.Kind == TModelLine::Header) {
        section = line.Unit;
      } else if (line.Kind == TModelLine::Other && IsNextSectionLine(line.Text)) {
        section = -1;
      } else if (line.Kind == TModelLine::Value && section >= 0) {
        const std::optional<std::int32_t> speed = line.Field == TField::Speed ? TryParseSpeed(line.Text) : 0;
        if (!speed) {
          Check(failed, "a read that met a Speed of no number did not fail");
          return;
        }
        saved_[section][line.Field] = {ValueOf(line.Text), *speed};
        if (line.Field == TField::Health) section = -1;  // a unit's section ends after its Health line
      }
    }
    Check(!failed, "a read of a sound file failed");
  }

  void ReadFromKelvar() {
    TWindow window(input_);
    const bool unsaved = editor_.HasUnsavedWork();
    const bool proceeds = !unsaved || window.Replace;
    if (proceeds) PlaceSeed();
    Read([&] { editor_.ReadFromKelvar(window); }, proceeds ? game_ : std::nullopt);
    Check(window.Asked == unsaved, "Read from kelvar asked " + std::string(window.Asked ? "without" : "despite no") +
                                       " unsaved changes");
  }

  // The game's folder takes the working directory's rules file when it has none, before any read or save.
  void PlaceSeed() {
    if (!game_ && working_ && fs::exists("rules.txt")) game_ = working_;
  }

  void Save(TSaveCommand command) {
    std::optional<TModelFile>& model = command == TSaveCommand::SaveFile ? working_ : game_;
    const fs::path path = PathOf(command);
    if (command == TSaveCommand::SaveToKelvar) PlaceSeed();
    const std::string before = fs::exists(path) ? Get(path) : std::string();
    bool saved = true;
    try {
      command == TSaveCommand::SaveFile ? editor_.SaveFile() : editor_.SaveToKelvar();
    } catch (const std::exception&) {
      saved = false;
    }
    CheckSave(saved, model, path, before);
    if (saved) lastSave_ = command;
  }

  void CheckSave(bool saved, std::optional<TModelFile>& model, const fs::path& path, const std::string& before) {
    if (!saved) {
      Check(!fs::exists(path) || Get(path) == before, "a failed save changed the file");
      return;
    }
    Check(model.has_value(), "a save without a file succeeded");
    const TUnits& current = editor_.Records().CurrentUnits;
    int section = -1;
    for (TModelLine& line : *model) {
      if (line.Kind == TModelLine::Header) section = line.Unit;
      if (line.Kind == TModelLine::Other && IsNextSectionLine(line.Text)) section = -1;
      if (line.Kind != TModelLine::Value || section < 0) continue;
      const TUnit& unit = current[section];
      if (line.Field == TField::Health) section = -1;
      if (!IsLoaded(unit)) continue;
      if (!unit.Held.Has(line.Field)) continue;
      if (line.Field == TField::Speed) {
        if (TryParseSpeed(line.Text) != unit.Speed) line.Text = std::to_string(unit.Speed);
      } else if (ValueOf(line.Text) != unit.Text(line.Field)) {
        line.Text = unit.Text(line.Field);
      }
    }
    const std::string written = Get(path);
    const std::string expected = Bytes(*model, editor_.Catalog());
    if (written != expected) {
      std::size_t at = 0;
      while (at < written.size() && at < expected.size() && written[at] == expected[at]) ++at;
      Fail("a save wrote other bytes than the values that changed, from byte " + std::to_string(at) + ": \"" +
           written.substr(at, 40) + "\" where \"" + expected.substr(at, 40) + "\" was due");
    }
    for (int i = 0; i < static_cast<int>(kCatalogSize); ++i) {
      saved_[i].clear();
      for (const TFieldKey& key : kFieldKeys) {
    const TField field = key.Field;
        if (current[i].Held.Has(field)) {
          saved_[i][field] = {field == TField::Speed ? std::string() : current[i].Text(field), current[i].Speed};
        }
      }
    }
  }

  // True when the window closes.
  bool Close() {
    TWindow window(input_);
    const bool unsaved = editor_.HasUnsavedWork();
    std::optional<TModelFile>& model = lastSave_ == TSaveCommand::SaveFile ? working_ : game_;
    const fs::path path = PathOf(lastSave_);
    const bool saves = unsaved && window.Answer == TCloseAnswer::Save;
    if (saves && lastSave_ == TSaveCommand::SaveToKelvar) PlaceSeed();
    const std::string before = fs::exists(path) ? Get(path) : std::string();
    bool closes = false;
    bool failed = false;
    try {
      closes = editor_.MayClose(window);
    } catch (const std::exception&) {
      failed = true;  // the save failed: the window stays open
    }
    Check(window.Asked == unsaved, "closing asked " + std::string(window.Asked ? "without" : "despite no") +
                                       " unsaved changes");
    Check(closes == (!unsaved || (window.Answer != TCloseAnswer::Cancel && !failed)), "closing did not do as answered");
    if (saves) CheckSave(closes, model, path, before);
    return closes;
  }

  bool ModelChanged(int index) const {
    const TUnit& unit = editor_.Records().CurrentUnits[index];
    if (!IsLoaded(unit)) return false;
    const TSavedUnit& saved = saved_[index];
    for (const TFieldKey& key : kFieldKeys) {
    const TField field = key.Field;
      if (!unit.Held.Has(field)) continue;
      const auto value = saved.find(field);
      if (value == saved.end()) return true;
      if (field == TField::Speed ? value->second.Speed != unit.Speed : value->second.Text != unit.Text(field)) {
        return true;
      }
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

  void CheckUnsavedState() {
    bool unsaved = false;
    for (int i = 0; i < static_cast<int>(kCatalogSize); ++i) {
      const bool changed = ModelChanged(i);
      unsaved = unsaved || changed;
      Check(editor_.UnitChanged(i) == changed, "unit " + std::to_string(i) + " changed is not the model's");
      const TUnit& unit = editor_.Records().CurrentUnits[i];
      if (!IsLoaded(unit)) continue;
      const int page = PageOf(unit.Key[0]);
      const auto mark = panels_[page].Marks.find(FieldText(std::string_view(unit.Key).substr(1)));
      const bool marked = mark != panels_[page].Marks.end() && mark->second;
      Check(marked == changed, "the bar's mark of unit " + std::to_string(i) + " is not the model's");
    }
    for (int page = 0; page < 5; ++page) {
      unsaved = unsaved || ModelTyping(page);
      Check(panels_[page].InputEnabled == editor_.SelectedUnit(page).has_value(), "a panel without a unit takes input");
    }
    Check(editor_.HasUnsavedWork() == unsaved, "the unsaved state is not the model's");
  }

  static int PageOf(char letter) {
    for (int page = 0; page < 5; ++page) {
      if (kHouseLetters[page] == letter) return page;
    }
    Fail("a key without a house letter");
  }

  FuzzedDataProvider& input_;
  TMainEditor editor_;
  std::array<TStandInPanel, 5> panels_;
  std::array<TPageEditor*, 5> pages_{};
  int page_ = 0;
  std::optional<TModelFile> working_;
  std::optional<TModelFile> game_;
  std::array<TSavedUnit, kCatalogSize> saved_;
  TSaveCommand lastSave_ = TSaveCommand::SaveFile;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterFolder();
  FuzzedDataProvider input(data, size);
  TSession session(input);
  while (input.remaining_bytes() > 0 && session.Act()) {
  }
  return 0;
}
