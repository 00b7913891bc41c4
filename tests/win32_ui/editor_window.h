// klvr-ie.exe started in a folder of its own and driven from this process as a user drives it: its
// controls found by their design names, clicked, typed into and read through window messages. Every
// wait is bounded, and the editor is ended on every path.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace klvr::test {

// The error box: its caption and text, whether its owner is the main window and whether it opened over
// it (centred on the main window).
struct TErrorBox {
  std::wstring Caption;
  std::wstring Text;
  bool OwnedByMainWindow = false;
  bool OverMainWindow = false;
  HWND Owner = nullptr;
};

// A path named from outside (an environment variable, the build): a Linux path under Wine is on Wine's
// drive for the Linux root.
std::filesystem::path HostPath(std::string path);

// A question box as it stood before it was answered: its caption, its text, its buttons' captions
// (access keys dropped), which one is the default, and whether it opened over the main window, owned by it.
struct TQuestionBox {
  std::wstring Caption;
  std::wstring Text;
  std::vector<std::wstring> Buttons;
  std::wstring DefaultButton;
  bool OverMainWindow = false;
};

// A file dialog as it stood before it was answered: its caption and the name in its file name field.
struct TFileDialog {
  std::wstring Caption;
  std::wstring Name;
};

class TEditorWindow {
 public:
  // Starts the editor (the program KLVR_IE names, else the one built beside this test) in folder, and
  // waits for its main window or an error box.
  explicit TEditorWindow(const std::filesystem::path& folder);
  ~TEditorWindow();
  TEditorWindow(const TEditorWindow&) = delete;
  TEditorWindow& operator=(const TEditorWindow&) = delete;

  HWND Main() const { return main_; }
  // A control of a form (the main window "Form1", the About box "Form2") by its design name; fails the
  // test if missing. The names are the form's own: both forms have a "Button1".
  HWND Control(const std::wstring& name, const std::wstring& form = L"Form1") const;
  // The same, or nothing where there is none.
  std::optional<HWND> FindControl(const std::wstring& name, const std::wstring& form = L"Form1") const;
  std::optional<HWND> TopWindow(const std::wstring& name, bool visibleOnly) const;
  int VisibleTopWindows(const std::wstring& name) const;

  // True when a popup menu of the editor is open within a few seconds.
  bool WaitForPopupMenu() const;
  // The error box if one comes within a few seconds; then OK closes it.
  std::optional<TErrorBox> TakeErrorBox();
  // The question box if one comes within a few seconds; then the button of that caption answers it, or
  // Esc when the caption is empty.
  std::optional<TQuestionBox> AnswerQuestion(const std::wstring& button);
  // The common file dialog if one comes within a few seconds; then name is typed into its file name
  // field and its OK button clicked.
  std::optional<TFileDialog> AnswerFileDialog(const std::wstring& name);
  // Asks the main window to close, as the title bar, Alt+F4 and the task bar do.
  void Close();
  // Whether the bar shows the item as a unit with unsaved changes.
  bool Marked(const std::wstring& bar, int category, int item) const;

  void ShowPage(int index);
  // The bar's header of category, clicked with the mouse.
  void ClickHeader(const std::wstring& bar, int category);
  void ClickItem(const std::wstring& bar, int category, int item);
  // The click without waiting for what it does, for a click that asks a question first.
  void StartClickItem(const std::wstring& bar, int category, int item);
  void Key(HWND control, WPARAM key);
  // A key pressed as the user presses it, through the editor's message loop.
  void PressKey(HWND control, WPARAM key);
  void Type(const std::wstring& field, const std::wstring& text, const std::wstring& form = L"Form1");
  // A character typed into a control, as the keyboard's WM_CHAR, through the editor's message loop.
  void PostChar(HWND control, wchar_t c);
  // A click of the mouse at a point of the screen and typing on the keyboard, as the user's own input:
  // the window under the point takes the click, the control with the focus the keys.
  void ClickScreenAt(POINT point);
  void TypeOnKeyboard(const std::wstring& text);
  // Alt held down while a key is pressed, in the main window: a menu's access key.
  void PressAltWith(WORD key);
  // The same with Ctrl, in the window that is in front: a shortcut.
  void PressCtrlWith(WORD key);
  // A key pressed with a modifier held (VK_CONTROL, VK_SHIFT), as the user's own input, in a window of
  // the editor made the active one.
  void PressWith(WORD modifier, WORD key, HWND window);

  // The table of the window of all units, a ListView, read as a screen reader reads it: its rows, its
  // columns' captions, a cell's text, and a column's sort arrow (1 up, -1 down, 0 none).
  int RowCount(HWND table) const;
  std::vector<std::wstring> ColumnCaptions(HWND table) const;
  std::wstring CellText(HWND table, int row, int column) const;
  int SortArrow(HWND table, int column) const;
  // A click of the mouse on a column's header, or on a cell (as the user's own input).
  void ClickColumnHeader(HWND table, int column);
  void ClickCell(HWND table, int row, int column);  // returns once the cell's row has the focus
  void Click(const std::wstring& button, const std::wstring& form = L"Form1");
  void ChooseMenu(const std::wstring& caption);
  std::wstring Text(const std::wstring& control, const std::wstring& form = L"Form1") const;
  std::wstring Text(HWND control) const;
  int SliderPosition(const std::wstring& slider) const;
  // The design name of the control that has the keyboard focus, empty if it has none.
  std::wstring FocusedControl() const;
  bool Enabled(const std::wstring& control) const { return ::IsWindowEnabled(Control(control)) != FALSE; }
  // True when the main window is shown within a few seconds.
  bool WaitForMainWindow() const;
  // True when the editor ended within a few seconds.
  bool WaitForExit();

 private:
  // Sends a message and waits for it to be handled; false when it is still running after a short while,
  // as when the handler shows the error box.
  bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT milliseconds = 5000) const;
  std::optional<HWND> FindErrorBox() const;
  // The centre of the item of the bar, in the bar's client coordinates, for a mouse message.
  std::optional<LPARAM> ItemPoint(HWND bar, int category, int item) const;
  // Whether a box the editor shows is owned by its main window and centred on it.
  bool OverMainWindow(HWND box) const;

  PROCESS_INFORMATION process_{};
  HWND main_ = nullptr;
};

}  // namespace klvr::test
