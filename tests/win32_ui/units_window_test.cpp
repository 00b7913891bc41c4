// The window of all units as a user drives it: one window however often it is asked for, a sort by a
// header click, the filter, a cell edited in place and saved down to the bytes, Esc dropping an edit and
// then closing the window, typing in a cell as unsaved work, a block pasted from the clipboard and copied
// back, a comparison with a file whose values are taken, and a bulk change through its box.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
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
              kHealth = Shown(TColumnId::Health), kSpeed = Shown(TColumnId::Speed);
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

}  // namespace
}  // namespace klvr::test
