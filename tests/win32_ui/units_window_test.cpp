// The window of all units as a user drives it: one window however often it is asked for, a sort by a
// header click, the filter, a cell edited in place and saved down to the bytes, Esc dropping an edit and
// then closing the window, typing in a cell as unsaved work, a block pasted from the clipboard and copied
// back, a comparison with a file whose values are taken, and a bulk change through its box.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

#include "editor/units_columns.h"
#include "tests/win32_ui/editor_test.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

// The columns where they show, as the descriptor table places them.
constexpr int Shown(TColumnId column, bool comparing = false) { return *ShownColumnIndex(column, comparing); }
constexpr int kHouse = Shown(TColumnId::House), kCategory = Shown(TColumnId::Category), kUnit = Shown(TColumnId::Unit),
              kCost = Shown(TColumnId::Cost), kBuildTime = Shown(TColumnId::BuildTime),
              kSpeed = Shown(TColumnId::Speed), kHealth = Shown(TColumnId::Health);
constexpr int kComparedCost = Shown(TColumnId::ComparedCost, true);

const std::string kScoutCost = "[ATScout]\r\nTechLevel = 1\r\nCost = 40\r\n";

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

void PutOnClipboard(const std::wstring& text) {
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(::GlobalLock(memory)));
  ::GlobalUnlock(memory);
  ::SetClipboardData(CF_UNICODETEXT, memory);
  ::CloseClipboard();
}

std::wstring ClipboardText() {
  if (!::OpenClipboard(nullptr)) return L"(the clipboard is busy)";
  std::wstring text;
  if (HANDLE memory = ::GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const wchar_t*>(::GlobalLock(memory));
    ::GlobalUnlock(memory);
  }
  ::CloseClipboard();
  return text;
}

class UnitsWindow : public EditorWindow {
 protected:
  // View > "All units" on the sample; the table with the focus.
  void OpenOnSample() {
    StartWithSample();
    sample = ReadBytes(work / "rules.txt");
    editor->ChooseMenu(L"All units");
    ASSERT_TRUE(Shown(1));
    window = *editor->TopWindow(L"UnitsWindow", true);
    table = editor->Control(L"UnitsTable", L"UnitsWindow");
  }
  std::wstring Cell(int row, int column) const { return editor->CellText(table, row, column); }
  // A cell's text after input, which the editor handles in its own time.
  ::testing::AssertionResult Shows(int row, int column, const std::wstring& text) const {
    return Eventually([&] {
      const std::wstring shown = Cell(row, column);
      if (shown == text) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "the cell shows " << fs::path(shown).string();
    });
  }
  // The current cell moves from the first column to that one, on the row with the focus.
  void ToColumn(int column) {
    for (int i = 0; i < column; ++i) editor->PressKey(table, VK_RIGHT);
  }
  // The edit over a cell, while one is open; waited for, within a bound, when asked to be open.
  HWND CellEdit(bool open = true) const {
    HWND edit = nullptr;
    Eventually([&] {
      edit = ::FindWindowExW(table, nullptr, L"Edit", nullptr);
      if (edit != nullptr && !::IsWindowVisible(edit)) edit = nullptr;
      return ::testing::AssertionResult((edit != nullptr) == open);
    });
    return edit;
  }
  // F2 on a cell, then the text typed into its edit, with no Enter.
  void TypeInCell(int row, int column, const std::wstring& text) {
    editor->ClickCell(table, row, column);
    editor->PressKey(table, VK_F2);
    ASSERT_NE(CellEdit(), nullptr);
    editor->Type(L"CellEdit", text, L"UnitsWindow");
  }
  ::testing::AssertionResult Shown(int windows) const {
    return Eventually([&] { return ::testing::AssertionResult(editor->VisibleTopWindows(L"UnitsWindow") == windows); });
  }

  std::string sample;
  HWND window = nullptr;
  HWND table = nullptr;
};

TEST_F(UnitsWindow, OneWindowBesideTheMainWindowSortedByAClickAndFiltered) {
  ASSERT_NO_FATAL_FAILURE(OpenOnSample());
  wchar_t title[64];
  EXPECT_EQ(std::wstring(title, ::GetWindowTextW(window, title, 64)), L"All units - KLVR-IE");
  EXPECT_EQ(::GetWindow(window, GW_OWNER), editor->Main());
  RECT mainPlace;
  RECT place;
  ::GetWindowRect(editor->Main(), &mainPlace);
  ::GetWindowRect(window, &place);
  EXPECT_EQ(place.left, mainPlace.right);
  EXPECT_EQ(place.top, mainPlace.top);
  EXPECT_EQ(editor->ColumnCaptions(table),
            (std::vector<std::wstring>{L"House", L"Category", L"Unit", L"Cost", L"Build time", L"Speed", L"Health"}));
  ASSERT_EQ(editor->RowCount(table), 88);
  EXPECT_EQ(Cell(0, kHouse), L"Atreides");
  EXPECT_EQ(Cell(0, kUnit), L"Scout");
  EXPECT_EQ(Cell(0, kCost), L"40");
  editor->ChooseMenu(L"All units");
  EXPECT_EQ(editor->VisibleTopWindows(L"UnitsWindow"), 1);

  // Costs upwards, then downwards; the header shows which.
  const auto costs = [&] {
    std::vector<long> values;
    for (int row = 0; row < editor->RowCount(table); ++row) values.push_back(std::wcstol(Cell(row, kCost).c_str(), nullptr, 10));
    return values;
  };
  editor->ClickColumnHeader(table, kCost);
  const std::vector<long> upwards = costs();
  EXPECT_TRUE(std::is_sorted(upwards.begin(), upwards.end()));
  EXPECT_EQ(editor->SortArrow(table, kCost), 1);
  editor->ClickColumnHeader(table, kCost);
  const std::vector<long> downwards = costs();
  EXPECT_TRUE(std::is_sorted(downwards.rbegin(), downwards.rend()));
  EXPECT_EQ(editor->SortArrow(table, kCost), -1);
  EXPECT_EQ(editor->SortArrow(table, kHouse), 0);

  editor->Type(L"UnitsFilter", L"TANK", L"UnitsWindow");
  const int kept = editor->RowCount(table);
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 88);
  for (int row = 0; row < kept; ++row) {
    EXPECT_NE(Lower(Cell(row, kHouse) + L"|" + Cell(row, kCategory) + L"|" + Cell(row, kUnit)).find(L"tank"), std::wstring::npos)
        << fs::path(Cell(row, kUnit)).string();
  }
  // Ctrl+F goes back to the filter.
  editor->PressWith(VK_CONTROL, 'F', window);
  EXPECT_EQ(editor->FocusedControl(), L"UnitsFilter");
}

// Words that combine, a word left out, a condition, a text the table cannot read; the foot's figures of
// the cells selected.
TEST_F(UnitsWindow, FilterWordsCombineAndTheFootSumsTheSelection) {
  ASSERT_NO_FATAL_FAILURE(OpenOnSample());
  const auto units = [&] {
    std::vector<std::wstring> shown;
    for (int row = 0; row < editor->RowCount(table); ++row) shown.push_back(Cell(row, kUnit));
    return shown;
  };
  editor->Type(L"UnitsFilter", L"harkonnen vehicles", L"UnitsWindow");
  EXPECT_EQ(units(), (std::vector<std::wstring>{L"Assault tank", L"Buzzsaw", L"Flame tank", L"Inkvine catapult",
                                                 L"Missile tank", L"Devastator"}));
  for (int row = 0; row < editor->RowCount(table); ++row) EXPECT_EQ(Cell(row, kHouse), L"Harkonnen");
  editor->Type(L"UnitsFilter", L"harkonnen vehicles -tank", L"UnitsWindow");
  EXPECT_EQ(units(), (std::vector<std::wstring>{L"Buzzsaw", L"Inkvine catapult", L"Devastator"}));
  EXPECT_FALSE(::IsWindowVisible(editor->Control(L"FilterMessage", L"UnitsWindow")));

  // Not read: the line under the field says why, and the rows stay. Pasted whole, as typing would pass
  // through the word "cost", which no name holds.
  HWND filter = editor->Control(L"UnitsFilter", L"UnitsWindow");
  PutOnClipboard(L"harkonnen vehicles -tank cost>abc");
  ::SendMessageW(filter, EM_SETSEL, 0, -1);
  ::SendMessageW(filter, WM_PASTE, 0, 0);
  EXPECT_EQ(editor->Text(L"FilterMessage", L"UnitsWindow"), L"cost>abc: \"abc\" is no number");
  EXPECT_TRUE(::IsWindowVisible(editor->Control(L"FilterMessage", L"UnitsWindow")));
  EXPECT_EQ(units(), (std::vector<std::wstring>{L"Buzzsaw", L"Inkvine catapult", L"Devastator"}));

  editor->Type(L"UnitsFilter", L"harkonnen vehicles cost>=0", L"UnitsWindow");
  ASSERT_EQ(editor->RowCount(table), 6);
  EXPECT_FALSE(::IsWindowVisible(editor->Control(L"FilterMessage", L"UnitsWindow")));
  const long first = std::wcstol(Cell(0, kCost).c_str(), nullptr, 10);
  const long second = std::wcstol(Cell(1, kCost).c_str(), nullptr, 10);
  const long least = std::min(first, second), most = std::max(first, second);
  editor->ClickCell(table, 0, kCost);
  editor->PressWith(VK_SHIFT, VK_DOWN, window);
  const std::wstring dot = L" \u00B7 ";
  const long sum = first + second;
  const std::wstring average = std::to_wstring(sum / 2) + (sum % 2 != 0 ? L".5" : L"");
  const std::wstring foot = L"2 values" + dot + L"sum " + std::to_wstring(sum) + dot + L"average " + average + dot +
                            L"min " + std::to_wstring(least) + dot + L"max " + std::to_wstring(most);
  EXPECT_TRUE(Eventually([&] {
    const std::wstring shown = editor->Text(L"UnitsFoot", L"UnitsWindow");
    return ::testing::AssertionResult(shown == foot) << "the foot says " << fs::path(shown).string();
  }));
}

// Ctrl+S is Save file in the window of all units too, from its filter as well.
TEST_F(UnitsWindow, CtrlSSavesFromTheWindow) {
  ASSERT_NO_FATAL_FAILURE(OpenOnSample());
  ToColumn(kCost);  // by the keyboard alone, on the first row's current cell
  editor->PressKey(table, VK_F2);
  ASSERT_NE(CellEdit(), nullptr);
  editor->Type(L"CellEdit", L"41", L"UnitsWindow");
  editor->PressKey(CellEdit(), VK_RETURN);
  ASSERT_EQ(CellEdit(false), nullptr);  // stored, before the keys that follow
  editor->PressWith(VK_CONTROL, 'F', window);
  ASSERT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->FocusedControl() == L"UnitsFilter"); }));
  editor->PressWith(VK_CONTROL, 'S', window);
  EXPECT_TRUE(Eventually([&] {
    return SameBytes(ReadBytes(work / "rules.txt"), Replaced(sample, kScoutCost, "[ATScout]\r\nTechLevel = 1\r\nCost = 41\r\n"));
  }));
  EXPECT_FALSE(editor->Marked(L"Outlook1", kInfantry, kScoutItem));
}

TEST_F(UnitsWindow, ACellEditedInPlaceIsSavedByteForByteAndEscDropsAnEditThenCloses) {
  ASSERT_NO_FATAL_FAILURE(OpenOnSample());
  ToColumn(kCost);
  editor->PressKey(table, VK_F2);
  ASSERT_NE(CellEdit(), nullptr);
  EXPECT_EQ(editor->Text(CellEdit()), L"40");
  editor->Type(L"CellEdit", L"41", L"UnitsWindow");
  editor->PressKey(CellEdit(), VK_RETURN);  // stores, and moves down
  EXPECT_EQ(CellEdit(false), nullptr);
  EXPECT_TRUE(Shows(0, kCost, L"41"));
  EXPECT_TRUE(editor->Marked(L"Outlook1", kInfantry, kScoutItem));

  // Typing on the cell below opens its edit with what was typed; Esc drops it.
  editor->PostChar(table, L'9');
  ASSERT_NE(CellEdit(), nullptr);
  EXPECT_EQ(editor->Text(CellEdit()), L"9");
  editor->PressKey(CellEdit(), VK_ESCAPE);
  EXPECT_EQ(CellEdit(false), nullptr);
  EXPECT_TRUE(Shows(1, kCost, L"90"));
  EXPECT_TRUE(Shown(1));

  editor->ChooseMenu(L"Save file");
  EXPECT_TRUE(Eventually([&] {
    return SameBytes(ReadBytes(work / "rules.txt"), Replaced(sample, kScoutCost, "[ATScout]\r\nTechLevel = 1\r\nCost = 41\r\n"));
  }));
  // With no edit open, Esc closes the window.
  editor->PressKey(table, VK_ESCAPE);
  EXPECT_TRUE(Shown(0));
}

// Typing on a page that a cell edit reaches is stored first, and the edit, the latest change, wins: the
// field shows it and the save writes it.
TEST_F(UnitsWindow, ACellEditWinsOverOlderTypingOnThePage) {
  ASSERT_NO_FATAL_FAILURE(OpenOnSample());
  ShowScout();
  editor->Type(L"ACost", L"111");
  ToColumn(kCost);
  editor->PressKey(table, VK_F2);
  ASSERT_NE(CellEdit(), nullptr);
  editor->Type(L"CellEdit", L"222", L"UnitsWindow");
  editor->PressKey(CellEdit(), VK_RETURN);
  EXPECT_TRUE(Shows(0, kCost, L"222"));
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->Text(L"ACost") == L"222"); }));
  editor->ChooseMenu(L"Save file");
  EXPECT_TRUE(Eventually([&] {
    return SameBytes(ReadBytes(work / "rules.txt"), Replaced(sample, kScoutCost, "[ATScout]\r\nTechLevel = 1\r\nCost = 222\r\n"));
  }));
}

// The Atreides palace's section has no Speed line: its cell takes no typing. The construction yard's has
// no BuildTime line either: the page's controls for them are closed. The Harkonnen palace's Speed line goes after the read (another program's
// save): the save asks before it leaves that value unsaved, and the status line counts it.
TEST_F(UnitsWindow, AFieldWithoutALineIsRefusedAndItsValueNotSaved) {
  const std::string rules = "; rules\r\n[ATScout]\r\nCost = 40\r\nBuildTime = 120\r\nSpeed = 4\r\nHealth = 120\r\n"
                            "[ATConYard]\r\nCost = 2000\r\nHealth = 4000\r\n[ATPalace]\r\nCost = 1000\r\nHealth = 3000\r\n"
                            "[HKPalace]\r\nCost = 1100\r\nSpeed = 3\r\n";
  StartWith(rules);
  editor->ChooseMenu(L"All units");
  ASSERT_TRUE(Shown(1));
  window = *editor->TopWindow(L"UnitsWindow", true);
  table = editor->Control(L"UnitsTable", L"UnitsWindow");
  editor->Type(L"UnitsFilter", L"Palace", L"UnitsWindow");
  ASSERT_TRUE(Shows(0, kHouse, L"Atreides"));
  ASSERT_TRUE(Shows(1, kHouse, L"Harkonnen"));
  // A posted character goes before the input of a click still queued: each waits for its click.
  const auto onRow = [&](int row) {
    return Eventually([&] {
      return ::testing::AssertionResult(::SendMessageW(table, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED) == row);
    });
  };
  editor->ClickCell(table, 1, kSpeed);
  ASSERT_TRUE(onRow(1));
  editor->ClickCell(table, 0, kSpeed);
  ASSERT_TRUE(onRow(0));
  editor->PostChar(table, L'5');  // refused with a beep: no edit opens
  editor->ClickCell(table, 1, kSpeed);
  ASSERT_TRUE(onRow(1));
  editor->PostChar(table, L'7');
  ASSERT_NE(CellEdit(), nullptr);
  editor->PressKey(CellEdit(), VK_RETURN);
  EXPECT_TRUE(Shows(1, kSpeed, L"7"));
  EXPECT_EQ(Cell(0, kSpeed), L"");

  editor->ClickHeader(L"Outlook1", 0);
  editor->ClickItem(L"Outlook1", 0, 0);  // "Construction yard"
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(!editor->Enabled(L"ABuildTime")); }));
  EXPECT_FALSE(editor->Enabled(L"ASpeed"));
  EXPECT_TRUE(editor->Enabled(L"ACost"));

  const std::string withoutSpeed = Replaced(rules, "Cost = 1100\r\nSpeed = 3\r\n", "Cost = 1100\r\n");
  WriteBytes(work / "rules.txt", withoutSpeed);
  for (const wchar_t* answer : {L"Cancel", L"Save the others"}) {
    editor->ChooseMenu(L"Save file");
    const std::optional<TQuestionBox> box = editor->AnswerQuestion(answer);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Text, L"1 value cannot be saved to rules.txt, which has no line for it: Harkonnen Palace Speed 7.");
    EXPECT_EQ(box->Buttons, (std::vector<std::wstring>{L"Save the others", L"Cancel"}));
    EXPECT_EQ(box->DefaultButton, L"Cancel");
    EXPECT_TRUE(box->OverMainWindow);
  }
  EXPECT_TRUE(Eventually([&] {
    return ::testing::AssertionResult(editor->Text(L"StatusBar1") ==
                                      L"Saved to " + InWindowsForm(work / "rules.txt") +
                                          L" \u00B7 1 unit changed \u00B7 1 value not saved: rules.txt has no line for it");
  }));
  EXPECT_TRUE(SameBytes(ReadBytes(work / "rules.txt"), withoutSpeed));
}

TEST_F(UnitsWindow, ABlockPastedFromTheClipboardAndCopiedBack) {
  ASSERT_NO_FATAL_FAILURE(OpenOnSample());
  editor->ClickCell(table, 0, kCost);  // as the keys that follow, the user's own input
  PutOnClipboard(L"41\t121\r\n91\t95\r\n");
  editor->PressWith(VK_CONTROL, 'V', window);
  EXPECT_TRUE(Shows(0, kCost, L"41"));
  EXPECT_TRUE(Shows(0, kBuildTime, L"121"));
  EXPECT_TRUE(Shows(1, kCost, L"91"));
  EXPECT_TRUE(Shows(1, kBuildTime, L"95"));

  // Past the last column: refused as a whole, and nothing changes.
  PutOnClipboard(L"1\t2\t3\t4\t5\r\n");
  editor->PressWith(VK_CONTROL, 'V', window);
  ASSERT_TRUE(editor->TakeErrorBox());
  EXPECT_TRUE(Shows(0, kCost, L"41"));

  editor->PressWith(VK_SHIFT, VK_RIGHT, window);
  editor->PressWith(VK_CONTROL, 'C', window);
  EXPECT_TRUE(Eventually([] {
    const std::wstring text = ClipboardText();
    return ::testing::AssertionResult(text == L"41\t121\r\n") << "the clipboard holds " << fs::path(text).string();
  }));
}

TEST_F(UnitsWindow, ComparedWithAFileWhoseValuesAreTakenAndSaved) {
  ASSERT_NO_FATAL_FAILURE(OpenOnSample());
  const std::string other = Replaced(Replaced(sample, kScoutCost, "[ATScout]\r\nTechLevel = 1\r\nCost = 45\r\n"),
                                     "Cost = 90", "Cost = 95");
  WriteBytes(work / "other.txt", other);
  editor->Click(L"CompareWith", L"UnitsWindow");  // drops its sources; the third is "A file..."
  ASSERT_TRUE(editor->WaitForPopupMenu());
  for (const WPARAM key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}) editor->PressKey(window, key);
  ASSERT_TRUE(editor->AnswerFileDialog(L"other.txt"));
  // Reading the file and showing the columns beside it takes a while on a busy machine.
  const auto columns = [&](std::size_t count) {
    return Eventually([&] { return ::testing::AssertionResult(editor->ColumnCaptions(table).size() == count); },
                      15000);
  };
  if (!columns(11)) {
    const std::optional<TErrorBox> box = editor->TakeErrorBox();
    FAIL() << "no compared columns; " << (box ? fs::path(box->Text).string() : "no error box") << "; source line "
           << fs::path(editor->Text(L"CompareSource", L"UnitsWindow")).string() << "; "
           << editor->ColumnCaptions(table).size() << " columns";
  }
  EXPECT_EQ(editor->ColumnCaptions(table)[kComparedCost].rfind(L"Cost \u00B7 ", 0), 0u);
  EXPECT_TRUE(Shows(0, kCost, L"40"));
  EXPECT_TRUE(Shows(0, kComparedCost, L"45"));
  EXPECT_NE(editor->Text(L"CompareSource", L"UnitsWindow").find(L"other.txt"), std::wstring::npos);

  editor->Click(L"OnlyDifferences", L"UnitsWindow");
  ASSERT_EQ(editor->RowCount(table), 2);
  editor->ClickCell(table, 0, kUnit);
  editor->PressWith(VK_CONTROL, 'A', window);  // every cell of both rows
  editor->Click(L"TakeCompared", L"UnitsWindow");
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->RowCount(table) == 0); }));
  editor->Click(L"StopComparing", L"UnitsWindow");
  EXPECT_TRUE(columns(7));
  EXPECT_TRUE(Shows(0, kCost, L"45"));
  editor->ChooseMenu(L"Save file");
  EXPECT_TRUE(Eventually([&] { return SameBytes(ReadBytes(work / "rules.txt"), other); }));
}

// Typing in a cell without Enter is unsaved work: the status line counts it, closing the main window asks
// and keeps it on Cancel, its Save writes it; "Save file" writes it; the table's title-bar X stores it, and a
// text the cell refuses keeps the window open with its edit.
TEST_F(UnitsWindow, TypingInACellIsUnsavedWorkThatClosingAsksAboutAndSavingWrites) {
  ASSERT_NO_FATAL_FAILURE(OpenOnSample());
  ASSERT_NO_FATAL_FAILURE(TypeInCell(0, kCost, L"888"));
  EXPECT_TRUE(Eventually([&] {
    const std::wstring status = editor->Text(L"StatusBar1");
    return ::testing::AssertionResult(status.ends_with(L"\u00B7 1 unit with typing not Set")) << fs::path(status).string();
  }));
  editor->ChooseMenu(L"Save file");
  EXPECT_TRUE(Eventually([&] {
    return SameBytes(ReadBytes(work / "rules.txt"), Replaced(sample, kScoutCost, "[ATScout]\r\nTechLevel = 1\r\nCost = 888\r\n"));
  }));
  EXPECT_EQ(CellEdit(false), nullptr);
  EXPECT_TRUE(editor->Text(L"StatusBar1").ends_with(L"no unsaved changes"));

  // The title-bar X stores the cell's typing as the window closes.
  editor->ChooseMenu(L"All units");
  ASSERT_TRUE(Shown(1));
  ASSERT_NO_FATAL_FAILURE(TypeInCell(1, kCost, L"555"));
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(Shown(0));
  EXPECT_TRUE(Shows(1, kCost, L"555"));

  // Refused: the window stays, with the edit and its text.
  editor->ChooseMenu(L"All units");
  ASSERT_TRUE(Shown(1));
  ASSERT_NO_FATAL_FAILURE(TypeInCell(1, kSpeed, L"fast"));
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  const std::optional<TErrorBox> refused = editor->TakeErrorBox();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Text, L"'fast' is not a valid integer value.");
  EXPECT_TRUE(Shown(1));
  ASSERT_NE(CellEdit(), nullptr);
  EXPECT_EQ(editor->Text(CellEdit()), L"fast");
  editor->PressKey(CellEdit(), VK_ESCAPE);  // Esc drops it
  EXPECT_EQ(CellEdit(false), nullptr);

  // 777 typed without Enter, then the main window closes (as Alt+F4 closes it): it asks, Cancel keeps the
  // typing, Save writes it.
  ASSERT_NO_FATAL_FAILURE(TypeInCell(0, kCost, L"777"));
  editor->Close();
  ASSERT_TRUE(editor->AnswerQuestion(L"Cancel"));
  EXPECT_TRUE(::IsWindowVisible(editor->Main()));
  ASSERT_NE(CellEdit(), nullptr);
  EXPECT_EQ(editor->Text(CellEdit()), L"777");
  editor->Close();
  ASSERT_TRUE(editor->AnswerQuestion(L"Save"));
  EXPECT_FALSE(editor->TakeErrorBox()) << "the save went through";
  EXPECT_TRUE(editor->WaitForExit());
  const std::string saved = ReadBytes(work / "rules.txt");
  EXPECT_NE(saved.find("[ATScout]\r\nTechLevel = 1\r\nCost = 777\r\n"), std::string::npos);
  EXPECT_EQ(saved.find("Cost = 888"), std::string::npos);
}

// A comparison with the working file follows a save into it: the saved change differs no more.
TEST_F(UnitsWindow, AComparisonFollowsASaveIntoItsFile) {
  ASSERT_NO_FATAL_FAILURE(OpenOnSample());
  editor->Click(L"CompareWith", L"UnitsWindow");  // drops its sources; the third is "A file..."
  ASSERT_TRUE(editor->WaitForPopupMenu());
  for (const WPARAM key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}) editor->PressKey(window, key);
  ASSERT_TRUE(editor->AnswerFileDialog(L"rules.txt"));
  ASSERT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->ColumnCaptions(table).size() == 11); },
                         15000));
  editor->ClickCell(table, 0, kCost);
  editor->PressKey(table, VK_F2);
  ASSERT_NE(CellEdit(), nullptr);
  editor->Type(L"CellEdit", L"41", L"UnitsWindow");
  editor->PressKey(CellEdit(), VK_RETURN);
  EXPECT_TRUE(Shows(0, kCost, L"41"));
  EXPECT_TRUE(Shows(0, kComparedCost, L"40"));

  editor->ChooseMenu(L"Save file");
  EXPECT_TRUE(Shows(0, kComparedCost, L"41"));
  editor->Click(L"OnlyDifferences", L"UnitsWindow");
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->RowCount(table) == 0); }));
}

// "Stop comparing" clears "Only differences" with the comparison: comparing again shows every row, and
// the box says so.
TEST_F(UnitsWindow, OnlyDifferencesIsClearedByStopComparing) {
  ASSERT_NO_FATAL_FAILURE(OpenOnSample());
  const HWND only = editor->Control(L"OnlyDifferences", L"UnitsWindow");
  const auto checked = [&] { return ::SendMessageW(only, BM_GETCHECK, 0, 0) == BST_CHECKED; };
  const auto compareWithValuesLastRead = [&] {
    editor->Click(L"CompareWith", L"UnitsWindow");  // drops its sources; the first is "Values last read"
    ASSERT_TRUE(editor->WaitForPopupMenu());
    for (const WPARAM key : {VK_DOWN, VK_RETURN}) editor->PressKey(window, key);
    ASSERT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->ColumnCaptions(table).size() == 11); },
                           15000));
  };
  ASSERT_NO_FATAL_FAILURE(compareWithValuesLastRead());
  editor->Click(L"OnlyDifferences", L"UnitsWindow");
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->RowCount(table) == 0); }));
  EXPECT_TRUE(checked());
  editor->Click(L"StopComparing", L"UnitsWindow");
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->ColumnCaptions(table).size() == 7); }));
  EXPECT_FALSE(checked());
  EXPECT_FALSE(::IsWindowEnabled(only));
  ASSERT_NO_FATAL_FAILURE(compareWithValuesLastRead());
  EXPECT_FALSE(checked());
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->RowCount(table) == 88); }));
}

TEST_F(UnitsWindow, ABulkChangeThroughItsBoxWithAPreview) {
  ASSERT_NO_FATAL_FAILURE(OpenOnSample());
  editor->ClickCell(table, 0, kCost);  // as the keys that follow, the user's own input
  editor->PressWith(VK_SHIFT, VK_DOWN, window);  // the costs of the first two units
  editor->Click(L"ChangeBy", L"UnitsWindow");
  ASSERT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->VisibleTopWindows(L"ChangeByBox") == 1); }));
  editor->Type(L"BulkAmount", L"10", L"ChangeByBox");  // "By N %", chosen at first
  ASSERT_EQ(editor->Text(L"BulkAmount", L"ChangeByBox"), L"10");
  EXPECT_TRUE(Eventually([&] {
    const std::wstring preview = editor->Text(L"BulkPreview", L"ChangeByBox");
    return ::testing::AssertionResult(preview.find(L"Scout Cost: 40 \u2192 44") != std::wstring::npos &&
                                      preview.find(L"Kindjal infantry Cost: 90 \u2192 99") != std::wstring::npos)
           << "the preview says " << fs::path(preview).string();
  }));
  editor->Click(L"OkButton", L"ChangeByBox");
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->VisibleTopWindows(L"ChangeByBox") == 0); }));
  EXPECT_TRUE(Shows(0, kCost, L"44"));
  EXPECT_TRUE(Shows(1, kCost, L"99"));
  EXPECT_TRUE(Shows(0, kHealth, L"120"));
}

// A box, an error box or a file dialog raised from the table belongs to its window, which is the active one
// again once it closes: the keys that follow reach the table, not the main window.
TEST_F(UnitsWindow, WhatTheTableRaisesGivesItsWindowTheFocusBack) {
  ASSERT_NO_FATAL_FAILURE(OpenOnSample());
  const auto activeAgain = [&](const char* after) {
    return Eventually([&] {
      wchar_t title[64]{};
      ::GetWindowTextW(::GetForegroundWindow(), title, 64);
      return ::testing::AssertionResult(::GetForegroundWindow() == window)
             << "the window of all units is not active after " << after << ", but \"" << fs::path(title).string()
             << "\" is";
    });
  };
  editor->ClickCell(table, 0, kCost);
  editor->Click(L"ChangeBy", L"UnitsWindow");
  ASSERT_TRUE(Eventually([&] { return ::testing::AssertionResult(editor->VisibleTopWindows(L"ChangeByBox") == 1); }));
  const HWND box = *editor->TopWindow(L"ChangeByBox", true);
  EXPECT_EQ(::GetWindow(box, GW_OWNER), window);
  // An amount refused at OK: the error box belongs to the box, which stays open and takes no other input.
  editor->Type(L"BulkAmount", L"x", L"ChangeByBox");
  editor->Click(L"OkButton", L"ChangeByBox");
  const std::optional<TErrorBox> notAnAmount = editor->TakeErrorBox();
  ASSERT_TRUE(notAnAmount);
  EXPECT_EQ(notAnAmount->Owner, box);
  EXPECT_TRUE(Eventually([&] { return ::testing::AssertionResult(::GetForegroundWindow() == box); }));
  editor->Click(L"CancelButton", L"ChangeByBox");
  EXPECT_TRUE(activeAgain("the box of Change by"));

  editor->ClickCell(table, 0, kCost);
  PutOnClipboard(L"1\t2\t3\t4\t5\r\n");  // past the last column: refused
  editor->PressWith(VK_CONTROL, 'V', window);
  const std::optional<TErrorBox> refused = editor->TakeErrorBox();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Owner, window);
  EXPECT_TRUE(activeAgain("the error box"));

  editor->Click(L"CompareWith", L"UnitsWindow");  // drops its sources; the third is "A file..."
  ASSERT_TRUE(editor->WaitForPopupMenu());
  for (const WPARAM key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}) editor->PressKey(window, key);
  ASSERT_TRUE(editor->AnswerFileDialog(L"rules.txt"));
  EXPECT_TRUE(activeAgain("the file dialog"));

  WriteBytes(work / "none.txt", "[Nothing]\r\nCost = 1\r\n");
  editor->Click(L"CompareWith", L"UnitsWindow");  // drops its sources; the third is "A file..."
  ASSERT_TRUE(editor->WaitForPopupMenu());
  for (const WPARAM key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}) editor->PressKey(window, key);
  ASSERT_TRUE(editor->AnswerFileDialog(L"none.txt"));
  const std::optional<TErrorBox> none = editor->TakeErrorBox();  // the file holds none of the units
  ASSERT_TRUE(none);
  EXPECT_NE(none->Text.find(L"none.txt"), std::wstring::npos);
  EXPECT_EQ(none->Owner, window);
  EXPECT_TRUE(activeAgain("the file dialog and its error box"));
}

}  // namespace
}  // namespace klvr::test
