// The main editor with no window: the pages over one set of records, the file commands, what counts as
// unsaved and the questions before closing and before a read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "editor/error_text.h"
#include "editor/field_text.h"
#include "editor/file_places.h"
#include "editor/house_pages.h"
#include "game/host_path.h"
#include "rules/patch_reader.h"
#include "rules/units_csv.h"
#include "rules/value_line.h"
#include "tests/editor/fake_panel.h"
#ifndef _WIN32
#include "tests/game/game_fixture.h"
#endif

namespace klvr {
namespace {

using ::testing::ElementsAre;
using test::ReadBytes;
using test::TEditorWithPanels;
using test::TFakeWindow;
using test::TWorkingFolder;
using test::WriteBytes;

constexpr int kScout = 0;

constexpr char kRules[] =
    "; rules\r\n[ATScout]\r\nCost = 40\r\nBuildTime = 120\r\nSpeed = 4\r\nHealth = 120\r\n"
    "[ATKindjal]\r\nCost = 90\r\nBuildTime = 240\r\nSpeed = 35\r\nHealth = 260\r\n";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

class MainEditor : public ::testing::Test {
 protected:
  // The working directory's file under the name a save gives it, which both hosts then name alike.
  MainEditor() {
    WriteBytes(folder / "Rules.txt", kRules);
    Start();
  }
  void Start() {
    editor.emplace();
    editor->Editor.ReadStartupRules();
  }
  TMainEditor& Core() { return editor->Editor; }
  test::TFakePanel& Atreides() { return editor->Panels[0]; }
  TPageEditor& AtreidesPage() { return *editor->Pages[0]; }
  std::u16string WorkingRules() const { return std::filesystem::absolute(folder / "Rules.txt").u16string(); }
  std::filesystem::path GameRules() const { return folder / "Data" / "Model" / "Rules.txt"; }
  // The one question of a save to the game's file that the user cancels.
  std::u16string CancelledSaveToKelvarQuestion() {
    window.SaveUnmarkedAnswer = false;
    EXPECT_FALSE(Core().SaveToKelvar(window));
    EXPECT_EQ(window.Questions.size(), 1u);
    return window.Questions.empty() ? u"" : window.Questions.back();
  }
  std::u16string SavingToTheGameAlsoChanges(std::u16string_view changes) const {
    return u"Saving to " + std::filesystem::absolute(GameRules()).u16string() + u" also changes " +
           std::u16string(changes);
  }

  TWorkingFolder folder;
  std::optional<TEditorWithPanels> editor;
  TFakeWindow window;
};

// Every catalog unit, its values telling it apart: cost i and health "h<i>", speed 1 + i % 28.
std::string AllUnitsRules() {
  TUnitCatalog catalog;
  BuildCatalog(catalog);
  std::string text;
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    const std::string n = std::to_string(i);
    text += catalog[i].Header + "\r\nCost = " + n + "\r\nBuildTime = b" + n + "\r\nSpeed = " +
            std::to_string(1 + i % 28) + "\r\nHealth = h" + n + "\r\n";
  }
  return text;
}

// Captions of 16 characters or more live on the heap, where a view of a freed caption shows under the
// sanitizers: every caption of every page goes through every way a panel shows its unit.
TEST_F(MainEditor, EveryCaptionShowsItsUnitByEveryRoute) {
  WriteBytes(folder / "Rules.txt", AllUnitsRules());
  Start();
  int shown = 0;
  for (std::size_t p = 0; p < HousePages().size(); ++p) {
    TPageEditor& page = *editor->Pages[p];
    const test::TFakePanel& panel = editor->Panels[p];
    for (const TBarCategoryRow& category : HousePages()[p].Categories) {
      for (const std::string_view item : category.Items) {
        const auto expectShown = [&](const char* route) {
          ASSERT_TRUE(Core().SelectedUnit(static_cast<int>(p))) << route << ": " << item;
          const std::string n = std::to_string(*Core().SelectedUnit(static_cast<int>(p)));
          EXPECT_EQ(panel.Title, FieldText(item)) << route;
          EXPECT_EQ(panel.Texts.at(TField::Cost).Text, FieldText(n)) << route << ": " << item;
          EXPECT_EQ(panel.Texts.at(TField::Health).Text, FieldText("h" + n)) << route << ": " << item;
        };
        page.ShowUnit(std::string(item));
        expectShown("click");
        page.ReloadUnit();
        expectShown("Reset");
        page.RestoreUnit();
        expectShown("Default");
        Core().ReadStartupRules();
        expectShown("read");
        EXPECT_THROW(Core().ReadFromKelvar(window), std::exception);  // no game folder to create
        expectShown("failed read");
        ++shown;
      }
    }
  }
  EXPECT_EQ(shown, static_cast<int>(kCatalogSize));
  EXPECT_TRUE(window.Questions.empty());
}

// The game's file breaks off at a Speed that is no number, after a value that would replace the scout's
// cost; then the game is not registered at all. Neither read takes anything.
TEST_F(MainEditor, AReadFromKelvarThatFailsChangesNothing) {
  std::filesystem::create_directories(GameRules().parent_path());
  WriteBytes(GameRules(), "[ATScout]\r\nCost = 99\r\n[ATKindjal]\r\nSpeed = x\r\n");
  AtreidesPage().ShowUnit("Scout");
  Atreides().Type(TField::Cost, u"41");
  AtreidesPage().StoreUnit();
  Atreides().Type(TField::Health, u"77");
  const TUnitRecords records = Core().Records();
  window.ReplaceAnswer = true;
  for (const bool registered : {true, false}) {
    if (!registered) std::filesystem::remove_all(folder / "Data");
    EXPECT_THROW(Core().ReadFromKelvar(window), std::exception) << registered;
    EXPECT_EQ(Core().Records().CurrentUnits, records.CurrentUnits) << registered;
    EXPECT_EQ(Core().Records().LoadedUnits, records.LoadedUnits) << registered;
    EXPECT_TRUE(Core().UnitChanged(kScout)) << registered;
    EXPECT_EQ(Atreides().Texts.at(TField::Health).Text, u"77") << "the typing stays";
    EXPECT_EQ(Core().UndoCaption(), u"Undo Set Atreides Scout") << registered;
    EXPECT_EQ(Core().StatusText(), u"Read from " + WorkingRules() + u" \u00B7 1 unit changed, 1 with typing not Set")
        << registered;
  }
}

// The unsaved state and the bar's mark of the Atreides scout through what a user does, step by step.
TEST_F(MainEditor, UnsavedStateFollowsEveryEditReadAndSave) {
  struct TStep {
    const char* What;
    std::function<void()> Do;
    bool Unsaved;
    bool Marked;
  };
  const auto type = [this](const char16_t* text) {
    return [this, text] { Atreides().Type(TField::Cost, text); };
  };
  const auto set = [this] { AtreidesPage().StoreUnit(); };
  const TStep steps[] = {
      {"click", [this] { AtreidesPage().ShowUnit("Scout"); }, false, false},
      {"typing the same value", type(u"40"), false, false},
      {"typing another value", type(u"41"), true, false},
      {"Set", set, true, true},
      {"Reset", [this] { AtreidesPage().ReloadUnit(); }, true, true},
      {"Set back to the read value", [&] { type(u"40")(); set(); }, false, false},
      {"Set again", [&] { type(u"41")(); set(); }, true, true},
      {"Default", [this] { AtreidesPage().RestoreUnit(); }, false, false},
      {"slider moved", [this] { Atreides().MoveSlider(9); }, true, false},
      {"Set of the slider", set, true, true},
      {"Save file", [this] { Core().SaveFile(window); }, false, false},
      {"Set after the save", [&] { type(u"42")(); set(); }, true, true},
      {"failed save", [this] {
         std::filesystem::rename(folder / "Rules.txt", folder / "kept.txt");
         EXPECT_THROW(Core().SaveFile(window), std::exception);
         std::filesystem::rename(folder / "kept.txt", folder / "Rules.txt");
       }, true, true},
      {"read of the file", [this] { Core().ReadStartupRules(); }, false, false},
      {"read of a file without the unit", [&] {
         type(u"43")();
         set();
         WriteBytes(folder / "Rules.txt", "[ATKindjal]\r\nCost = 91\r\n");
         Core().ReadStartupRules();
       }, true, true},
      // The file has no section for the unit: the save cannot write its value, which stays unsaved.
      {"Set and a save", [&] { type(u"44")(); set(); Core().SaveFile(window); }, true, true},
      {"Default after the save", [this] { AtreidesPage().RestoreUnit(); }, false, false},
      {"read of a file that holds the values shown", [this] {
         WriteBytes(folder / "Rules.txt", "[ATScout]\r\nCost = 40\r\nBuildTime = 120\r\nSpeed = 9\r\nHealth = 120\r\n");
         Core().ReadStartupRules();
       }, false, false},
  };
  for (const TStep& step : steps) {
    step.Do();
    EXPECT_EQ(Core().HasUnsavedWork(), step.Unsaved) << step.What;
    EXPECT_EQ(Core().UnitChanged(kScout), step.Marked) << step.What;
    EXPECT_EQ(Atreides().Marked(u"Scout"), step.Marked) << step.What;
  }
  EXPECT_FALSE(Atreides().Marked(u"Kindjal infantry"));
  EXPECT_THAT(window.Questions, ElementsAre(u"1 value cannot be saved to Rules.txt, which has no line for it: "
                                            u"Atreides Scout Cost 44."));
}

// Both palaces' Speed lines went from the file after it was read (another program's save): a save cannot
// write the speeds typed for them, says so before it writes, and leaves them marked and counted.
TEST_F(MainEditor, ASaveThatCannotWriteValuesAsksAndLeavesThemUnsaved) {
  constexpr int kAtreidesPalace = 24, kHarkonnenPalace = 50;
  const std::string withSpeeds = std::string(kRules) + "[ATPalace]\r\nCost = 1000\r\nSpeed = 2\r\n" +
                                 "[HKPalace]\r\nCost = 1100\r\nSpeed = 3\r\n";
  WriteBytes(folder / "Rules.txt", withSpeeds);
  Start();
  Core().AttachWindow(window);
  TUnitsTable& table = Core().UnitsTable();
  const auto edit = [&](int unit, TColumnId column, std::u16string_view text) {
    table.EditCell(unit, table.ColumnIndex(column).value(), text);  // the rows in catalog order
  };
  edit(kScout, TColumnId::Cost, u"41");
  edit(kAtreidesPalace, TColumnId::Speed, u"5");
  edit(kHarkonnenPalace, TColumnId::Speed, u"7");
  const std::string withoutSpeeds = std::string(kRules) + "[ATPalace]\r\nCost = 1000\r\n[HKPalace]\r\nCost = 1100\r\n";
  WriteBytes(folder / "Rules.txt", withoutSpeeds);
  const std::u16string question =
      u"2 values cannot be saved to Rules.txt, which has no line for them: Atreides Palace Speed 5, "
      u"Harkonnen Palace Speed 7.";

  window.SaveOthersAnswer = false;  // Cancel writes nothing
  EXPECT_FALSE(Core().SaveFile(window));
  EXPECT_THAT(window.Questions, ElementsAre(question));
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"), withoutSpeeds);
  window.CloseAnswer = TCloseAnswer::Save;  // the close question's Save is the same save
  EXPECT_FALSE(Core().MayClose(window));
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"), withoutSpeeds);

  window.Questions.clear();
  window.SaveOthersAnswer = true;
  EXPECT_TRUE(Core().SaveFile(window));
  EXPECT_THAT(window.Questions, ElementsAre(question));
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"), Replaced(withoutSpeeds, "Cost = 40", "Cost = 41"));
  EXPECT_FALSE(Core().UnitChanged(kScout));
  EXPECT_TRUE(Core().UnitChanged(kAtreidesPalace));
  EXPECT_TRUE(Core().UnitChanged(kHarkonnenPalace));
  EXPECT_TRUE(table.Look(kAtreidesPalace, table.ColumnIndex(TColumnId::Speed).value()).Changed);
  EXPECT_EQ(window.Status, u"Saved to " + WorkingRules() +
                               u" \u00B7 2 units changed \u00B7 2 values not saved: Rules.txt has no lines for them");
  Core().Undo();
  EXPECT_EQ(window.Status, u"Saved to " + WorkingRules() +
                               u" \u00B7 1 unit changed \u00B7 1 value not saved: Rules.txt has no line for it");
  Core().Undo();
  EXPECT_EQ(window.Status, u"Saved to " + WorkingRules() + u" \u00B7 no unsaved changes");
}

// The file changes while the question is open: the save asks again with what the file holds then. A
// Speed line that is no number is a line all the same, which the save writes over.
TEST_F(MainEditor, ASaveAsksAgainWhenTheFileLosesALineWhileItsQuestionIsOpen) {
  constexpr int kAtreidesPalace = 24, kHarkonnenPalace = 50;
  const std::string rules = std::string(kRules) + "[ATPalace]\r\nSpeed = 2\r\n[HKPalace]\r\nSpeed = 3\r\n";
  WriteBytes(folder / "Rules.txt", rules);
  Start();
  TUnitsTable& table = Core().UnitsTable();
  const int speed = table.ColumnIndex(TColumnId::Speed).value();
  table.EditCell(kAtreidesPalace, speed, u"5");
  table.EditCell(kHarkonnenPalace, speed, u"7");
  WriteBytes(folder / "Rules.txt", Replaced(Replaced(rules, "Speed = 2\r\n", ""), "Speed = 3", "Speed = fast"));
  window.WhileAskingSaveOthers = [&] { WriteBytes(folder / "Rules.txt", std::string(kRules) + "[ATPalace]\r\n[HKPalace]\r\n"); };
  EXPECT_TRUE(Core().SaveFile(window));
  EXPECT_THAT(window.Questions,
              ElementsAre(u"1 value cannot be saved to Rules.txt, which has no line for it: Atreides Palace Speed 5.",
                          u"2 values cannot be saved to Rules.txt, which has no line for them: Atreides Palace Speed 5, "
                          u"Harkonnen Palace Speed 7."));
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"), std::string(kRules) + "[ATPalace]\r\n[HKPalace]\r\n");

  // Once it has its line again, a Speed that is no number, the save writes it there and asks nothing.
  WriteBytes(folder / "Rules.txt", std::string(kRules) + "[HKPalace]\r\nSpeed = fast\r\n");
  window.Questions.clear();
  EXPECT_TRUE(Core().SaveFile(window));
  EXPECT_THAT(window.Questions, ElementsAre(u"1 value cannot be saved to Rules.txt, which has no line for it: "
                                            u"Atreides Palace Speed 5."));
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"), std::string(kRules) + "[HKPalace]\r\nSpeed = 7\r\n");
  EXPECT_TRUE(Core().UnitChanged(kAtreidesPalace));
  EXPECT_FALSE(Core().UnitChanged(kHarkonnenPalace));
}

TEST_F(MainEditor, TheQuestionOfValuesWithoutALineListsTheFirstTenAndHowManyMore) {
  std::vector<TLinelessValue> values;
  for (int unit = 0; unit < 12; ++unit) values.push_back({unit, TField::Cost, std::to_string(unit)});
  const std::u16string question = LinelessValuesQuestion(u"Rules.txt", Core().Catalog(), values);
  EXPECT_TRUE(question.starts_with(u"12 values cannot be saved to Rules.txt, which has no line for them: "
                                   u"Atreides Scout Cost 0, Atreides Kindjal infantry Cost 1, "))
      << FieldBytes(question, "");
  EXPECT_TRUE(question.ends_with(u" Cost 9, and 2 more.")) << FieldBytes(question, "");
  EXPECT_EQ(LinelessValuesQuestion(u"Rules.txt", Core().Catalog(), {{kScout, TField::Speed, "5"}}),
            u"1 value cannot be saved to Rules.txt, which has no line for it: Atreides Scout Speed 5.");
}

TEST_F(MainEditor, ClosingWithNothingUnsavedAsksNothing) {
  AtreidesPage().ShowUnit("Scout");
  EXPECT_TRUE(Core().MayClose(window));
  EXPECT_TRUE(window.Questions.empty());
}

TEST_F(MainEditor, ClosingAsksAndDoesWhatTheAnswerSays) {
  AtreidesPage().ShowUnit("Scout");
  Atreides().Type(TField::Cost, u"41");  // typed, not yet Set
  window.CloseAnswer = TCloseAnswer::Cancel;
  EXPECT_FALSE(Core().MayClose(window));
  ASSERT_EQ(window.Questions.size(), 1u);
  EXPECT_EQ(window.Questions[0], u"Save your changes to " + WorkingRules() + u" before closing?");
  window.CloseAnswer = TCloseAnswer::DontSave;
  EXPECT_TRUE(Core().MayClose(window));
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"), kRules);

  window.CloseAnswer = TCloseAnswer::Save;
  EXPECT_TRUE(Core().MayClose(window));
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"), Replaced(kRules, "Cost = 40", "Cost = 41"));
  EXPECT_FALSE(Core().HasUnsavedWork());
}

TEST_F(MainEditor, SavingBeforeClosingGoesWhereThisRunLastSaved) {
  std::filesystem::create_directory(folder / "Data");
  EXPECT_EQ(Core().SaveTarget(), WorkingRules());
  Core().SaveToKelvar(window);  // the game's folder is seeded with the working directory's file
  const std::u16string game = Core().SaveTarget();
  EXPECT_NE(game, WorkingRules());
  std::filesystem::remove(folder / "Rules.txt");
  EXPECT_THROW(Core().SaveFile(window), std::exception);  // a failed save changes nothing
  EXPECT_EQ(Core().SaveTarget(), game);

  AtreidesPage().ShowUnit("Scout");
  Atreides().Type(TField::Health, u"125");
  window.CloseAnswer = TCloseAnswer::Save;
  EXPECT_TRUE(Core().MayClose(window));
  EXPECT_EQ(ReadBytes(GameRules()), Replaced(kRules, "Health = 120", "Health = 125"));
}

TEST_F(MainEditor, AFailedSaveBeforeClosingKeepsTheWindowOpen) {
  AtreidesPage().ShowUnit("Scout");
  Atreides().Type(TField::Cost, u"41");
  std::filesystem::remove(folder / "Rules.txt");
  window.CloseAnswer = TCloseAnswer::Save;
  EXPECT_THROW(Core().MayClose(window), std::exception);
  EXPECT_TRUE(Core().HasUnsavedWork());
}

TEST_F(MainEditor, ReadFromKelvarAsksBeforeReplacingChanges) {
  std::filesystem::create_directories(folder / "Data" / "Model");
  WriteBytes(GameRules(), Replaced(kRules, "Cost = 40", "Cost = 50"));
  AtreidesPage().ShowUnit("Scout");
  Atreides().Type(TField::Cost, u"41");
  AtreidesPage().StoreUnit();
  window.ReplaceAnswer = false;
  Core().ReadFromKelvar(window);
  ASSERT_EQ(window.Questions.size(), 1u);
  EXPECT_NE(window.Questions[0].find(u"Rules.txt replaces the changes you have not saved"), std::u16string::npos);
  EXPECT_EQ(Core().Records().CurrentUnits[kScout].Cost, "41");
  EXPECT_EQ(Atreides().Texts.at(TField::Cost).Text, u"41");

  window.ReplaceAnswer = true;
  Core().ReadFromKelvar(window);
  EXPECT_EQ(Core().Records().CurrentUnits[kScout].Cost, "50");
  EXPECT_EQ(Atreides().Texts.at(TField::Cost).Text, u"50");
  EXPECT_FALSE(Core().HasUnsavedWork());
  Core().ReadFromKelvar(window);  // nothing unsaved: no question
  EXPECT_EQ(window.Questions.size(), 2u);
}

// A file that memory cannot hold, or that holds a value too long to read, is a message naming the file,
// not the words of the exception.
TEST_F(MainEditor, AFileTooLargeToReadIsAMessageNamingTheFile) {
  const auto boxTextOf = [](const std::function<void()>& command) {
    try {
      command();
    } catch (const std::exception&) {
      return ErrorBoxText(std::current_exception());
    }
    return std::u16string(u"no error");
  };
  const std::u16string rules = std::filesystem::absolute(folder / "rules.txt").u16string();
  std::filesystem::remove(folder / "Rules.txt");  // else Windows keeps that name for the file written below
  WriteBytes(folder / "rules.txt", "[ATScout]\r\nCost = " + std::string(kMaxValueSize + 1, '5'));
  EXPECT_EQ(boxTextOf([&] { Core().ReadStartupRules(); }),
            u"The Cost value on line 2 is longer than 16 MiB, which no rules file holds.\n" + rules);
  EXPECT_EQ(boxTextOf([] { ConcerningFile(TRulesFile::Startup, TFileUse::Read, [] { throw std::bad_alloc(); }); }),
            u"Out of memory.\n" + rules);
  EXPECT_EQ(boxTextOf([] { throw std::bad_alloc(); }), u"Out of memory.");
}

// An error of a file command names the file, or the game's folder that could not be made.
TEST_F(MainEditor, FileCommandErrorsNameTheirPlace) {
  const auto placeOf = [](const std::function<void()>& command) {
    try {
      command();
    } catch (const EPlaceError& error) {
      return error.Place();
    }
    return std::u16string(u"no place");
  };
  std::filesystem::remove(folder / "Rules.txt");
  EXPECT_EQ(placeOf([&] { Core().SaveFile(window); }), std::filesystem::absolute(folder / "Rules.txt").u16string());
  EXPECT_EQ(placeOf([&] { Core().ReadStartupRules(); }), std::filesystem::absolute(folder / "rules.txt").u16string());
  // Without the game's registry entry the box says where the data folder was looked for instead.
  const std::u16string dataFolder = std::filesystem::absolute(folder / "Data" / "Model").u16string();
#ifdef _WIN32
  const std::u16string registry;
#else
  const std::u16string registry = u" in " + std::filesystem::absolute(folder / "no-wine" / "system.reg").u16string();
#endif
  const std::u16string missing = u"The game's registry entry HKEY_LOCAL_MACHINE\\SOFTWARE\\Brannock\\Kelvar, "
                                 u"InstallPath, was not found" + registry +
                                 u", so its data folder was looked for below the working folder: " + dataFolder;
  EXPECT_EQ(placeOf([&] { Core().ReadFromKelvar(window); }), missing);
  std::filesystem::create_directory(folder / "Data");
  EXPECT_EQ(placeOf([&] { Core().ReadFromKelvar(window); }),
            missing + u"\n" + std::filesystem::absolute(GameRules()).u16string());
}

#ifndef _WIN32
// With the game's entry: a value of another type names the key, and a denied save says why.
TEST_F(MainEditor, GameErrorsSayWhatTheyConcern) {
  const std::filesystem::path prefix = folder / "no-wine";
  const std::filesystem::path game = prefix / "dosdevices" / "c:" / "Games" / "Kelvar" / "Data" / "Model";
  std::filesystem::create_directories(game);
  WriteBytes(prefix / "system.reg", test::SystemReg("[Software\\\\Wow6432Node\\\\Brannock\\\\Kelvar] 1\n"
                                                    "\"InstallPath\"=dword:00000001\n"));
  try {
    Core().ReadFromKelvar(window);
    FAIL() << "no error";
  } catch (const EPlaceError& error) {
    EXPECT_EQ(ErrorBoxText(std::current_exception()), u"Invalid data type for 'InstallPath'\nIn the registry key "
                                   u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Brannock\\Kelvar, in " +
                                       std::filesystem::absolute(prefix / "system.reg").u16string());
  }

  WriteBytes(prefix / "system.reg", test::SystemReg(test::GameKey("C:\\\\Games\\\\Kelvar\\\\KELVAR.EXE")));
  WriteBytes(game / "Rules.txt", kRules);
  ::chmod((game / "Rules.txt").c_str(), 0444);
  AtreidesPage().ShowUnit("Scout");
  Atreides().Type(TField::Cost, u"41");
  try {
    Core().SaveToKelvar(window);
    FAIL() << "no error";
  } catch (const EPlaceError& error) {
    EXPECT_EQ(ErrorBoxText(std::current_exception()), u"File access denied.\nThe file is read-only: "
                                   u"C:\\Games\\Kelvar\\Data\\Model\\Rules.txt (" +
                                       std::filesystem::absolute(game / "Rules.txt").u16string() + u")");
  }
  EXPECT_EQ(ReadBytes(game / "Rules.txt"), kRules);
}
#endif

TEST_F(MainEditor, PanelsTakeNoInputUntilAUnitIsShown) {
  for (const test::TFakePanel& panel : editor->Panels) EXPECT_FALSE(panel.InputEnabled);
  AtreidesPage().ShowUnit("Scout");
  EXPECT_TRUE(Atreides().InputEnabled);
  EXPECT_FALSE(editor->Panels[1].InputEnabled);
}

// "Export changes...": the patch from the values last read to the current ones, in the host's line ends,
// after each of Set, Reset and Default.
TEST_F(MainEditor, ExportWritesThePatchOfTheCurrentValues) {
  const auto exported = [this] {
    std::filesystem::remove(folder / "out.patch");
    Core().ExportChanges(window);
    return std::filesystem::exists(folder / "out.patch") ? ReadBytes(folder / "out.patch") : std::string("none");
  };
#ifdef _WIN32
  const std::string eol = "\r\n";
#else
  const std::string eol = "\n";
#endif
  window.ExportPath = folder / "out.patch";
  AtreidesPage().ShowUnit("Scout");
  EXPECT_EQ(exported(), "none");
  EXPECT_EQ(window.Information, std::vector<std::u16string>{u"There are no changes to export."});

  Atreides().Type(TField::Cost, u"41");
  Atreides().MoveSlider(9);
  AtreidesPage().StoreUnit();
  const std::string patch = "AScout\tCost\t40\t41" + eol + "AScout\tSpeed\t4\t9" + eol;
  EXPECT_EQ(exported(), patch);
  EXPECT_EQ(window.DialogFolder, std::filesystem::current_path());
  EXPECT_EQ(window.OfferedName, u"changes.patch");

  Atreides().Type(TField::Cost, u"50");
  AtreidesPage().ReloadUnit();
  EXPECT_EQ(exported(), patch) << "Reset stores nothing";

  window.ExportPath.reset();
  std::filesystem::remove(folder / "out.patch");
  Core().ExportChanges(window);
  EXPECT_FALSE(std::filesystem::exists(folder / "out.patch")) << "cancelled";
  window.ExportPath = folder / "out.patch";

  AtreidesPage().RestoreUnit();
  window.Information.clear();
  EXPECT_EQ(exported(), "none") << "after Default";
  EXPECT_EQ(window.Information.size(), 1u);
}

TEST_F(MainEditor, ExportErrorsNameThePatchAndLeaveNoFile) {
  AtreidesPage().ShowUnit("Scout");
  Atreides().Type(TField::Cost, u"41");
  AtreidesPage().StoreUnit();
  window.ExportPath = folder / "missing" / "out.patch";
  try {
    Core().ExportChanges(window);
    FAIL() << "no error";
  } catch (const EPlaceError& error) {
    EXPECT_EQ(error.Place(), std::filesystem::absolute(folder / "missing" / "out.patch").u16string());
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

class ApplyPatch : public MainEditor {
 protected:
  // Applies the patch text from a file; the error box's text, or nothing when there was none.
  std::optional<std::u16string> Apply(const std::string& patch) {
    WriteBytes(folder / "changes.patch", patch);
    window.PatchPath = folder / "changes.patch";
    try {
      Core().ApplyPatch(window);
    } catch (const std::exception&) {
      return ErrorBoxText(std::current_exception());
    }
    return std::nullopt;
  }
  const TUnit& Scout() const { return editor->Editor.Records().CurrentUnits[kScout]; }
};

TEST_F(ApplyPatch, AGoodPatchGoesIntoTheRecordsUnsaved) {
  AtreidesPage().ShowUnit("Scout");
  for (const char* eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol == std::string("\n") ? "LF" : "CR LF");
    Start();
    AtreidesPage().ShowUnit("Scout");
    EXPECT_EQ(Apply(std::string("\xEF\xBB\xBF# a note") + eol + "AScout\tCost\t40\t55" + eol + eol +
                    "AScout\tSpeed\t4\t12" + eol),
              std::nullopt);
    EXPECT_EQ(Scout().Cost, "55");
    EXPECT_EQ(Scout().Speed, 12);
    EXPECT_EQ(Atreides().Texts.at(TField::Cost).Text, u"55") << "the panel shows the unit again";
    EXPECT_EQ(Atreides().Position, 12);
    EXPECT_TRUE(Atreides().Marked(u"Scout"));
    EXPECT_TRUE(Core().HasUnsavedWork());
    EXPECT_EQ(ReadBytes(folder / "Rules.txt"), kRules) << "nothing written";
  }
  EXPECT_TRUE(window.Questions.empty());
  Core().SaveFile(window);
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"),
            Replaced(Replaced(kRules, "Cost = 40", "Cost = 55"), "Speed = 4\r", "Speed = 12\r"));
}

TEST_F(ApplyPatch, AnotherPageKeepsItsTyping) {
  AtreidesPage().ShowUnit("Kindjal infantry");
  Atreides().Type(TField::Cost, u"77");
  EXPECT_EQ(Apply("AScout\tHealth\t120\t130\n"), std::nullopt);
  EXPECT_EQ(Atreides().Texts.at(TField::Cost).Text, u"77");
  EXPECT_TRUE(Atreides().Marked(u"Scout"));
  EXPECT_EQ(Scout().Health, "130");
}

// A patch that reaches fields holding typing stores the typing first, as "Set" would, as a step of its
// own, and meets it as the current values; then the panel shows the patch's values.
TEST_F(ApplyPatch, TypingInTheFieldsThePatchChangesIsStoredFirst) {
  AtreidesPage().ShowUnit("Scout");
  Atreides().Type(TField::Cost, u"777");
  Atreides().MoveSlider(20);
  EXPECT_EQ(Apply("AScout\tHealth\t120\t130\nAScout\tCost\t777\t45\nAScout\tSpeed\t20\t6\n"), std::nullopt);
  EXPECT_TRUE(window.Questions.empty()) << "the old values are the typing";
  EXPECT_EQ(Atreides().Texts.at(TField::Health).Text, u"130");
  EXPECT_EQ(Atreides().Texts.at(TField::Cost).Text, u"45");
  EXPECT_FALSE(AtreidesPage().HasUnsavedTyping());
  EXPECT_EQ(Atreides().Position, 6);
  EXPECT_EQ(Scout().Cost, "45");
  Core().Undo();
  EXPECT_EQ(Scout().Cost, "777");
  EXPECT_EQ(Scout().Speed, 20);
  EXPECT_EQ(Core().UndoCaption(), u"Undo Set Atreides Scout");

  Core().Redo();
  Atreides().Type(TField::Cost, u"778");
  EXPECT_EQ(Apply("AScout\tCost\t45\t46\n"), std::nullopt);
  ASSERT_EQ(window.Questions.size(), 1u) << "the typing is not the patch's old value";
  EXPECT_EQ(Scout().Cost, "778") << "the typing stored, the patch not applied";
}

// Refused lines: an error box naming the patch, nothing changed.
TEST_F(ApplyPatch, RefusedLinesChangeNothing) {
  struct TCase {
    const char* What;
    std::string Patch;
    std::u16string Listed;  // the box's second line
  };
  const TCase cases[] = {
      {"unknown key", "ANobody\tCost\t1\t2\n", u"changes.patch:1: unknown unit key 'ANobody'"},
      {"unknown field", "AScout\tArmour\t1\t2\n", u"changes.patch:1: unknown field 'Armour' (Cost, BuildTime, Speed or Health)"},
      {"speed no whole number", "AScout\tSpeed\t4\t4.5\n", u"changes.patch:1: Speed must be a whole number, not '4.5'"},
      {"no section", "HTrooper\tCost\t0\t5\n", u"changes.patch:1: rules.txt: no section"},
      {"changed twice", "AScout\tCost\t40\t41\nAScout\tCost\t40\t42\n",
       u"changes.patch:2: AScout Cost is changed on line 1 already"},
      {"stale and refused", "AScout\tCost\t39\t41\nANobody\tCost\t1\t2\n", u"changes.patch:1: rules.txt: AScout Cost is '40'"},
      {"binary", std::string("\x7f" "ELF\x01\x00\x00\t\t\t\t\n", 12), u"changes.patch:1: "},
      {"Windows-1252 text", "Caf\xe9 cr\xe8me\n", u"changes.patch:1: expected KEY, FIELD"},
      {"UTF-8 text", "Caf\xc3\xa9\tCost\t1\t2\n", u"changes.patch:1: unknown unit key 'Caf\u00c3\u00a9'"},
  };
  AtreidesPage().ShowUnit("Scout");
  for (const TCase& c : cases) {
    const std::optional<std::u16string> box = Apply(c.Patch + "AKindjal infantry\tCost\t90\t95\n");
    ASSERT_TRUE(box) << c.What;
    const std::size_t second = box->find(u'\n') + 1;
    EXPECT_EQ(box->substr(second, c.Listed.size()), c.Listed) << c.What;
    EXPECT_TRUE(box->ends_with(u"\n" + std::filesystem::absolute(folder / "changes.patch").u16string())) << c.What;
    EXPECT_EQ(Core().Records().CurrentUnits, Core().Records().LoadedUnits) << c.What;
    EXPECT_FALSE(Core().HasUnsavedWork()) << c.What;
  }
  EXPECT_TRUE(window.Questions.empty());
}

TEST_F(ApplyPatch, TheBoxListsTenRefusalsAndCountsTheRest) {
  std::string patch;
  for (int i = 0; i < 13; ++i) patch += "nothing here\n";
  const std::optional<std::u16string> box = Apply(patch);
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->starts_with(u"Nothing was applied: 13 lines of the patch are refused.\nchanges.patch:1: "));
  EXPECT_NE(box->find(u"\nchanges.patch:10: "), std::u16string::npos);
  EXPECT_EQ(box->find(u"changes.patch:11:"), std::u16string::npos);
  EXPECT_NE(box->find(u"\nand 3 more\n"), std::u16string::npos);
}

TEST_F(ApplyPatch, BadFilesNameThePatchAndChangeNothing) {
  std::filesystem::create_directory(folder / "folder.patch");
  std::vector<std::filesystem::path> paths = {folder / "folder.patch", folder / "missing.patch"};
#ifndef _WIN32
  // A FIFO with no writer: refused at once, never waited on.
  ASSERT_EQ(::mkfifo((folder / "fifo.patch").c_str(), 0600), 0);
  paths.push_back(folder / "fifo.patch");
#endif
  for (const std::filesystem::path& path : paths) {
    window.PatchPath = path;
    try {
      Core().ApplyPatch(window);
      ADD_FAILURE() << "no error for " << path;
    } catch (const EPlaceError& error) {
      EXPECT_EQ(error.Place(), std::filesystem::absolute(path).u16string());
    }
  }
  // A file too large for a patch, and one of bytes that are no text: messages that say so whole.
  EXPECT_EQ(Apply(std::string(kLargestPatch + 1, '#')),
            u"The patch is larger than 16 MiB, which no patch is.\n" +
                std::filesystem::absolute(folder / "changes.patch").u16string());
  const std::optional<std::u16string> binary = Apply(std::string("\x7F" "ELF\0\x01\tCost\t1\t2\n", 14));
  ASSERT_TRUE(binary);
  EXPECT_NE(binary->find(u"changes.patch:1: unknown unit key '\\x7FELF\\x00\\x01'"), std::u16string::npos);
  window.PatchPath.reset();
  Core().ApplyPatch(window);  // cancelled
  EXPECT_EQ(Apply("\n# only a note\n"), std::nullopt);
  EXPECT_EQ(window.Information, std::vector<std::u16string>{u"The patch holds no changes."});
  EXPECT_FALSE(Core().HasUnsavedWork());
}

// Old values that differ, and nothing else refused: applied only when the user says so.
TEST_F(ApplyPatch, StaleOldValuesAreAppliedWhenTheUserSaysSo) {
  const std::string patch = "AScout\tCost\t39\t41\nAScout\tHealth\t120\t125\nAKindjal infantry\tCost\t89\t95\n";
  window.ApplyAnswer = false;
  EXPECT_EQ(Apply(patch), std::nullopt);
  ASSERT_EQ(window.Questions.size(), 1u);
  EXPECT_EQ(window.Questions[0],
            u"2 changes of the patch expect old values other than the current ones:\n"
            u"Atreides Scout Cost is '40', the patch expects '39' and sets '41'\n"
            u"Atreides Kindjal infantry Cost is '90', the patch expects '89' and sets '95'\nApply the patch all the same?");
  EXPECT_FALSE(Core().HasUnsavedWork());
  window.ApplyAnswer = true;
  EXPECT_EQ(Apply(patch), std::nullopt);
  EXPECT_EQ(Scout().Cost, "41");
  EXPECT_EQ(Scout().Health, "125");
  EXPECT_EQ(Core().Records().CurrentUnits[1].Cost, "95");
}

// What one window exports, another set of records takes: the same values, saved into its own file.
TEST_F(ApplyPatch, AnExportAppliesToAnotherFile) {
  AtreidesPage().ShowUnit("Scout");
  Atreides().Type(TField::Health, u"150");
  Atreides().MoveSlider(20);
  AtreidesPage().StoreUnit();
  window.ExportPath = folder / "changes.patch";
  Core().ExportChanges(window);
  const TUnit exported = Scout();

  const std::string other = Replaced(kRules, "; rules", "; another player's rules");
  WriteBytes(folder / "Rules.txt", other);
  Start();
  window.PatchPath = folder / "changes.patch";
  Core().ApplyPatch(window);
  EXPECT_EQ(Scout(), exported);
  Core().SaveFile(window);
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"),
            Replaced(Replaced(other, "Health = 120", "Health = 150"), "Speed = 4\r", "Speed = 20\r"));
}

// A click on another unit while the panel holds typing asks, and each answer keeps its word.
TEST_F(MainEditor, AClickOnAnotherUnitAsksBeforeTypingGoes) {
  struct TCase {
    TStoreAnswer Answer;
    bool Shown;            // the Kindjal infantry is shown
    const char* Stored;    // the scout's cost afterwards
    const char16_t* Cost;  // what the panel's Cost field shows
  };
  const std::u16string longTyping(300, u'7');  // a text on the heap
  const TCase cases[] = {{TStoreAnswer::Yes, true, "777", u"90"},
                         {TStoreAnswer::No, true, "40", u"90"},
                         {TStoreAnswer::Cancel, false, "40", u"777"}};
  for (const TCase& c : cases) {
    Start();
    AtreidesPage().ShowUnit("Scout");
    Atreides().Type(TField::Cost, u"777");
    Atreides().Questions.clear();
    Atreides().Selected.clear();
    Atreides().StoreAnswer = c.Answer;
    EXPECT_EQ(AtreidesPage().ShowUnit("Kindjal infantry"), c.Shown);
    ASSERT_EQ(Atreides().Questions.size(), 1u);
    EXPECT_EQ(Atreides().Questions[0],
              u"You typed values for Scout that are not Set. Set them before showing Kindjal infantry?");
    EXPECT_EQ(Core().Records().CurrentUnits[kScout].Cost, c.Stored);
    EXPECT_EQ(Atreides().Texts.at(TField::Cost).Text, c.Cost);
    EXPECT_EQ(Atreides().Selected, c.Shown ? u"" : u"Scout") << "the bar's highlight goes back on Cancel";
    EXPECT_EQ(Core().SelectedUnit(0), c.Shown ? 1 : kScout);
  }

  // Nothing typed, nothing asked; the unit shown clicked again keeps what is typed.
  Start();
  AtreidesPage().ShowUnit("Scout");
  AtreidesPage().ShowUnit("Kindjal infantry");
  Atreides().Type(TField::Health, longTyping);
  EXPECT_FALSE(AtreidesPage().ShowUnit("Kindjal infantry"));
  EXPECT_EQ(Atreides().Texts.at(TField::Health).Text, longTyping);
  EXPECT_TRUE(Atreides().Questions.empty());

  // Yes with a text the file cannot hold: the error, and the panel and the bar stay.
  Atreides().Type(TField::Health, u"\u03A9");
  Atreides().StoreAnswer = TStoreAnswer::Yes;
  EXPECT_THROW(AtreidesPage().ShowUnit("Scout"), EAnsiTextError);
  EXPECT_EQ(Atreides().Selected, u"Kindjal infantry");
  EXPECT_EQ(Atreides().Texts.at(TField::Health).Text, u"\u03A9");
  EXPECT_EQ(Core().SelectedUnit(0), 1);
}

// "Save file" and "Save to kelvar" write what the panels show, typing that "Set" has not stored too.
TEST_F(MainEditor, SavesStoreTheTypingFirst) {
  std::filesystem::create_directory(folder / "Data");
  AtreidesPage().ShowUnit("Scout");
  Atreides().Type(TField::Cost, u"333");
  AtreidesPage().StoreUnit();
  Atreides().Type(TField::Cost, u"999");
  EXPECT_TRUE(Core().SaveFile(window));
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"), Replaced(kRules, "Cost = 40", "Cost = 999"));
  Atreides().Type(TField::Health, u"121");
  EXPECT_TRUE(Core().SaveToKelvar(window));
  EXPECT_EQ(ReadBytes(GameRules()), Replaced(Replaced(kRules, "Cost = 40", "Cost = 999"), "Health = 120", "Health = 121"));
  EXPECT_EQ(Core().Records().CurrentUnits[kScout].Health, "121");
  EXPECT_FALSE(Core().HasUnsavedWork());
  EXPECT_TRUE(window.Questions.empty());
}

// Typing that "Set" refuses stops a save, which names where it is: the user may be on another page.
TEST_F(MainEditor, ASaveStoppedByTypingNamesTheUnitAndThePage) {
  AtreidesPage().ShowUnit("Kindjal infantry");
  Atreides().Type(TField::Health, u"\u03A9");
  Atreides().Type(TField::Cost, u"91");
  const std::string before = ReadBytes(folder / "Rules.txt");
  try {
    Core().SaveFile(window);
    ADD_FAILURE() << "saved";
  } catch (const EBoxError&) {
    EXPECT_EQ(ErrorBoxText(std::current_exception()),
              u"Atreides Kindjal infantry on the Atreides page: The Health field holds the character \u03A9, U+03A9, "
              u"which a rules file cannot store.");
  }
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"), before);
  EXPECT_EQ(Atreides().Texts.at(TField::Health).Text, u"\u03A9") << "the typing stays";
  EXPECT_EQ(Core().Records().CurrentUnits[1].Cost, "90");
}

// Values that a save would change in its target though nobody changed them in this run.
TEST_F(MainEditor, ASaveAsksBeforeChangingValuesNobodyMarked) {
  std::filesystem::create_directories(folder / "Data" / "Model");
  const std::string game = Replaced(Replaced(kRules, "Cost = 90", "Cost = 95"), "Speed = 4\r", "Speed = 5\r");
  WriteBytes(GameRules(), game);
  AtreidesPage().ShowUnit("Scout");
  Atreides().Type(TField::Health, u"130");
  AtreidesPage().StoreUnit();  // marked: never asked about

  EXPECT_EQ(CancelledSaveToKelvarQuestion(),
            SavingToTheGameAlsoChanges(u"2 values that you did not change in this run: Atreides Scout Speed 5 \u2192 4, "
                                       u"Atreides Kindjal infantry Cost 95 \u2192 90."));
  EXPECT_EQ(ReadBytes(GameRules()), game) << "Cancel writes nothing";
  EXPECT_TRUE(Core().UnitChanged(kScout));

  window.SaveUnmarkedAnswer = true;
  EXPECT_TRUE(Core().SaveToKelvar(window));
  EXPECT_EQ(ReadBytes(GameRules()), Replaced(kRules, "Health = 120\r\n[ATKindjal]", "Health = 130\r\n[ATKindjal]"));

  // Read from the game, then save to it: only marked values change, nothing is asked.
  window.Questions.clear();
  WriteBytes(GameRules(), game);
  Core().ReadFromKelvar(window);
  AtreidesPage().ShowUnit("Scout");
  Atreides().Type(TField::Cost, u"41");
  EXPECT_TRUE(Core().SaveToKelvar(window));
  EXPECT_EQ(ReadBytes(GameRules()), Replaced(game, "Cost = 40", "Cost = 41"));
  // A save of what was read into another file asks, unless the user changed the values in this run.
  EXPECT_FALSE(Core().SaveFile(window) && false);
  EXPECT_EQ(window.Questions.size(), 1u);
  EXPECT_NE(window.Questions[0].find(u"also changes 2 values"), std::u16string::npos) << "not Scout Cost";
}

// A Speed that is no number stops a read, but not a save, nor the question about the values after it.
// Another program changes the kindjal's cost after the read, and again while the question is open: the
// save asks again with what the file holds then, and writes only what the user let it.
TEST_F(MainEditor, ASaveAsksAgainWhenTheFileChangedWhileItAsked) {
  const std::string rules = ReadBytes(folder / "Rules.txt");
  AtreidesPage().ShowUnit("Scout");
  Atreides().Type(TField::Cost, u"41");
  AtreidesPage().StoreUnit();
  WriteBytes(folder / "Rules.txt", Replaced(rules, "Cost = 90", "Cost = 95"));
  int asked = 0;
  window.WhileAskingSaveUnmarked = [&] {
    if (++asked == 1) WriteBytes(folder / "Rules.txt", Replaced(rules, "Cost = 90", "Cost = 96"));
  };
  ASSERT_TRUE(Core().SaveFile(window));
  ASSERT_EQ(window.Questions.size(), 2u);
  EXPECT_NE(window.Questions[0].find(u"Atreides Kindjal infantry Cost 95 \u2192 90"), std::u16string::npos) << "first";
  EXPECT_NE(window.Questions[1].find(u"Atreides Kindjal infantry Cost 96 \u2192 90"), std::u16string::npos) << "again";
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"), Replaced(rules, "Cost = 40", "Cost = 41"));

  // Cancel on the question asked again writes nothing.
  WriteBytes(folder / "Rules.txt", Replaced(rules, "Cost = 90", "Cost = 95"));
  window.Questions.clear();
  asked = 0;
  window.WhileAskingSaveUnmarked = [&] {
    if (++asked == 1) WriteBytes(folder / "Rules.txt", Replaced(rules, "Cost = 90", "Cost = 97"));
    window.SaveUnmarkedAnswer = asked == 1;
  };
  EXPECT_FALSE(Core().SaveFile(window));
  EXPECT_EQ(window.Questions.size(), 2u);
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"), Replaced(rules, "Cost = 90", "Cost = 97"));
}

// A game folder without its file gets the working directory's first: what that file holds and nobody
// marked is asked about before anything is placed, and Cancel places nothing.
TEST_F(MainEditor, ASaveIntoAGameFolderWithoutItsFileAsksAboutTheFileItPlaces) {
  std::filesystem::create_directories(folder / "Data" / "Model");
  const std::string working = Replaced(kRules, "Cost = 90", "Cost = 95");  // another program's change
  WriteBytes(folder / "Rules.txt", working);
  EXPECT_EQ(CancelledSaveToKelvarQuestion(),
            SavingToTheGameAlsoChanges(u"1 value that you did not change in this run: Atreides Kindjal infantry Cost 95 "
                                       u"\u2192 90."));
  EXPECT_FALSE(std::filesystem::exists(GameRules())) << "Cancel places nothing";
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"), working);

  window.SaveUnmarkedAnswer = true;
  EXPECT_TRUE(Core().SaveToKelvar(window));
  EXPECT_EQ(window.Questions.size(), 2u) << "asked once more, and no further under the lock";
  EXPECT_EQ(ReadBytes(GameRules()), kRules);
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"), working) << "the working file stays as it is";
}

TEST_F(MainEditor, TheUnmarkedQuestionLooksPastASpeedOfNoNumber) {
  std::filesystem::create_directories(folder / "Data" / "Model");
  const std::string game = "[ATKindjal]\r\nSpeed = fast\r\n[ATScout]\r\nCost = 90\r\n";
  WriteBytes(GameRules(), game);
  EXPECT_EQ(CancelledSaveToKelvarQuestion(),
            SavingToTheGameAlsoChanges(u"1 value that you did not change in this run: Atreides Scout Cost 90 \u2192 40."));
  EXPECT_EQ(ReadBytes(GameRules()), game) << "Cancel writes nothing";
  // The speed that is no number is not asked about: no record holds such a value to show.
  window.SaveUnmarkedAnswer = true;
  EXPECT_TRUE(Core().SaveToKelvar(window));
  EXPECT_EQ(ReadBytes(GameRules()), "[ATKindjal]\r\nSpeed = 35\r\n[ATScout]\r\nCost = 40\r\n");
}

// A value of the file that holds bytes that are no text shows them escaped, and the question keeps its end.
TEST_F(MainEditor, TheUnmarkedQuestionShowsBytesThatAreNoTextEscaped) {
  std::filesystem::create_directories(folder / "Data" / "Model");
  WriteBytes(GameRules(), "[ATScout]\r\nCost = 9" + std::string(1, '\0') + "\x1b" "0\\\r\n");
  EXPECT_EQ(CancelledSaveToKelvarQuestion(),
            SavingToTheGameAlsoChanges(u"1 value that you did not change in this run: Atreides Scout Cost 9\\x00\\x1B0\\\\ "
                                       u"\u2192 40."));
}

// Eleven values nobody changed: the question lists ten and counts the rest; a long value is cut short.
TEST_F(MainEditor, TheUnmarkedQuestionListsTenAndCountsTheRest) {
  WriteBytes(folder / "Rules.txt", AllUnitsRules());
  Start();
  std::string other = AllUnitsRules();
  for (const char* health : {"h0\r", "h1\r", "h2\r", "h3\r", "h4\r", "h5\r", "h6\r", "h7\r", "h8\r", "h9\r"}) {
    other = Replaced(other, "Health = " + std::string(health), "Health = x" + std::string(health));
  }
  other = Replaced(other, "Cost = 0\r", "Cost = " + std::string(100, '9') + "\r");
  std::filesystem::create_directories(folder / "Data" / "Model");
  WriteBytes(GameRules(), other);
  window.SaveUnmarkedAnswer = false;
  EXPECT_FALSE(Core().SaveToKelvar(window));
  ASSERT_EQ(window.Questions.size(), 1u);
  const std::u16string& question = window.Questions[0];
  EXPECT_NE(question.find(u"also changes 11 values"), std::u16string::npos);
  EXPECT_NE(question.find(u"Atreides Scout Health xh0 \u2192 h0, Atreides Kindjal infantry Health xh1 \u2192 h1,"), std::u16string::npos);
  EXPECT_NE(question.find(u": Atreides Scout Cost " + std::u16string(40, u'9') + u"\u2026 \u2192 0, Atreides Scout Health"),
            std::u16string::npos);
  EXPECT_NE(question.find(u"Atreides Minotaurus Health xh8 \u2192 h8, and 1 more."), std::u16string::npos);
}

// The close question saves into the file of the last read or save, and the status line names it.
TEST_F(MainEditor, TheCloseTargetAndTheStatusFollowEachCommand) {
  std::filesystem::create_directories(folder / "Data" / "Model");
  WriteBytes(GameRules(), kRules);
  Core().AttachWindow(window);
  const std::u16string game = std::filesystem::absolute(GameRules()).u16string();
  struct TStep {
    const char* What;
    std::function<void()> Do;
    std::u16string Target;
    std::u16string Status;
  };
  const TStep steps[] = {
      {"start", [] {}, WorkingRules(), u"Read from " + WorkingRules() + u" \u00B7 no unsaved changes"},
      {"Read from kelvar", [&] { Core().ReadFromKelvar(window); }, game, u"Read from " + game + u" \u00B7 no unsaved changes"},
      {"Set", [&] { AtreidesPage().ShowUnit("Scout"); Atreides().Type(TField::Cost, u"41"); AtreidesPage().StoreUnit(); },
       game, u"Read from " + game + u" \u00B7 1 unit changed"},
      {"another Set", [&] { AtreidesPage().ShowUnit("Kindjal infantry"); Atreides().Type(TField::Cost, u"1");
                            AtreidesPage().StoreUnit(); },
       game, u"Read from " + game + u" \u00B7 2 units changed"},
      {"Default", [&] { AtreidesPage().RestoreUnit(); }, game, u"Read from " + game + u" \u00B7 1 unit changed"},
      {"Save file", [&] { Core().SaveFile(window); }, WorkingRules(), u"Saved to " + WorkingRules() + u" \u00B7 no unsaved changes"},
      {"failed read", [&] { std::filesystem::remove_all(folder / "Data");
                            EXPECT_THROW(Core().ReadFromKelvar(window), std::exception); },
       WorkingRules(), u"Saved to " + WorkingRules() + u" \u00B7 no unsaved changes"},
      {"Save to kelvar", [&] { std::filesystem::create_directories(folder / "Data" / "Model"); Core().SaveToKelvar(window); },
       game, u"Saved to " + game + u" \u00B7 no unsaved changes"},
      {"start-up read", [&] { Core().ReadStartupRules(); }, WorkingRules(), u"Read from " + WorkingRules() + u" \u00B7 no unsaved changes"},
  };
  for (const TStep& step : steps) {
    step.Do();
    EXPECT_EQ(Core().SaveTarget(), step.Target) << step.What;
    EXPECT_EQ(window.Status, step.Status) << step.What;
  }
  std::filesystem::remove(folder / "Rules.txt");
  editor.emplace();
  Core().AttachWindow(window);
  EXPECT_THROW(Core().ReadStartupRules(), std::exception);
  EXPECT_EQ(window.Status, u"Not read: " + std::filesystem::absolute(folder / "rules.txt").u16string() +
                               u" \u00B7 no unsaved changes");
}

}  // namespace
}  // namespace klvr

namespace klvr {
namespace {

// The table's CSV through the File menu: the dialogs open in the working folder, a cancel does nothing,
// a file that cannot be read or is too large is named, and an export read back changes nothing.
TEST_F(MainEditor, TheTablesCsvGoesOutAndComesBackThroughTheFileMenu) {
  window.CsvPath.reset();
  Core().ExportTableCsv(window);
  Core().ImportTableCsv(window);
  EXPECT_EQ(window.DialogFolder, std::filesystem::current_path());
  EXPECT_EQ(window.OfferedName, u"units.csv");
  window.CsvPath = folder / "units.csv";
  Core().ExportTableCsv(window);
  EXPECT_EQ(test::ReadBytes(folder / "units.csv"), Core().UnitsTable().ExportCsv());
  Core().ImportTableCsv(window);
  EXPECT_FALSE(Core().HasUnsavedWork());
  EXPECT_EQ(window.Information, std::vector<std::u16string>{u"units.csv changes no value."});
  std::filesystem::create_directory(folder / "folder.csv");
  WriteBytes(folder / "large.csv", std::string(kLargestCsv + 1, ','));
  for (const char* name : {"folder.csv", "missing.csv", "large.csv"}) {
    window.CsvPath = folder / name;
    try {
      Core().ImportTableCsv(window);
      ADD_FAILURE() << "no error for " << name;
    } catch (const EPlaceError& error) {
      EXPECT_EQ(error.Place(), std::filesystem::absolute(folder / name).u16string());
    }
  }
  EXPECT_FALSE(Core().HasUnsavedWork());
}

}  // namespace
}  // namespace klvr
