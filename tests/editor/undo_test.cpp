// Undo and Redo with no window: the history's steps and its bound, and sequences of every kind of change
// with undos and redos between them, checking the records, the bar's marks and the Edit menu after each.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/change_history.h"
#include "editor/main_editor.h"
#include "tests/editor/fake_panel.h"

namespace klvr {
namespace {

using test::ReadBytes;
using test::TEditorWithPanels;
using test::TFakeWindow;
using test::TWorkingFolder;
using test::WriteBytes;

// Indexes into the records. The unit captioned Sand bike, at 5, has the section header [ATTrike]
// in the rules below.
constexpr int kScout = 0, kKindjal = 1, kSandBike = 5;

// Unit 0 holds only a cost and a speed, unit 1 only a health, so the tests can also change fields
// that hold no value.
TUnits TwoUnits() {
  TUnits units(2);
  units[0].Set(TField::Cost, "40");
  units[0].SetSpeed(4);
  units[1].Set(TField::Health, std::string(100, 'h'));  // a value that lives on the heap
  return units;
}

// A change of unit 0's Cost. The tests also pass it to FieldsAsTheyAre just to name that field;
// the text then plays no part.
TValueChange Cost(const char* text) { return {0, TField::Cost, text, 0, false}; }

// A field that held no value holds none again, a field changed twice in one step comes back as it was
// before the step, and a field the step left as it was is no part of it.
TEST(ChangeHistory, UndoGivesBackEachFieldAsItWasAndRedoAsTheStepLeftIt) {
  TUnits units = TwoUnits();
  const TUnits before = units;
  // Seven changes to five fields. Unit 0's Cost goes 40, 55, 56 and its Speed 4, 9, none; unit 1
  // gains a Cost and loses its Health; unit 0's BuildTime is cleared though it held nothing. A
  // true in the last place clears the field.
  const TValueChanges changes = {{0, TField::Cost, "55", 0, false},    {1, TField::Cost, "7", 0, false},
                                 {0, TField::Cost, "56", 0, false},    {0, TField::Speed, "", 9, false},
                                 {0, TField::Speed, "", 0, true},      {1, TField::Health, "", 0, true},
                                 {0, TField::BuildTime, "", 0, true}};
  TChangeHistory history;
  // Taken before the changes are applied, since the old values cannot be had from the units
  // afterwards.
  const TValueChanges old = FieldsAsTheyAre(units, changes);
  EXPECT_EQ(old.size(), 5u) << "each field once";
  for (const TValueChange& change : changes) units[change.Unit].Set(change);
  const TUnits after = units;
  history.Record(u"paste of 7 values", old, units);
  EXPECT_EQ(history.UndoName(), u"paste of 7 values");
  EXPECT_FALSE(history.CanRedo());

  // The history only hands back the changes and moves its own place; the caller must apply them to
  // the units.
  const TValueChanges undo = history.Undo();
  EXPECT_EQ(undo.size(), 4u) << "BuildTime held none before and after";
  for (const TValueChange& change : undo) units[change.Unit].Set(change);
  EXPECT_EQ(units, before);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(history.UndoName(), u"");
  EXPECT_EQ(history.RedoName(), u"paste of 7 values");
  EXPECT_TRUE(history.Undo().empty()) << "nothing more to undo";

  for (const TValueChange& change : history.Redo()) units[change.Unit].Set(change);
  EXPECT_EQ(units, after);
  EXPECT_TRUE(history.Redo().empty());
}

TEST(ChangeHistory, AStepThatChangesNothingIsNoneAndKeepsTheRedoSteps) {
  TUnits units = TwoUnits();
  TChangeHistory history;
  // The old Cost and the present one are both 40, so there is no difference to record.
  history.Record(u"Set Atreides Scout", FieldsAsTheyAre(units, {Cost("40")}), units);
  EXPECT_FALSE(history.CanUndo());
  const TValueChanges old = FieldsAsTheyAre(units, {Cost("41")});
  units[0].Set(TField::Cost, "41");
  history.Record(u"Set Atreides Scout", old, units);
  history.Undo();
  // Stands in for applying the undo just made, whose changes were not used: the Cost must be 40
  // again for the next Record to find nothing changed.
  units[0].Set(TField::Cost, "40");
  history.Record(u"Set Atreides Scout", FieldsAsTheyAre(units, {Cost("40")}), units);
  EXPECT_EQ(history.RedoName(), u"Set Atreides Scout");
  history.Clear();
  EXPECT_FALSE(history.CanUndo() || history.CanRedo());
}

// The last 1,000 steps stay; the oldest goes.
TEST(ChangeHistory, KeepsTheLastThousandSteps) {
  TUnits units(1);
  TChangeHistory history;
  // One step more than is kept. Step 1 takes the Cost from none to 1, and each later step i takes
  // it from i - 1 to i.
  for (std::size_t i = 1; i <= TChangeHistory::kStepsKept + 1; ++i) {
    const TValueChanges old = FieldsAsTheyAre(units, {Cost("")});
    units[0].Set(TField::Cost, std::to_string(i));
    const std::string number = std::to_string(i);
    history.Record(u"step " + std::u16string(number.begin(), number.end()), old, units);
  }
  std::size_t undone = 0;
  // Undoing runs from the newest step back to step 2, the oldest still kept, which puts the Cost
  // back to 1.
  while (history.CanUndo()) {
    for (const TValueChange& change : history.Undo()) units[0].Set(change);
    ++undone;
  }
  EXPECT_EQ(undone, TChangeHistory::kStepsKept);
  EXPECT_EQ(units[0].Cost, "1") << "as the first step left it, which is gone";
  EXPECT_EQ(history.RedoName(), u"step 2");
}

// Steps of large values go first beyond the bound of bytes, the oldest first; the newest stays whatever
// its size.
TEST(ChangeHistory, KeepsStepsWithinItsBoundOfBytes) {
  // Each letter's step holds about 2,000 bytes, the old text and the new one, except the first,
  // which had no old text. Four steps come to some 8,000 and fit; a fifth would make 10,000.
  constexpr std::size_t kBound = 9'000;
  TUnits units(1);
  TChangeHistory history(TChangeHistory::kStepsKept, kBound);
  const auto step = [&](std::size_t size, char fill) {
    const TValueChanges old = FieldsAsTheyAre(units, {Cost("")});
    units[0].Set(TField::Cost, std::string(size, fill));
    history.Record(std::u16string(1, char16_t(fill)), old, units);
  };
  for (const char fill : {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}) step(1'000, fill);
  std::size_t undone = 0;
  // The changes are dropped unapplied, because only the number of steps left matters here. They
  // come back as h, g, f and e.
  while (history.CanUndo()) {
    history.Undo();
    ++undone;
  }
  EXPECT_EQ(undone, 4u) << "each step holds a value before and after: five of them pass the bound";
  EXPECT_EQ(history.RedoName(), u"e");

  // The new text alone is 27,000 bytes, three times the bound. The step must still be kept, or the
  // user's latest change could not be undone.
  step(3 * kBound, 'i');
  EXPECT_TRUE(history.CanUndo()) << "the newest step stays";
  EXPECT_EQ(history.UndoName(), u"i");
  history.Undo();
  // Nothing older is left beneath the large step.
  EXPECT_FALSE(history.CanUndo());
}

std::string Section(const char* header, const std::string& values) { return std::string(header) + "\r\n" + values; }

// Sand bike's section has no Health line: its Health holds no value.
const std::string kRules = "; rules\r\n" +
                           Section("[ATScout]", "Cost = 40\r\nBuildTime = 120\r\nSpeed = 4\r\nHealth = 120\r\n") +
                           Section("[ATKindjal]", "Cost = 90\r\nBuildTime = 240\r\nSpeed = 35\r\nHealth = 260\r\n") +
                           Section("[ATTrike]", "Cost = 25\r\nBuildTime = 60\r\nSpeed = 9\r\n");

// The members are public because the actions of the sequences below are lambdas outside the class
// that reach them through an Undo&.
class Undo : public ::testing::Test {
 public:
  // The file has to be in the folder before the startup read. The window is attached first, so
  // that it hears of the menu and the status from the start, and the table runs without a view.
  Undo() {
    WriteBytes(folder / "Rules.txt", kRules);
    Core().AttachWindow(window);
    Core().ReadStartupRules();
    Core().UnitsTable().AttachView(nullptr);
  }
  TMainEditor& Core() { return editor.Editor; }
  test::TFakePanel& Atreides() { return editor.Panels[0]; }
  TPageEditor& Page() { return *editor.Pages[0]; }
  TUnitsTable& Table() { return Core().UnitsTable(); }
  // Looks the row up afresh on each call, so the tests need not know the table's order. A unit
  // that isn't shown throws instead of giving an index that would address some other cell.
  int RowOf(int unit) {
    for (int row = 0; row < Table().RowCount(); ++row) {
      if (Table().UnitOfRow(row) == unit) return row;
    }
    throw std::logic_error("the unit shows in no row");
  }
  int Column(std::u16string_view caption) {
    for (int i = 0; i < static_cast<int>(Table().Columns().size()); ++i) {
      if (Table().Columns()[i].Caption == caption) return i;
    }
    throw std::logic_error("no such column");
  }
  TTableCell Cell(int unit, std::u16string_view column) { return {RowOf(unit), Column(column)}; }
  // Goes the way a user does: show the unit, type, then Set. The field must hold a value in the
  // file, as the panel throws on typing in a disabled field.
  void Set(const char* caption, TField field, std::u16string text) {
    Page().ShowUnit(caption);
    Atreides().Type(field, std::move(text));
    Page().StoreUnit();
  }
  // The window's PatchPath stands for the file the user picks. Each patch line gives unit, field,
  // old value and new value, parted by tabs, and the file's name ends up in the step's caption.
  void Apply(const std::string& patch) {
    WriteBytes(folder / "changes.patch", patch);
    window.PatchPath = folder / "changes.patch";
    Core().ApplyPatch(window);
  }
  // Refers to the live records; a test that wants to compare with an earlier state has to copy
  // them.
  const TUnits& Records() { return Core().Records().CurrentUnits; }

  TWorkingFolder folder;
  TEditorWithPanels editor;
  TFakeWindow window;
};

using TAction = std::function<void(Undo&)>;

// Undo and Redo are also run with nothing left to undo or redo, where the records and captions
// must stay as they were.
const TAction kUndo = [](Undo& test) { test.Core().Undo(); };
const TAction kRedo = [](Undo& test) { test.Core().Redo(); };
const TAction kSave = [](Undo& test) { EXPECT_TRUE(test.Core().SaveFile(test.window)); };
const TAction kRead = [](Undo& test) { test.Core().ReadStartupRules(); };

// One action of a sequence and what follows it. State names the records: the first action that names
// it keeps them under it, every later one finds them again.
struct TStepCase {
  TAction Do;
  const char* State;
  std::u16string Undo;  // the menu's captions; an item without a step is disabled
  std::u16string Redo;
  // Marks follow the difference from what was last saved, not from what was read: undoing a saved
  // patch gives the values first read, and yet both its units are marked.
  std::set<std::u16string> Marked;  // the Atreides units the bar marks
};

struct TSequence {
  const char* Name;
  std::vector<TStepCase> Steps;
};

// In the table sequence the 2 by 2 paste starts at the scout's Cost and reaches Cost and Build
// time of the scout and the kindjal. The bulk change then takes 10 % off their Health, 120 to 108
// and 260 to 234.
const std::vector<TSequence> kSequences = {
    {"Set, Default, undo and redo",
     {{[](Undo& t) { t.Set("Scout", TField::Cost, u"55"); }, "set", u"Undo Set Atreides Scout", u"Redo", {u"Scout"}},
      {[](Undo& t) {
         // Default brings the Cost from 55 back to 40. The records equal those read, yet this is a
         // step of its own and can be undone.
         t.Page().ShowUnit("Scout");
         t.Page().RestoreUnit();
       },
       "read", u"Undo Default Atreides Scout", u"Redo", {}},
      {kUndo, "set", u"Undo Set Atreides Scout", u"Redo Default Atreides Scout", {u"Scout"}},
      {kUndo, "read", u"Undo", u"Redo Set Atreides Scout", {}},
      {kUndo, "read", u"Undo", u"Redo Set Atreides Scout", {}},
      {kRedo, "set", u"Undo Set Atreides Scout", u"Redo Default Atreides Scout", {u"Scout"}},
      {kRedo, "read", u"Undo Default Atreides Scout", u"Redo", {}},
      {kRedo, "read", u"Undo Default Atreides Scout", u"Redo", {}}}},
    {"a field without a line holds no value through Set and its undo",
     {{[](Undo& t) {
        // Only the Cost is typed. Set must not give the sand bike an empty Health, which would add
        // a value its section has no line for.
        t.Set("Sand bike", TField::Cost, u"80");
        EXPECT_FALSE(t.Atreides().FieldEnabled.at(TField::Health));
        EXPECT_FALSE(t.Records()[kSandBike].Held.Has(TField::Health));
      },
       "health", u"Undo Set Atreides Sand bike", u"Redo", {u"Sand bike"}},
      {kUndo, "read", u"Undo", u"Redo Set Atreides Sand bike", {}},
      {[](Undo& t) { EXPECT_FALSE(t.Records()[kSandBike].Held.Has(TField::Health)); }, "read", u"Undo",
       u"Redo Set Atreides Sand bike", {}}}},
    {"a table edit, a paste and a bulk change, and a new step after undos drops the redo steps",
     {{[](Undo& t) { t.Table().EditCell(t.RowOf(kSandBike), t.Column(u"Cost"), u"30"); }, "edit",
       u"Undo change of Cost of Atreides Sand bike", u"Redo", {u"Sand bike"}},
      {[](Undo& t) { t.Table().Paste(t.Cell(kScout, u"Cost"), u"1\t2\r\n3\t4\r\n"); }, "paste",
       u"Undo paste of 4 values", u"Redo", {u"Sand bike", u"Scout", u"Kindjal infantry"}},
      {[](Undo& t) { t.Table().ChangeBy({t.Cell(kScout, u"Health"), t.Cell(kKindjal, u"Health")}, {TBulkKind::Percent, u"-10"}); },
       "bulk", u"Undo change of 2 values by -10 %", u"Redo", {u"Sand bike", u"Scout", u"Kindjal infantry"}},
      {kUndo, "paste", u"Undo paste of 4 values", u"Redo change of 2 values by -10 %", {u"Sand bike", u"Scout", u"Kindjal infantry"}},
      {kUndo, "edit", u"Undo change of Cost of Atreides Sand bike", u"Redo paste of 4 values", {u"Sand bike"}},
      {[](Undo& t) { t.Set("Kindjal infantry", TField::Cost, u"95"); }, "kindjal", u"Undo Set Atreides Kindjal infantry", u"Redo",
       {u"Sand bike", u"Kindjal infantry"}},
      {kUndo, "edit", u"Undo change of Cost of Atreides Sand bike", u"Redo Set Atreides Kindjal infantry", {u"Sand bike"}},
      {kUndo, "read", u"Undo", u"Redo change of Cost of Atreides Sand bike", {}}}},
    {"an applied patch, a save in the middle, and undoing past it",
     {{[](Undo& t) { t.Apply("AScout\tHealth\t120\t130\nAKindjal infantry\tSpeed\t35\t20\n"); }, "patch",
       u"Undo apply of changes.patch", u"Redo", {u"Scout", u"Kindjal infantry"}},
      {kSave, "patch", u"Undo apply of changes.patch", u"Redo", {}},
      {kUndo, "read", u"Undo", u"Redo apply of changes.patch", {u"Scout", u"Kindjal infantry"}},
      {kRedo, "patch", u"Undo apply of changes.patch", u"Redo", {}},
      {kUndo, "read", u"Undo", u"Redo apply of changes.patch", {u"Scout", u"Kindjal infantry"}},
      {kSave, "read", u"Undo", u"Redo apply of changes.patch", {}},
      {kRedo, "patch", u"Undo apply of changes.patch", u"Redo", {u"Scout", u"Kindjal infantry"}}}},
    {"the typing a save stores is a step; Reset is none",
     {{[](Undo& t) {
         // Typing alone changes no record, so there is no step and no mark until the save stores
         // it.
         t.Page().ShowUnit("Scout");
         t.Atreides().Type(TField::Cost, u"44");
       },
       "read", u"Undo", u"Redo", {}},
      {kSave, "typed", u"Undo Set Atreides Scout", u"Redo", {}},
      {[](Undo& t) {
         // Reset brings the field back to the stored 44. No record changes, so the earlier step
         // remains the one to undo.
         t.Atreides().Type(TField::Cost, u"45");
         t.Page().ReloadUnit();
       },
       "typed", u"Undo Set Atreides Scout", u"Redo", {}},
      {kUndo, "read", u"Undo", u"Redo Set Atreides Scout", {u"Scout"}}}},
    {"a read leaves nothing to undo or redo",
     {{[](Undo& t) { t.Set("Scout", TField::Cost, u"55"); }, "set", u"Undo Set Atreides Scout", u"Redo", {u"Scout"}},
      {[](Undo& t) { t.Set("Scout", TField::Cost, u"56"); }, "set again", u"Undo Set Atreides Scout", u"Redo", {u"Scout"}},
      {kUndo, "set", u"Undo Set Atreides Scout", u"Redo Set Atreides Scout", {u"Scout"}},
      {kRead, "read", u"Undo", u"Redo", {}},
      {kUndo, "read", u"Undo", u"Redo", {}}}},
};

TEST_F(Undo, SequencesOfChangesUndosAndRedos) {
  for (const TSequence& sequence : kSequences) {
    SCOPED_TRACE(sequence.Name);
    // All sequences share one fixture. Reading again drops the records and steps the sequence
    // before left behind.
    kRead(*this);
    // Kept anew for each sequence, because the file may differ: the typing sequence leaves a Cost
    // of 44 saved, and that is what the next one reads.
    std::map<std::string, TUnits> states{{"read", Records()}};
    for (std::size_t i = 0; i < sequence.Steps.size(); ++i) {
      const TStepCase& step = sequence.Steps[i];
      SCOPED_TRACE("step " + std::to_string(i + 1));
      const TUnits before = Records();
      step.Do(*this);
      if (!states.contains(step.State)) {
        // Without this check an action that did nothing would have its unchanged records kept
        // under the new name, and the comparison below would pass.
        EXPECT_NE(Records(), before) << "the step changed nothing";
        states[step.State] = Records();
      }
      EXPECT_EQ(Records(), states[step.State]) << "the records are not those of " << step.State;
      // A caption longer than the bare word names a step, and only then is the item enabled.
      const TFakeWindow::TEditMenu menu{step.Undo, step.Undo != u"Undo", step.Redo, step.Redo != u"Redo"};
      EXPECT_EQ(window.EditMenu, menu);
      EXPECT_EQ(Core().UndoCaption(), step.Undo);
      EXPECT_EQ(Core().RedoCaption(), step.Redo);
      for (const char16_t* caption : {u"Scout", u"Kindjal infantry", u"Sand bike"}) {
        // The message takes the caption's first five characters, so a caption added here must have
        // at least five.
        EXPECT_EQ(Atreides().Marked(caption), step.Marked.contains(caption)) << std::string(caption, caption + 5);
      }
    }
  }
}

// The marks compare with what was saved: after an undo past a save, a save writes the older value.
TEST_F(Undo, AnUndoAfterASaveIsSavedByTheNextSave) {
  Set("Scout", TField::Cost, u"55");
  ASSERT_TRUE(Core().SaveFile(window));
  Core().Undo();
  // The undo gives 40 while the file now holds 55, so there is something to save though the value
  // is the one first read.
  EXPECT_TRUE(Core().HasUnsavedWork());
  EXPECT_EQ(Atreides().Texts.at(TField::Cost).Text, u"40") << "the panel shows the value undone";
  ASSERT_TRUE(Core().SaveFile(window));
  // Compares the whole file, so the two saves must also have left the comment line and the other
  // sections as they were.
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"), kRules);
}

// An undo changes the fields of the panel but one holding the user's typing that the step does not
// reach, and the table follows.
TEST_F(Undo, ThePanelKeepsTypingTheStepDoesNotReachAndTheTableFollows) {
  // One step for two fields, Cost 40 to 1 and BuildTime 120 to 2. Health is not in it.
  Table().Paste(Cell(kScout, u"Cost"), u"1\t2\r\n");
  Page().ShowUnit("Scout");
  Atreides().Type(TField::Health, u"typed");
  Core().Undo();
  EXPECT_EQ(Atreides().Texts.at(TField::Cost).Text, u"40");
  EXPECT_EQ(Atreides().Texts.at(TField::Health).Text, u"typed");
  EXPECT_EQ(Table().CellText(RowOf(kScout), Column(u"Cost")), u"40");
  // The records match the file again, so only the typed Health can count as unsaved.
  EXPECT_TRUE(Core().HasUnsavedWork()) << "the typing is still there";
  EXPECT_TRUE(window.Status.ends_with(u"1 unit with typing not Set"));
  Core().Redo();
  EXPECT_EQ(Atreides().Texts.at(TField::Cost).Text, u"1");
  EXPECT_EQ(Table().CellText(RowOf(kScout), Column(u"Build time")), u"2");
  EXPECT_TRUE(window.Status.ends_with(u"1 unit changed, 1 with typing not Set"));
}

// Typing in a field the step reaches is stored first: the undo takes it back, and a redo brings it again.
TEST_F(Undo, TypingInAFieldTheStepReachesIsStoredAndTakenBackFirst) {
  // The paste is the only step so far, and the typing below goes into BuildTime, one of its two
  // fields.
  Table().Paste(Cell(kScout, u"Cost"), u"1\t2\r\n");
  Page().ShowUnit("Scout");
  Atreides().Type(TField::BuildTime, u"typed");
  // The typing becomes a Set step on top of the paste, and that step is the one undone. BuildTime
  // therefore shows the pasted 2, not the 120 that was read.
  Core().Undo();
  EXPECT_EQ(Atreides().Texts.at(TField::BuildTime).Text, u"2");
  EXPECT_FALSE(Page().HasUnsavedTyping());
  EXPECT_EQ(Core().RedoCaption(), u"Redo Set Atreides Scout");
  // Now the paste itself is undone; the two redos below bring back first the paste and then the
  // typing.
  Core().Undo();
  EXPECT_EQ(Records()[kScout].BuildTime, "120");
  Core().Redo();
  Core().Redo();
  EXPECT_EQ(Records()[kScout].BuildTime, "typed");
  EXPECT_EQ(Atreides().Texts.at(TField::BuildTime).Text, u"typed");

  Core().Undo();
  Atreides().Type(TField::BuildTime, u"typed again");
  // The redo would reach the field being typed in, so the typing is stored first. That is a new
  // step, which drops the one waiting to be redone.
  Core().Redo();
  EXPECT_EQ(Records()[kScout].BuildTime, "typed again") << "typing after an undo leaves nothing to redo";
  EXPECT_FALSE(Core().CanRedo());
}

}  // namespace
}  // namespace klvr
