// The editor's Windows window as a user drives it: start-up, every unit of the bundled sample, the
// category bar's Home and End, Set and the saves down to the bytes on disk, the questions before a
// click drops typing and before a save changes values nobody changed, the status line, Undo and Redo,
// the access keys, the speed rules, Windows-1252 text, the game's folder through the registry entry that
// Wine's own reg writes, and the About box.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/field_text.h"
#include "editor/house_pages.h"
#include "editor/layout.h"
#include "rules/rules_reader.h"
#include "tests/support/temp_dir.h"
#include "tests/win32_ui/editor_test.h"
#include "tests/win32_ui/editor_window.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

// The status line: the file and what is unsaved.
std::wstring Status(const std::wstring& done, const std::wstring& unsaved) { return done + L" \u00B7 " + unsaved; }

// Wine's own reg, as a user would run it.
void RunReg(const std::wstring& arguments) {
  std::wstring commandLine = L"reg.exe " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                               nullptr, &startup, &process));
  EXPECT_EQ(::WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
}

// The game's registry entry, written by Wine's own reg as the 32-bit game's, and removed afterwards.
class TGameKey {
 public:
  explicit TGameKey(const fs::path& program) {
    RunReg(L"add HKLM\\Software\\Brannock\\Kelvar /v InstallPath /d \"" + program.wstring() + L"\" /reg:32 /f");
  }
  ~TGameKey() { RunReg(L"delete HKLM\\Software\\Brannock\\Kelvar /reg:32 /f"); }
  TGameKey(const TGameKey&) = delete;
  TGameKey& operator=(const TGameKey&) = delete;
};

// The screen's dots per inch for the programs started while it lives (Wine reads them as a program
// starts), 96 again afterwards.
class TScreenDpi {
 public:
  explicit TScreenDpi(int dpi) { Set(dpi); }
  ~TScreenDpi() { Set(96); }
  TScreenDpi(const TScreenDpi&) = delete;
  TScreenDpi& operator=(const TScreenDpi&) = delete;

 private:
  static void Set(int dpi) {
    RunReg(L"add \"HKCU\\Control Panel\\Desktop\" /v LogPixels /t REG_DWORD /d " + std::to_wstring(dpi) + L" /f");
  }
};

TEST_F(EditorWindow, WithoutARulesFileStartUpShowsFileNotFoundAndThenTheWindow) {
  editor.emplace(work.Path());
  const std::optional<TErrorBox> box = editor->TakeErrorBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->Text, L"File not found.\n" + InWindowsForm(work / "rules.txt"));
  EXPECT_EQ(box->Caption, L"Kelvar - Ini Editor");
  EXPECT_TRUE(box->OwnedByMainWindow);
  ASSERT_TRUE(editor->WaitForMainWindow());
  EXPECT_EQ(editor->Text(L"StatusBar1"),
            Status(L"Not read: " + InWindowsForm(work / "rules.txt"), L"no unsaved changes"));
  wchar_t caption[32];
  EXPECT_EQ(std::wstring(caption, ::GetWindowTextW(editor->Main(), caption, 32)), L"KLVR-IE");
  EXPECT_TRUE(::IsWindowVisible(editor->Control(L"Atreides")));
  EXPECT_TRUE(::IsWindowVisible(editor->Control(L"PageControl1")));
  ShowScout();
  EXPECT_EQ(editor->Text(L"GroupBox1"), L"Scout");
  EXPECT_EQ(editor->Text(L"ACost"), L"");
}

TEST_F(EditorWindow, EveryUnitOfTheSampleShowsItsValues) {
  StartWithSample();
  ASSERT_FALSE(editor->TakeErrorBox());
  TUnitCatalog catalog;
  TUnitRecords records;
  BuildCatalog(catalog);
  SizeRecords(records, catalog);
  ReadRules(SampleFolder() / "rules.txt", catalog, records);

  int shown = 0;
  for (std::size_t page = 0; page < HousePages().size(); ++page) {
    const THousePageRow& row = HousePages()[page];
    editor->ShowPage(static_cast<int>(page));
    ASSERT_TRUE(::IsWindowVisible(editor->Control(Wide(row.Caption)))) << row.Caption;
    const std::wstring bar = Wide(row.Bar);
    const auto field = [&](std::string_view role) { return Wide(ControlName(row.Letter, role)); };
    for (std::size_t category = 0; category < row.Categories.size(); ++category) {
      // The header with the mouse, then the keyboard: Tab into the items, Space on the first, Down to
      // each next one.
      editor->ClickHeader(bar, static_cast<int>(category));
      editor->Key(editor->Control(bar), VK_TAB);
      editor->Key(editor->Control(bar), VK_SPACE);
      const std::vector<std::string_view>& items = row.Categories[category].Items;
      for (std::size_t item = 0; item < items.size(); ++item) {
        if (item > 0) editor->Key(editor->Control(bar), VK_DOWN);
        const TUnit& unit = records.CurrentUnits.at(*FindUnit(records, row.Letter, items[item]));
        SCOPED_TRACE(unit.Key);
        EXPECT_EQ(editor->Text(Wide(row.Panel)), Wide(items[item]));
        EXPECT_EQ(editor->Text(field("Cost")), Wide(unit.Cost));
        EXPECT_EQ(editor->Text(field("BuildTime")), Wide(unit.BuildTime));
        EXPECT_EQ(editor->Text(field("Health")), Wide(unit.Health));
        EXPECT_EQ(editor->SliderPosition(field("Speed")), std::clamp(unit.Speed, 1, 28));
        EXPECT_EQ(editor->Enabled(field("Speed")), unit.Speed >= 1);
        ++shown;
      }
    }
  }
  EXPECT_EQ(shown, 88);
}

// Home and End on a category header choose the first and the last unit of the open category, also
// from another header: the arrow keys on a header only move between the headers.
TEST_F(EditorWindow, HomeAndEndOnAHeaderChooseInTheOpenCategory) {
  StartWithSample();
  const std::vector<std::string_view>& infantry = HousePages()[0].Categories[kInfantry].Items;
  HWND bar = editor->Control(L"Outlook1");
  editor->ClickHeader(L"Outlook1", kInfantry);
  editor->Key(bar, VK_UP);
  EXPECT_EQ(editor->Text(L"GroupBox1"), L"Name");
  editor->Key(bar, VK_END);
  EXPECT_EQ(editor->Text(L"GroupBox1"), Wide(infantry.back()));
  editor->ClickHeader(L"Outlook1", kInfantry);
  editor->Key(bar, VK_HOME);
  EXPECT_EQ(editor->Text(L"GroupBox1"), Wide(infantry.front()));
}

TEST_F(EditorWindow, AnEditStoredWithSetAndSavedChangesExactlyItsLine) {
  StartWithSample();
  const std::string sample = ReadBytes(work / "rules.txt");
  ShowScout();
  ASSERT_EQ(editor->Text(L"ACost"), L"40");
  editor->Type(L"ACost", L"41");
  editor->Click(L"Button1");
  editor->ChooseMenu(L"Save file");
  EXPECT_TRUE(Eventually([&] {
    return SameBytes(ReadBytes(work / "rules.txt"), Replaced(sample, "[ATScout]\r\nTechLevel = 1\r\nCost = 40\r\n",
                                                             "[ATScout]\r\nTechLevel = 1\r\nCost = 41\r\n"));
  }));

  // Enter in a field stores the unit as "Set" does.
  editor->Type(L"AHealth", L"121");
  editor->PressKey(editor->Control(L"AHealth"), VK_RETURN);
  editor->ChooseMenu(L"Save file");
  EXPECT_TRUE(Eventually([&] {
    return ::testing::AssertionResult(ReadBytes(work / "rules.txt").find("Speed = 4.5\r\nHealth = 121\r\n") !=
                                      std::string::npos);
  }));
  EXPECT_FALSE(fs::exists(work / "Rules2.txt"));
}

// The slider stands just above the Health field; its window must end where the field begins, or it
// takes the clicks meant for the field and paints over its text.
class EditorWindowAtDpi : public EditorWindow, public ::testing::WithParamInterface<int> {};

TEST_P(EditorWindowAtDpi, AClickOnTheUpperHalfOfEachHealthFieldTypesIntoIt) {
  const TScreenDpi dpi(GetParam());
  StartWithSample();
  for (std::size_t page = 0; page < HousePages().size(); ++page) {
    const THousePageRow& row = HousePages()[page];
    SCOPED_TRACE(row.Caption);
    editor->ShowPage(static_cast<int>(page));
    editor->ClickItem(Wide(row.Bar), 0, 0);  // a panel with no unit shown takes no input
    HWND health = editor->Control(Wide(ControlName(row.Letter, "Health")));
    HWND slider = editor->Control(Wide(ControlName(row.Letter, "Speed")));
    const int position = editor->SliderPosition(Wide(ControlName(row.Letter, "Speed")));
    RECT field;
    RECT track;
    RECT overlap;
    ::GetWindowRect(health, &field);
    ::GetWindowRect(slider, &track);
    EXPECT_FALSE(::IntersectRect(&overlap, &field, &track));
    const POINT upperHalf{(field.left + field.right) / 2, field.top + (field.bottom - field.top) / 4};
    EXPECT_EQ(::WindowFromPoint(upperHalf), health);
    const std::wstring before = editor->Text(health);
    editor->ClickScreenAt(upperHalf);
    editor->TypeOnKeyboard(L"77");
    const std::wstring after = editor->Text(health);
    EXPECT_EQ(after.size(), before.size() + 2) << "typed into the field: " << after.c_str();
    EXPECT_NE(after.find(L"77"), std::wstring::npos);
    EXPECT_EQ(editor->SliderPosition(Wide(ControlName(row.Letter, "Speed"))), position);
  }
}

TEST_F(EditorWindow, TabRunsDownThePanelAndOnToThePageTabs) {
  StartWithSample();
  ShowScout();
  ClickMiddleOf(L"ACost");
  ASSERT_EQ(editor->FocusedControl(), L"ACost");
  EXPECT_EQ(TabOrder(7), (std::vector<std::wstring>{L"ABuildTime", L"ASpeed", L"AHealth", L"Button3", L"Button2",
                                                    L"Button1", L"PageControl1"}));
  // On the tabs, the arrow keys move between the pages.
  editor->PressKey(editor->Control(L"PageControl1"), VK_RIGHT);
  EXPECT_TRUE(Eventually([&] {
    const std::optional<HWND> page = editor->FindControl(L"Harkonnen");
    return ::testing::AssertionResult(page && ::IsWindowVisible(*page));
  }));
}

// On a page built when it is first shown too: its controls come first in the tab order, before the tabs.
TEST_F(EditorWindow, TabRunsDownThePanelOfAPageBuiltWhenShown) {
  StartWithSample();
  editor->ShowPage(1);
  editor->ClickHeader(L"Outlook2", kInfantry);
  editor->ClickItem(L"Outlook2", kInfantry, kScoutItem);
  ClickMiddleOf(L"HCost");
  ASSERT_EQ(editor->FocusedControl(), L"HCost");
  EXPECT_EQ(TabOrder(7), (std::vector<std::wstring>{L"HBuildTime", L"HSpeed", L"HHealth", L"Button6", L"Button5",
                                                    L"Button4", L"PageControl1"}));
}

// Alt with a menu's underlined letter opens it, and an item's letter chooses the item.
TEST_F(EditorWindow, TheMenusAccessKeysChooseTheirItems) {
  StartWithSample();
  editor->PressAltWith('H');
  editor->TypeOnKeyboard(L"a");  // "About"
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->VisibleTopWindows(L"Form2") == 1); }));
  editor->Click(L"Button1", L"Form2");  // "Close"
  editor->PressAltWith('F');
  editor->TypeOnKeyboard(L"x");  // "Exit"
  EXPECT_TRUE(editor->WaitForExit());
}

TEST_F(EditorWindow, SpeedRules) {
  const std::string rules =
      "[ATScout]\r\nCost = 40\r\nSpeed = 35\r\nHealth = 120\r\n"
      "[ATKindjal]\r\nCost = 90\r\nSpeed = 0\r\nHealth = 260\r\n"
      "[ATSniper]\r\nCost = 70\r\nSpeed = 5\r\nHealth = 80\r\n";
  StartWith(rules);
  ShowScout();
  EXPECT_EQ(editor->SliderPosition(L"ASpeed"), 28);
  EXPECT_EQ(editor->Text(L"ASpeedlabel"), L"35");
  editor->Click(L"Button1");                     // an untouched speed is kept
  editor->ClickItem(L"Outlook1", kInfantry, 3);  // "Kindjal infantry"
  EXPECT_EQ(editor->Text(L"GroupBox1"), L"Kindjal infantry");
  EXPECT_FALSE(editor->Enabled(L"ASpeed"));
  EXPECT_EQ(editor->Text(L"ASpeedlabel"), L"0");  // the unit's own speed beside the disabled slider
  editor->Click(L"Button2");  // "Reset"
  EXPECT_EQ(editor->Text(L"ASpeedlabel"), L"0");
  editor->ClickItem(L"Outlook1", kInfantry, 2);  // "Sniper"
  EXPECT_TRUE(editor->Enabled(L"ASpeed"));
  editor->Key(editor->Control(L"ASpeed"), VK_RIGHT);
  EXPECT_EQ(editor->Text(L"ASpeedlabel"), L"6");
  // Enter on the slider is "Set", as in the fields: the unit is marked.
  editor->PressKey(editor->Control(L"ASpeed"), VK_RETURN);
  EXPECT_TRUE(editor->Marked(L"Outlook1", kInfantry, 2));
  editor->ChooseMenu(L"Save file");
  EXPECT_TRUE(Eventually(
      [&] { return SameBytes(ReadBytes(work / "rules.txt"), Replaced(rules, "Speed = 5\r\n", "Speed = 6\r\n")); }));
}

TEST_F(EditorWindow, Windows1252TextGoesBackByteForByteAndOtherTextIsRefused) {
  const std::string rules = "[ATScout]\r\nCost = \xe9\x80\r\nBuildTime = 120\r\nHealth = 120\r\n";
  StartWith(rules);
  ShowScout();
  EXPECT_EQ(editor->Text(L"ACost"), L"\u00e9\u20ac");
  editor->Type(L"ABuildTime", L"\u00fc\u20ac\u00df");
  editor->Click(L"Button1");
  editor->ChooseMenu(L"Save file");
  const std::string saved = Replaced(rules, "BuildTime = 120", "BuildTime = \xfc\x80\xdf");
  EXPECT_TRUE(Eventually([&] { return SameBytes(ReadBytes(work / "rules.txt"), saved); }));

  editor->Type(L"AHealth", L"\u0141");
  ASSERT_EQ(editor->Text(L"AHealth"), L"\u0141");
  editor->Click(L"Button1");
  const std::optional<TErrorBox> box = editor->TakeErrorBox();
  ASSERT_TRUE(box);
  const std::wstring refused = L"The Health field holds the character \u0141, U+0141, which a rules file cannot store.";
  EXPECT_EQ(box->Text, refused);
  // A save stores the panel's typing first, and this typing it cannot store: it writes nothing, and says
  // where the typing is.
  editor->ChooseMenu(L"Save file");
  const std::optional<TErrorBox> saveBox = editor->TakeErrorBox();
  ASSERT_TRUE(saveBox);
  EXPECT_EQ(saveBox->Text, L"Atreides Scout on the Atreides page: " + refused);
  EXPECT_TRUE(SameBytes(ReadBytes(work / "rules.txt"), saved));
  EXPECT_EQ(editor->Text(L"AHealth"), L"\u0141");
}

TEST_F(EditorWindow, ReadFromAndSaveToTheGame) {
  const TTempDir game;
  const TGameKey key(game / "Kelvar2.exe");
  const fs::path data = game / "Data" / "Model";
  fs::create_directories(data);
  const std::string gameRules = "; the game's own\r\n[ATScout]\r\nCost = 77\r\nHealth = 9\r\n";
  WriteBytes(data / "Rules.txt", gameRules);
  StartWithSample();
  ShowScout();
  editor->ChooseMenu(L"Read from kelvar");
  // A read shows the shown unit again.
  ASSERT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Text(L"ACost") == L"77"); }));
  EXPECT_TRUE(fs::exists(data / "ArtIni.txt"));  // placed there from the working folder
  const std::wstring gameFile = InWindowsForm(data / "Rules.txt");
  EXPECT_EQ(editor->Text(L"StatusBar1"), Status(L"Read from " + gameFile, L"no unsaved changes"));
  editor->Type(L"ACost", L"78");
  editor->Click(L"Button1");
  editor->ChooseMenu(L"Save to kelvar");
  EXPECT_TRUE(Eventually(
      [&] { return SameBytes(ReadBytes(data / "Rules.txt"), Replaced(gameRules, "Cost = 77", "Cost = 78")); }));
  EXPECT_TRUE(Eventually([&] { return SameBytes(ReadBytes(data / "ArtIni.txt"), ReadBytes(work / "ArtIni.txt")); }));
  EXPECT_EQ(editor->Text(L"StatusBar1"), Status(L"Saved to " + gameFile, L"no unsaved changes"));
}

// The status line names the game's file as the disk spells it, whatever case the editor asks for.
TEST_F(EditorWindow, TheStatusLineNamesTheGamesFileAsOnDisk) {
  const TTempDir game;
  const TGameKey key(game / "Kelvar2.exe");
  const fs::path data = game / "Data" / "Model";
  fs::create_directories(data);
  WriteBytes(data / "rules.txt", "[ATScout]\r\nCost = 77\r\n");
  StartWithSample();
  editor->ChooseMenu(L"Read from kelvar");
  const std::wstring gameFile = InWindowsForm(data / "rules.txt");
  EXPECT_TRUE(Eventually([&] {
    const std::wstring status = editor->Text(L"StatusBar1");
    return ::testing::AssertionResult(status == Status(L"Read from " + gameFile, L"no unsaved changes"))
           << "the status line says " << fs::path(status).string();
  }));
}

// Read from the working folder and saved into the game's file, which holds other values: the save asks
// before it changes those, and Cancel writes nothing. A game file that may not be written says why.
TEST_F(EditorWindow, SaveToKelvarAsksBeforeChangingValuesNobodyChanged) {
  const TTempDir game;
  const TGameKey key(game / "KELVAR.EXE");
  const fs::path rules = game / "Data" / "Model" / "Rules.txt";
  fs::create_directories(rules.parent_path());
  const std::string gameRules = "[ATScout]\r\nCost = 77\r\nHealth = 9\r\n";
  WriteBytes(rules, gameRules);
  StartWithSample();
  ShowScout();
  editor->Type(L"AHealth", L"10");
  editor->Click(L"Button1");
  for (const wchar_t* answer : {L"Cancel", L"Save"}) {
    editor->ChooseMenu(L"Save to kelvar");
    const std::optional<TQuestionBox> box = editor->AnswerQuestion(answer);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Text, L"Saving to " + InWindowsForm(rules) +
                             L" also changes 1 value that you did not change in this run: Atreides Scout Cost 77 \u2192 40.");
    EXPECT_EQ(box->Buttons, (std::vector<std::wstring>{L"Save", L"Cancel"}));
    EXPECT_EQ(box->DefaultButton, L"Cancel");
    EXPECT_TRUE(box->OverMainWindow);
    if (answer == std::wstring(L"Cancel")) {
      EXPECT_TRUE(SameBytes(ReadBytes(rules), gameRules));
    }
  }
  EXPECT_TRUE(Eventually([&] { return SameBytes(ReadBytes(rules), "[ATScout]\r\nCost = 40\r\nHealth = 10\r\n"); }));
  EXPECT_EQ(editor->Text(L"StatusBar1"), Status(L"Saved to " + InWindowsForm(rules), L"no unsaved changes"));

  ASSERT_TRUE(::SetFileAttributesW(rules.c_str(), FILE_ATTRIBUTE_READONLY));
  editor->Type(L"AHealth", L"11");
  editor->ChooseMenu(L"Save to kelvar");
  const std::optional<TErrorBox> error = editor->TakeErrorBox();
  ::SetFileAttributesW(rules.c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Text, L"File access denied.\nThe file is read-only: " + InWindowsForm(rules));
  EXPECT_TRUE(error->OverMainWindow);
  EXPECT_TRUE(SameBytes(ReadBytes(rules), "[ATScout]\r\nCost = 40\r\nHealth = 10\r\n"));
}

// The whole picture and the whole button inside the box, which opens over the main window.
TEST_P(EditorWindowAtDpi, TheAboutBoxShowsItsWholePictureAndButtonOverTheMainWindow) {
  const TScreenDpi dpi(GetParam());
  StartWithSample();
  editor->ChooseMenu(L"About");
  ASSERT_EQ(editor->VisibleTopWindows(L"Form2"), 1);
  HWND box = *editor->TopWindow(L"Form2", true);
  EXPECT_EQ(::GetWindow(box, GW_OWNER), editor->Main());  // so it stays above the main window
  RECT client;
  ::GetClientRect(box, &client);
  EXPECT_EQ(client.right, ::MulDiv(400, GetParam(), 96));  // as wide as its picture, at the screen's DPI
  for (const wchar_t* control : {L"about", L"Button1"}) {
    RECT place;
    ::GetWindowRect(editor->Control(control, L"Form2"), &place);
    ::MapWindowPoints(HWND_DESKTOP, box, reinterpret_cast<POINT*>(&place), 2);
    RECT inside;
    ::IntersectRect(&inside, &place, &client);
    EXPECT_TRUE(::EqualRect(&inside, &place)) << fs::path(control).string() << " is cut";
    EXPECT_EQ(place.right, client.right) << fs::path(control).string() << " does not span the box";
  }
  RECT boxPlace;
  RECT mainPlace;
  RECT overlap;
  ::GetWindowRect(box, &boxPlace);
  ::GetWindowRect(editor->Main(), &mainPlace);
  EXPECT_TRUE(::IntersectRect(&overlap, &boxPlace, &mainPlace));
  // Where the design places it beside the main window, in the screen's pixels.
  EXPECT_EQ(boxPlace.left - mainPlace.left, ::MulDiv(168 - 194, GetParam(), 96));
  EXPECT_EQ(boxPlace.top - mainPlace.top, ::MulDiv(157 - 107, GetParam(), 96));
}

// The status line lies below the designed client area, which the pages keep whole also at the least
// size the window takes.
TEST_P(EditorWindowAtDpi, TheStatusLineLiesBelowThePagesAtTheWindowsLeastSize) {
  const TScreenDpi dpi(GetParam());
  StartWithSample();
  const auto scaled = [&](int designPixels) { return ::MulDiv(designPixels, GetParam(), 96); };
  ::SetWindowPos(editor->Main(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client;
  ::GetClientRect(editor->Main(), &client);
  const auto inClient = [&](const wchar_t* control) {
    RECT place;
    ::GetWindowRect(editor->Control(control), &place);
    ::MapWindowPoints(HWND_DESKTOP, editor->Main(), reinterpret_cast<POINT*>(&place), 2);
    return place;
  };
  const RECT pages = inClient(L"PageControl1");
  const RECT status = inClient(L"StatusBar1");
  EXPECT_EQ(client.right, scaled(design::kMainClientWidth));
  EXPECT_EQ(pages.bottom, scaled(design::kPageControl.Height));
  EXPECT_EQ(status.top, scaled(design::kMainClientHeight));
  EXPECT_EQ(status.bottom, client.bottom);
  EXPECT_EQ(status.right, client.right);
  EXPECT_GT(status.bottom - status.top, scaled(10));
}

// Adds the number of tools of each tool tip control to the vector at counts.
BOOL CALLBACK CountTools(HWND window, LPARAM counts) {
  wchar_t windowClass[64] = {};
  ::GetClassNameW(window, windowClass, 64);
  if (std::wstring(windowClass) == TOOLTIPS_CLASSW) {
    reinterpret_cast<std::vector<LRESULT>*>(counts)->push_back(::SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0));
  }
  return TRUE;
}

// A page is built when it is first shown. Every page's buttons then have their tips, all in one tool tip
// control of the main window's.
TEST_F(EditorWindow, PagesAreBuiltWhenShownWithTheirTipsInOneToolTipControl) {
  StartWithSample();
  for (std::size_t page = 1; page < HousePages().size(); ++page) {
    EXPECT_FALSE(editor->FindControl(Wide(HousePages()[page].Caption))) << HousePages()[page].Caption;
  }
  for (std::size_t page = HousePages().size(); page-- > 0;) {
    editor->ShowPage(static_cast<int>(page));
    EXPECT_TRUE(::IsWindowVisible(editor->Control(Wide(HousePages()[page].Caption))));
  }
  std::vector<LRESULT> toolCounts;
  ::EnumThreadWindows(::GetWindowThreadProcessId(editor->Main(), nullptr), CountTools,
                      reinterpret_cast<LPARAM>(&toolCounts));
  const auto buttonTips = static_cast<LRESULT>(HousePages().size() * design::kPanelButtons.size());
  EXPECT_EQ(std::count(toolCounts.begin(), toolCounts.end(), buttonTips), 1);
}

// The window of all units opens beside the main window on the screen, leaving its panel in sight, and a
// comparison's columns scroll within it rather than widening it.
TEST_P(EditorWindowAtDpi, TheUnitsWindowOpensBesideTheMainWindowLeavingItsPanelInSight) {
  const TScreenDpi dpi(GetParam());
  StartWithSample();
  editor->ChooseMenu(L"All units");
  ASSERT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->VisibleTopWindows(L"UnitsWindow") == 1); }));
  HWND units = *editor->TopWindow(L"UnitsWindow", true);
  RECT place;
  RECT mainPlace;
  RECT panel;
  RECT overlap;
  ::GetWindowRect(units, &place);
  ::GetWindowRect(editor->Main(), &mainPlace);
  ::GetWindowRect(editor->Control(L"GroupBox1"), &panel);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromWindow(editor->Main(), MONITOR_DEFAULTTONEAREST), &monitor);
  EXPECT_TRUE(::IntersectRect(&overlap, &place, &monitor.rcWork) && ::EqualRect(&overlap, &place)) << "off the screen";
  EXPECT_FALSE(::IntersectRect(&overlap, &place, &panel)) << "over the main window's panel";
  EXPECT_EQ(place.top, mainPlace.top);
  // Every button of its tool row within it, however narrow the room made it.
  RECT client;
  ::GetClientRect(units, &client);
  for (const wchar_t* button : {L"CompareWith", L"StopComparing", L"TakeCompared", L"ChangeBy"}) {
    RECT at;
    ::GetWindowRect(editor->Control(button, L"UnitsWindow"), &at);
    ::MapWindowPoints(HWND_DESKTOP, units, reinterpret_cast<POINT*>(&at), 2);
    EXPECT_TRUE(::IntersectRect(&overlap, &at, &client) && ::EqualRect(&overlap, &at))
        << fs::path(button).string() << " is cut";
  }

  HWND table = editor->Control(L"UnitsTable", L"UnitsWindow");
  editor->Click(L"CompareWith", L"UnitsWindow");  // drops its sources; the first is "Values last read"
  ASSERT_TRUE(editor->WaitForPopupMenu());
  for (const WPARAM key : {VK_DOWN, VK_RETURN}) editor->PressKey(units, key);
  ASSERT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->ColumnCaptions(table).size() == 11); }, 15000));
  RECT comparing;
  ::GetWindowRect(units, &comparing);
  EXPECT_TRUE(::EqualRect(&comparing, &place)) << "comparing resized the window";
}

INSTANTIATE_TEST_SUITE_P(Dpi, EditorWindowAtDpi, ::testing::Values(96, 120, 144, 192));

TEST_F(EditorWindow, AboutTwiceGivesOneBoxAndExitEnds) {
  StartWithSample();
  editor->ChooseMenu(L"About");
  editor->ChooseMenu(L"About");
  EXPECT_EQ(editor->VisibleTopWindows(L"Form2"), 1);
  EXPECT_EQ(editor->Text(L"Label2", L"Form2"), L"KLVR-IE v 0.6");
  // A click on the main window leaves the box above it.
  HWND box = *editor->TopWindow(L"Form2", true);
  RECT mainPlace;
  ::GetWindowRect(editor->Main(), &mainPlace);
  editor->ClickScreenAt({mainPlace.right - 20, mainPlace.bottom - 20});
  const auto above = [&] {
    HWND window = editor->Main();
    while ((window = ::GetWindow(window, GW_HWNDPREV)) != nullptr) {
      if (window == box) return true;
    }
    return false;
  };
  EXPECT_TRUE(above());
  editor->Click(L"Button1", L"Form2");  // "Close"
  EXPECT_EQ(editor->VisibleTopWindows(L"Form2"), 0);
  editor->ChooseMenu(L"About");
  EXPECT_EQ(editor->VisibleTopWindows(L"Form2"), 1);
  editor->PressKey(editor->Control(L"Button1", L"Form2"), VK_ESCAPE);
  EXPECT_EQ(editor->VisibleTopWindows(L"Form2"), 0);
  editor->ChooseMenu(L"Exit");
  EXPECT_TRUE(editor->WaitForExit());
}

TEST_F(EditorWindow, ClosingWithUnsavedChangesAsksAndCancelKeepsThem) {
  StartWithSample();
  ShowScout();
  editor->Type(L"ACost", L"41");
  editor->Click(L"Button1");
  EXPECT_TRUE(editor->Marked(L"Outlook1", kInfantry, kScoutItem));
  EXPECT_FALSE(editor->Marked(L"Outlook1", kInfantry, kScoutItem + 1));
  editor->Close();
  const std::optional<TQuestionBox> box = editor->AnswerQuestion(L"");  // Esc
  ASSERT_TRUE(box);
  EXPECT_EQ(box->Caption, L"Kelvar - Ini Editor");
  EXPECT_EQ(box->Text, L"Save your changes to " + InWindowsForm(work / "rules.txt") + L" before closing?");
  EXPECT_EQ(box->Buttons, (std::vector<std::wstring>{L"Save", L"Don't Save", L"Cancel"}));
  EXPECT_EQ(box->DefaultButton, L"Save");
  EXPECT_TRUE(::IsWindowVisible(editor->Main()));
  editor->Click(L"Button3");  // "Default": nothing unsaved any more
  EXPECT_FALSE(editor->Marked(L"Outlook1", kInfantry, kScoutItem));
  editor->Close();
  EXPECT_TRUE(editor->WaitForExit());
}

TEST_F(EditorWindow, DontSaveEndsWithoutWriting) {
  StartWithSample();
  const std::string sample = ReadBytes(work / "rules.txt");
  ShowScout();
  editor->Type(L"ACost", L"41");
  editor->Click(L"Button1");
  editor->ChooseMenu(L"Exit");
  ASSERT_TRUE(editor->AnswerQuestion(L"Don't Save"));
  EXPECT_TRUE(editor->WaitForExit());
  EXPECT_TRUE(SameBytes(ReadBytes(work / "rules.txt"), sample));
}

// Typing that no "Set" took is stored as "Set" would, then saved where a save would go.
TEST_F(EditorWindow, SaveStoresTheTypingSavesAndEnds) {
  StartWithSample();
  const std::string sample = ReadBytes(work / "rules.txt");
  ShowScout();
  editor->Type(L"ACost", L"41");
  editor->Close();
  ASSERT_TRUE(editor->AnswerQuestion(L"Save"));
  EXPECT_TRUE(editor->WaitForExit());
  EXPECT_TRUE(SameBytes(ReadBytes(work / "rules.txt"), Replaced(sample, "[ATScout]\r\nTechLevel = 1\r\nCost = 40\r\n",
                                                                "[ATScout]\r\nTechLevel = 1\r\nCost = 41\r\n")));
}

// A click on another unit while the panel holds typing asks whether to Set it first: Cancel keeps the
// panel and the bar's highlight, No drops the typing, Yes stores it.
TEST_F(EditorWindow, AClickOnAnotherUnitAsksWhetherToSetTheTyping) {
  StartWithSample();
  ShowScout();
  const std::wstring question =
      L"You typed values for Scout that are not Set. Set them before showing Light infantry?";
  editor->Type(L"ACost", L"777");
  editor->StartClickItem(L"Outlook1", kInfantry, kScoutItem + 1);
  std::optional<TQuestionBox> box = editor->AnswerQuestion(L"Cancel");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->Text, question);
  EXPECT_EQ(box->Buttons, (std::vector<std::wstring>{L"Yes", L"No", L"Cancel"}));
  EXPECT_EQ(box->DefaultButton, L"Yes");
  EXPECT_TRUE(box->OverMainWindow);
  EXPECT_EQ(editor->Text(L"GroupBox1"), L"Scout");
  EXPECT_EQ(editor->Text(L"ACost"), L"777");

  // The highlight is back on the Scout: Down goes on to the unit after it, and asks again.
  editor->PressKey(editor->Control(L"Outlook1"), VK_DOWN);
  box = editor->AnswerQuestion(L"No");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->Text, question);
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Text(L"GroupBox1") == L"Light infantry"); }));
  ShowScout();
  EXPECT_EQ(editor->Text(L"ACost"), L"40");
  EXPECT_FALSE(editor->Marked(L"Outlook1", kInfantry, kScoutItem));

  editor->Type(L"ACost", L"777");
  editor->StartClickItem(L"Outlook1", kInfantry, kScoutItem + 1);
  ASSERT_TRUE(editor->AnswerQuestion(L"Yes"));
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Text(L"GroupBox1") == L"Light infantry"); }));
  EXPECT_TRUE(editor->Marked(L"Outlook1", kInfantry, kScoutItem));
  ShowScout();
  EXPECT_EQ(editor->Text(L"ACost"), L"777");
}

// "Save file" stores what the panel shows, Set or not; the status line names the file as it is on disk
// (rules.txt, not the name the program composes) and counts the units with unsaved changes.
TEST_F(EditorWindow, SaveFileStoresTheTypingAndTheStatusLineTellsTheFile) {
  StartWithSample();
  const std::string sample = ReadBytes(work / "rules.txt");
  const std::wstring file = InWindowsForm(work / "rules.txt");
  EXPECT_EQ(editor->Text(L"StatusBar1"), Status(L"Read from " + file, L"no unsaved changes"));
  ShowScout();
  editor->Type(L"ACost", L"333");
  editor->Click(L"Button1");
  EXPECT_EQ(editor->Text(L"StatusBar1"), Status(L"Read from " + file, L"1 unit changed"));
  editor->Type(L"ACost", L"999");
  editor->ChooseMenu(L"Save file");
  EXPECT_TRUE(Eventually([&] {
    return SameBytes(ReadBytes(work / "rules.txt"), Replaced(sample, "[ATScout]\r\nTechLevel = 1\r\nCost = 40\r\n",
                                                             "[ATScout]\r\nTechLevel = 1\r\nCost = 999\r\n"));
  }));
  EXPECT_EQ(editor->Text(L"StatusBar1"), Status(L"Saved to " + file, L"no unsaved changes"));
  EXPECT_EQ(editor->Text(L"ACost"), L"999");
}

// Alt and a field caption's letter go to its field; Alt and a button's letter click it.
TEST_F(EditorWindow, TheAccessKeysOfTheCaptionsAndButtons) {
  StartWithSample();
  ShowScout();
  for (const design::TPanelRow& row : design::kPanelRows) {
    editor->PressAltWith(static_cast<WORD>(row.Caption[row.AccessKey] & ~0x20));
    EXPECT_EQ(editor->FocusedControl(), Wide(ControlName('A', row.Role))) << row.Caption;
  }
  editor->PressAltWith('C');
  editor->TypeOnKeyboard(L"41");  // over the whole of the cost, which the key selected
  editor->PressAltWith('S');      // "Set"
  EXPECT_TRUE(editor->Marked(L"Outlook1", kInfantry, kScoutItem));
  EXPECT_EQ(editor->Text(L"ACost"), L"41");
  editor->PressAltWith('D');  // "Default"
  EXPECT_FALSE(editor->Marked(L"Outlook1", kInfantry, kScoutItem));
  EXPECT_EQ(editor->Text(L"ACost"), L"40");
}

TEST_F(EditorWindow, ReadFromKelvarAsksBeforeReplacingChanges) {
  StartWithSample();
  fs::create_directories(work / "Data" / "Model");
  WriteBytes(work / "Data" / "Model" / "Rules.txt", "[ATScout]\r\nCost = 77\r\n");
  ShowScout();
  editor->Type(L"ACost", L"41");
  editor->Click(L"Button1");
  editor->ChooseMenu(L"Read from kelvar");
  std::optional<TQuestionBox> box = editor->AnswerQuestion(L"Cancel");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->Buttons, (std::vector<std::wstring>{L"OK", L"Cancel"}));
  EXPECT_EQ(box->DefaultButton, L"Cancel");  // the read replaces changes: Enter keeps them
  EXPECT_EQ(editor->Text(L"ACost"), L"41");
  editor->ChooseMenu(L"Read from kelvar");
  ASSERT_TRUE(editor->AnswerQuestion(L"OK"));
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Text(L"ACost") == L"77"); }));
  EXPECT_FALSE(editor->Marked(L"Outlook1", kInfantry, kScoutItem));
}

TEST_F(EditorWindow, NoUnitShownTakesNoInput) {
  StartWithSample();
  for (const wchar_t* control : {L"ACost", L"ABuildTime", L"ASpeed", L"AHealth", L"Button1", L"Button2", L"Button3"}) {
    EXPECT_FALSE(editor->Enabled(control)) << fs::path(control).string();
  }
  ShowScout();
  EXPECT_TRUE(editor->Enabled(L"ACost"));
  EXPECT_TRUE(editor->Enabled(L"ASpeed"));
  EXPECT_TRUE(editor->Enabled(L"Button1"));
}

}  // namespace
// "Export changes..." through the common save dialog: the patch of the Set, in CR LF, where the user
// says; with nothing changed only a box saying so.
TEST_F(EditorWindow, ExportChangesWritesThePatchThroughTheSaveDialog) {
  StartWithSample();
  ShowScout();
  editor->ChooseMenu(L"Export changes...");
  std::optional<TQuestionBox> box = editor->AnswerQuestion(L"OK");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->Text, L"There are no changes to export.");
  EXPECT_FALSE(fs::exists(work / "changes.patch"));

  editor->Type(L"ACost", L"41");
  editor->Click(L"Button1");
  editor->ChooseMenu(L"Export changes...");
  const std::optional<TFileDialog> dialog = editor->AnswerFileDialog(L"mine.patch");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->Caption, L"Export changes");
  EXPECT_EQ(dialog->Name, L"changes.patch");
  EXPECT_TRUE(Eventually([&] {
    if (!fs::exists(work / "mine.patch")) return ::testing::AssertionFailure() << "no mine.patch";
    return SameBytes(ReadBytes(work / "mine.patch"), "AScout\tCost\t40\t41\r\n");
  }));
  EXPECT_FALSE(editor->TakeErrorBox());
}

// "Apply patch..." through the common open dialog: the panel and the bar show the change, and Save file
// writes exactly it.
TEST_F(EditorWindow, ApplyPatchShowsTheChangeUntilSaved) {
  StartWithSample();
  const std::string sample = ReadBytes(work / "rules.txt");
  WriteBytes(work / "tuning.patch", "AScout\tCost\t40\t55\r\n");
  ShowScout();
  editor->ChooseMenu(L"Apply patch...");
  const std::optional<TFileDialog> dialog = editor->AnswerFileDialog(L"tuning.patch");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->Caption, L"Apply patch");
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Text(L"ACost") == L"55"); }));
  EXPECT_TRUE(editor->Marked(L"Outlook1", kInfantry, kScoutItem));
  EXPECT_TRUE(SameBytes(ReadBytes(work / "rules.txt"), sample));
  editor->ChooseMenu(L"Save file");
  EXPECT_TRUE(Eventually([&] {
    return SameBytes(ReadBytes(work / "rules.txt"), Replaced(sample, "[ATScout]\r\nTechLevel = 1\r\nCost = 40\r\n",
                                                             "[ATScout]\r\nTechLevel = 1\r\nCost = 55\r\n"));
  }));
  editor->ChooseMenu(L"Exit");
  EXPECT_TRUE(editor->WaitForExit());
}

TEST_F(EditorWindow, ApplyPatchRefusesOrAsksAndChangesNothingUnlessTold) {
  StartWithSample();
  ShowScout();
  WriteBytes(work / "bad.patch", "AScout\tCost\t40\t55\r\nANobody\tCost\t1\t2\r\n");
  editor->ChooseMenu(L"Apply patch...");
  ASSERT_TRUE(editor->AnswerFileDialog(L"bad.patch"));
  const std::optional<TErrorBox> error = editor->TakeErrorBox();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Text, L"Nothing was applied: 1 line of the patch is refused.\n"
                         L"bad.patch:2: unknown unit key 'ANobody'\n" + InWindowsForm(work / "bad.patch"));
  EXPECT_TRUE(error->OverMainWindow);  // also after the file dialog
  EXPECT_EQ(editor->Text(L"ACost"), L"40");

  WriteBytes(work / "stale.patch", "AScout\tCost\t39\t55\r\n");
  for (const wchar_t* answer : {L"No", L"Yes"}) {
    editor->ChooseMenu(L"Apply patch...");
    ASSERT_TRUE(editor->AnswerFileDialog(L"stale.patch"));
    const std::optional<TQuestionBox> box = editor->AnswerQuestion(answer);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Text, L"1 change of the patch expects an old value other than the current one:\n"
                         L"Atreides Scout Cost is '40', the patch expects '39' and sets '55'\n"
                         L"Apply the patch all the same?");
    EXPECT_EQ(box->Buttons, (std::vector<std::wstring>{L"Yes", L"No"}));
    EXPECT_EQ(box->DefaultButton, L"No");
    EXPECT_TRUE(box->OverMainWindow);
    if (answer == std::wstring(L"No")) {
      EXPECT_EQ(editor->Text(L"ACost"), L"40");
    }
  }
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Text(L"ACost") == L"55"); }));
}

// "Import values from CSV..." through the common open dialog: a CSV as a spreadsheet saves it (LF, a
// quoted field, rows by house and unit) shows in the panel, and a refused one changes nothing.
TEST_F(EditorWindow, ImportValuesFromCsvShowsTheChangeOrRefusesAll) {
  StartWithSample();
  const std::string sample = ReadBytes(work / "rules.txt");
  WriteBytes(work / "balance.csv", "House,Unit,Cost\nAtreides,Scout,\"55\"\n");
  WriteBytes(work / "bad.csv", "key,Cost\nAScout,66\nANobody,1\n");
  ShowScout();
  editor->ChooseMenu(L"Import values from CSV...");
  ASSERT_TRUE(editor->AnswerFileDialog(L"bad.csv"));
  const std::optional<TErrorBox> error = editor->TakeErrorBox();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Text, L"Nothing was imported from bad.csv; these cells refuse their values:\n"
                         L"Line 3: no unit is ANobody.");
  EXPECT_EQ(editor->Text(L"ACost"), L"40");
  editor->ChooseMenu(L"Import values from CSV...");
  const std::optional<TFileDialog> dialog = editor->AnswerFileDialog(L"balance.csv");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->Caption, L"Import values from CSV");
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Text(L"ACost") == L"55"); }));
  EXPECT_TRUE(editor->Marked(L"Outlook1", kInfantry, kScoutItem));
  EXPECT_TRUE(SameBytes(ReadBytes(work / "rules.txt"), sample));
  EXPECT_FALSE(editor->TakeErrorBox());
}

// Another process cannot read the menu's captions under Wine; the core's tests check them.
TEST_F(EditorWindow, TheEditMenuUndoesAndRedoesAndItsShortcutsDoOutOfAField) {
  StartWithSample();
  ShowScout();
  editor->Type(L"ACost", L"41");
  editor->Click(L"Button1");
  editor->ChooseMenu(L"Undo");
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Text(L"ACost") == L"40"); }));

  // In a field, Ctrl+Z is the field's own undo of the typing.
  editor->ChooseMenu(L"Redo");
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Text(L"ACost") == L"41"); }));
  ClickMiddleOf(L"ABuildTime");
  ASSERT_EQ(editor->FocusedControl(), L"ABuildTime");
  editor->TypeOnKeyboard(L"9");
  ASSERT_NE(editor->Text(L"ABuildTime"), L"120");
  editor->PressCtrlWith('Z');
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Text(L"ABuildTime") == L"120"); }));
  EXPECT_EQ(editor->Text(L"ACost"), L"41");

  // Out of a field they undo and redo the values.
  editor->Click(L"Button1");  // stores nothing new: the panel holds what the unit holds
  ASSERT_EQ(editor->FocusedControl(), L"Button1");
  editor->PressCtrlWith('Z');
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Text(L"ACost") == L"40"); }));
  editor->PressCtrlWith('Y');
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Text(L"ACost") == L"41"); }));
}

// Enter stores the field as Set does; Ctrl+Z in the field then reaches Edit > Undo, and the field and the
// record agree.
TEST_F(EditorWindow, AfterEnterCtrlZInAFieldUndoesTheSet) {
  StartWithSample();
  ShowScout();
  ClickMiddleOf(L"ACost");
  ASSERT_EQ(editor->FocusedControl(), L"ACost");
  editor->Type(L"ACost", L"41");
  editor->PressKey(editor->Control(L"ACost"), VK_RETURN);
  ASSERT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Marked(L"Outlook1", kInfantry, kScoutItem)); }));
  ASSERT_EQ(editor->FocusedControl(), L"ACost");
  editor->PressCtrlWith('Z');
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(!editor->Marked(L"Outlook1", kInfantry, kScoutItem)); }));
  EXPECT_EQ(editor->Text(L"ACost"), L"40");
}

// With no game registered and no data folder the read fails, and changes nothing: the steps, the marks
// and the typing stay.
TEST_F(EditorWindow, AReadFromKelvarThatFailsKeepsTheStepsAndTheTyping) {
  StartWithSample();
  ShowScout();
  const std::wstring health = editor->Text(L"AHealth");
  editor->Type(L"ACost", L"41");
  editor->Click(L"Button1");
  editor->Type(L"AHealth", L"1234");
  editor->ChooseMenu(L"Read from kelvar");
  ASSERT_TRUE(editor->AnswerQuestion(L"OK"));
  const std::optional<TErrorBox> box = editor->TakeErrorBox();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->Text.starts_with(L"Unable to create directory.")) << fs::path(box->Text).string();
  EXPECT_EQ(editor->Text(L"AHealth"), L"1234");
  EXPECT_EQ(editor->Text(L"ACost"), L"41");
  EXPECT_TRUE(editor->Marked(L"Outlook1", kInfantry, kScoutItem));
  EXPECT_TRUE(editor->Text(L"StatusBar1").ends_with(L"1 unit changed, 1 with typing not Set"));
  editor->Click(L"Button1");
  editor->ChooseMenu(L"Undo");
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Text(L"AHealth") == health); }));
  editor->ChooseMenu(L"Undo");
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Text(L"ACost") == L"40"); }));
}

// Undone after a save, the unit is marked again, and the next save writes the older value.
TEST_F(EditorWindow, AnUndoAfterSaveFileIsSavedByTheNextSave) {
  StartWithSample();
  const std::string sample = ReadBytes(work / "rules.txt");
  ShowScout();
  editor->Type(L"ACost", L"41");
  editor->Click(L"Button1");
  editor->ChooseMenu(L"Save file");
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(ReadBytes(work / "rules.txt") != sample); }));
  EXPECT_FALSE(editor->Marked(L"Outlook1", kInfantry, kScoutItem));
  editor->ChooseMenu(L"Undo");
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Marked(L"Outlook1", kInfantry, kScoutItem)); }));
  EXPECT_EQ(editor->Text(L"ACost"), L"40");
  editor->ChooseMenu(L"Save file");
  EXPECT_TRUE(Eventually([&] { return SameBytes(ReadBytes(work / "rules.txt"), sample); }));
  EXPECT_FALSE(editor->Marked(L"Outlook1", kInfantry, kScoutItem));
}

}  // namespace klvr::test
