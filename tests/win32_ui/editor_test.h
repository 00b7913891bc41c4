// What the tests of the editor's Windows window share: the sample, byte comparisons, a bounded wait, and
// the fixture that starts the editor in a folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/field_text.h"
#include "tests/support/temp_dir.h"
#include "tests/win32_ui/editor_window.h"

namespace klvr::test {

constexpr int kInfantry = 2;  // the Atreides bar's category of "Scout"
constexpr int kScoutItem = 0;

inline std::wstring Wide(std::string_view ansi) {
  const std::u16string text = FieldText(ansi);
  return {text.begin(), text.end()};
}

// The sample the editor is shipped with: KLVR_SAMPLE, else the source tree's.
inline std::filesystem::path SampleFolder() {
  if (const char* named = std::getenv("KLVR_SAMPLE"); named != nullptr && *named != '\0') return HostPath(named);
  return HostPath(KLVR_SOURCE_DIR) / "assets" / "sample";
}

inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("no " + from);
  return text.replace(at, from.size(), to);
}

// A file as the editor names it in its boxes.
inline std::wstring InWindowsForm(const std::filesystem::path& file) { return std::filesystem::absolute(file).make_preferred().wstring(); }

// Equal bytes; otherwise where they part, rather than two whole files.
inline ::testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  const auto at =
      static_cast<std::size_t>(std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first - got.begin());
  return ::testing::AssertionFailure() << "the bytes part at " << at << ": got \"" << got.substr(at, 40)
                                       << "\", want \"" << want.substr(at, 40) << "\"";
}

// What check says; a failure, not the end of the test, where it throws: reading a file at the moment
// the editor puts its new copy in place can fail, and the next try then reads the new copy.
template <class F>
::testing::AssertionResult Checked(F& check) {
  try {
    return check();
  } catch (const std::exception& error) {
    return ::testing::AssertionFailure() << error.what();
  }
}

// A menu command runs after the keys that chose it, so what it does is waited for, within a bound.
template <class F>
::testing::AssertionResult Eventually(F check, DWORD patience = 5000) {
  const DWORD deadline = ::GetTickCount() + patience;
  ::testing::AssertionResult result = Checked(check);
  while (!result && ::GetTickCount() < deadline) {
    ::Sleep(50);
    result = Checked(check);
  }
  return result;
}

class EditorWindow : public ::testing::Test {
 protected:
  void StartWith(const std::string& rules) {
    WriteBytes(work / "rules.txt", rules);
    editor.emplace(work.Path());
  }
  void StartWithSample() {
    std::filesystem::copy_file(SampleFolder() / "ArtIni.txt", work / "ArtIni.txt");
    StartWith(ReadBytes(SampleFolder() / "rules.txt"));
  }
  // The Atreides "Scout", picked with the mouse.
  void ShowScout() {
    editor->ClickHeader(L"Outlook1", kInfantry);
    editor->ClickItem(L"Outlook1", kInfantry, kScoutItem);
  }
  // A click with the mouse in the middle of the control.
  void ClickMiddleOf(const std::wstring& control) {
    RECT place;
    ::GetWindowRect(editor->Control(control), &place);
    editor->ClickScreenAt({(place.left + place.right) / 2, (place.top + place.bottom) / 2});
  }
  // The controls the focus goes to with each of steps presses of Tab, from where it is.
  std::vector<std::wstring> TabOrder(int steps) {
    std::vector<std::wstring> order;
    for (int i = 0; i < steps; ++i) {
      editor->PressKey(editor->Control(editor->FocusedControl()), VK_TAB);
      order.push_back(editor->FocusedControl());
    }
    return order;
  }

  TTempDir work;
  std::optional<TEditorWindow> editor;
};

}  // namespace klvr::test
