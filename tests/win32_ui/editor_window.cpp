/*
 * Runs the editor as a separate process and drives it from outside with window messages and
 * synthetic input. The constructor starts it and waits for the main window; the later calls work
 * on the process and window handles kept there, and the destructor ends the process. Controls are
 * found by the name the editor attaches to them. Sent messages wait for the editor, within a
 * bound, while posted ones return at once, which is needed where an action opens a box that the
 * test must answer next. Data of the common controls is fetched through memory allocated inside
 * the editor.
 */
#include "tests/win32_ui/editor_window.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "editor/main_menu.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// The name our windows give their controls (ui/win32/control_names.h).
constexpr wchar_t kNameProperty[] = L"KlvrName";
// The category bar's question where a header or item lies (ui/win32/category_bar.h).
constexpr UINT kWhereIsMessage = WM_APP + 1;
// Asks the bar whether an item is marked: category and item are the two parameters, and a result
// other than zero means yes. The editor's bar must use the same number.
constexpr UINT kIsMarkedMessage = WM_APP + 2;
// An upper bound and not a delay: WaitFor returns as soon as its condition holds.
constexpr auto kPatience = milliseconds(8000);
// The first program in a Wine prefix starts Wine's own services first, which on a busy machine takes
// longer than any later wait.
constexpr auto kStartPatience = milliseconds(30000);

// The editor to drive: KLVR_IE, a Windows path or under Wine a Linux one; else the one built here.
fs::path EditorProgram() {
  // A variable that is set but empty counts as not set.
  if (const char* named = std::getenv("KLVR_IE"); named != nullptr && *named != '\0') return HostPath(named);
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  // Strips the program's name and two folders: from build\tests\win32_ui\test.exe the way leads to
  // build\app\klvr-ie.exe.
  return fs::path(self).parent_path().parent_path().parent_path() / "app" / "klvr-ie.exe";
}

std::wstring NameOf(HWND window) {
  // The property holds a global atom rather than a pointer, because a pointer of the editor's
  // would mean nothing here, while a global atom's name can be read from any process.
  const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(::GetPropW(window, kNameProperty)));
  if (atom == 0) return {};
  wchar_t name[256];
  const UINT length = ::GlobalGetAtomNameW(atom, name, 256);
  return std::wstring(name, length);
}

// Carries the process to look for into the enumeration callback and the windows found back out,
// through its single LPARAM.
struct TProcessWindows {
  DWORD ProcessId;
  std::vector<HWND> Found;
};

BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM search) {
  auto* windows = reinterpret_cast<TProcessWindows*>(search);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner == windows->ProcessId) windows->Found.push_back(window);
  // TRUE keeps the enumeration going, so all windows of the process are collected.
  return TRUE;
}

// Hidden windows are included; callers that need visible ones test for it. The list is a snapshot,
// and a window in it may be gone by the time it is used.
std::vector<HWND> TopWindowsOf(DWORD processId) {
  TProcessWindows search{processId, {}};
  ::EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

BOOL CALLBACK CollectChildWindow(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}

// EnumChildWindows goes down through all levels, which NameFieldOf needs to find an edit control
// inside a combo box.
std::vector<HWND> ChildWindowsOf(HWND parent) {
  std::vector<HWND> children;
  ::EnumChildWindows(parent, CollectChildWindow, reinterpret_cast<LPARAM>(&children));
  return children;
}

// Name refers to the caller's string, so the struct must not outlive the call to FindByName that
// fills it.
struct TNamedWindow {
  const std::wstring& Name;
  HWND Found;
};

BOOL CALLBACK MatchName(HWND window, LPARAM search) {
  auto* named = reinterpret_cast<TNamedWindow*>(search);
  if (NameOf(window) != named->Name) return TRUE;
  named->Found = window;
  // FALSE ends the enumeration at the first match; the null Found is what tells the caller that
  // there was none.
  return FALSE;
}

std::optional<HWND> FindByName(HWND parent, const std::wstring& name) {
  TNamedWindow search{name, nullptr};
  ::EnumChildWindows(parent, MatchName, reinterpret_cast<LPARAM>(&search));
  if (search.Found == nullptr) return std::nullopt;
  return search.Found;
}

// Makes a window of the editor's the active one, as a click on it would; sharing the editor's input
// state for the moment is what lets another process do that.
void Activate(HWND window) {
  const DWORD editorThread = ::GetWindowThreadProcessId(window, nullptr);
  const DWORD ownThread = ::GetCurrentThreadId();
  ::AttachThreadInput(ownThread, editorThread, TRUE);
  ::SetForegroundWindow(window);
  ::SetActiveWindow(window);
  ::AttachThreadInput(ownThread, editorThread, FALSE);
}

// Posted keys pass through the editor's message loop, where accelerators and dialog keys are
// handled; sent ones would go past it. The last parameter is a repeat count of 1, and for the
// release the two top bits say that the key was down and is going up.
void PostKey(HWND window, WPARAM key) {
  ::PostMessageW(window, WM_KEYDOWN, key, 1);
  ::PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

// Widens byte by byte, which is right for ASCII only.
std::wstring Wide(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

std::wstring ClassOf(HWND window) {
  wchar_t name[64];
  return std::wstring(name, static_cast<std::size_t>(::GetClassNameW(window, name, 64)));
}

// Waits, bounded, for a condition.
template <class F>
bool WaitFor(F condition, milliseconds patience = kPatience) {
  // The steady clock is not moved by changes of the system time. The condition is tried before the
  // deadline is looked at, so it gets at least one try, and then again about every 20 ms.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return true;
}

// A block of the editor's memory, for the common controls' messages that take a pointer, which means
// nothing in another process: what the control writes there is read back from it.
class TRemoteMemory {
 public:
  // Failure is reported and leaves a null address, on which Write and Read do nothing. The process
  // handle is borrowed and must stay open as long as this object.
  TRemoteMemory(HANDLE process, std::size_t size)
      : process_(process), at_(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {
    if (at_ == nullptr) ADD_FAILURE() << "no memory in the editor: error " << ::GetLastError();
  }
  ~TRemoteMemory() {
    // MEM_RELEASE requires the size 0 and frees the whole block.
    if (at_ != nullptr) ::VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
  }
  TRemoteMemory(const TRemoteMemory&) = delete;
  TRemoteMemory& operator=(const TRemoteMemory&) = delete;

  template <class T>
  T* At(std::size_t offset = 0) const {
    // The result is an address in the editor, good for passing in a message or to Write and Read.
    // Dereferencing it here would touch this process's memory.
    return reinterpret_cast<T*>(static_cast<char*>(at_) + offset);
  }
  void Write(const void* from, std::size_t size, std::size_t offset = 0) const {
    if (at_ != nullptr) ::WriteProcessMemory(process_, At<char>(offset), from, size, nullptr);
  }
  void Read(void* to, std::size_t size, std::size_t offset = 0) const {
    if (at_ != nullptr) ::ReadProcessMemory(process_, At<char>(offset), to, size, nullptr);
  }

 private:
  HANDLE process_;
  void* at_;
};

// Counted in characters; the allocations multiply it by sizeof(wchar_t).
constexpr int kTextRoom = 512;

// Waits five seconds at most. On a timeout the result stays 0, which looks the same as a control's
// answer of 0.
LRESULT SendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 5000, &result);
  return static_cast<LRESULT>(result);
}

HWND HeaderOf(HWND table) { return reinterpret_cast<HWND>(SendTo(table, LVM_GETHEADER, 0, 0)); }

}  // namespace

fs::path HostPath(std::string path) {
  // Wine shows the Linux root as drive Z:, so "/home/a" becomes "Z:\home\a". Other paths only get
  // their slashes turned.
  if (!path.empty() && path.front() == '/') path = "Z:" + path;
  return fs::path(path).make_preferred();
}

TEditorWindow::TEditorWindow(const fs::path& folder) {
  const fs::path program = EditorProgram();
  // Quoted because the path may hold spaces, and kept in a string of its own because
  // CreateProcessW wants a buffer it may write to.
  std::wstring commandLine = L"\"" + program.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The test's folder becomes the editor's working folder, so the files the test put there are the
  // ones it starts with.
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process_)) {
    ADD_FAILURE() << "cannot start " << program.string() << ": error " << ::GetLastError();
    return;
  }
  const bool started = WaitFor([this] {
    // The main window is accepted while still hidden: an error box at start-up can come before the
    // window is shown, and the test needs the handle to check that box.
    if (auto form1 = TopWindow(L"Form1", false)) main_ = *form1;
    return main_ != nullptr && (::IsWindowVisible(main_) || FindErrorBox());
  }, kStartPatience);
  if (!started) ADD_FAILURE() << "the editor's main window did not come";
}

TEditorWindow::~TEditorWindow() {
  if (process_.hProcess == nullptr) return;
  // A timeout of 0 only asks whether the process still runs. After ending it the destructor waits,
  // so that the editor has let go of the test's folder before that is cleared away.
  if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(process_.hProcess, 1);
    ::WaitForSingleObject(process_.hProcess, 5000);
  }
  ::CloseHandle(process_.hThread);
  ::CloseHandle(process_.hProcess);
}

std::optional<HWND> TEditorWindow::TopWindow(const std::wstring& name, bool visibleOnly) const {
  for (HWND window : TopWindowsOf(process_.dwProcessId)) {
    // Forms exist before they are shown, so with visibleOnly false a hidden one is found as well.
    if (NameOf(window) == name && (!visibleOnly || ::IsWindowVisible(window))) return window;
  }
  return std::nullopt;
}

int TEditorWindow::VisibleTopWindows(const std::wstring& name) const {
  int count = 0;
  for (HWND window : TopWindowsOf(process_.dwProcessId)) count += NameOf(window) == name && ::IsWindowVisible(window);
  return count;
}

std::optional<HWND> TEditorWindow::FindControl(const std::wstring& name, const std::wstring& form) const {
  const std::optional<HWND> window = TopWindow(form, false);
  return window ? FindByName(*window, name) : std::nullopt;
}

HWND TEditorWindow::Control(const std::wstring& name, const std::wstring& form) const {
  if (const std::optional<HWND> found = FindControl(name, form)) return *found;
  // A missing control fails the test but does not end it; the null handle goes back to the caller.
  ADD_FAILURE() << "no control named " << fs::path(name).string() << " in " << fs::path(form).string();
  return nullptr;
}

// False means that the editor did not answer in time, as happens when the message opened a box
// that is still waiting. The message itself is not taken back.
bool TEditorWindow::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT milliseconds) const {
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, milliseconds, &result) != 0;
}

std::optional<HWND> TEditorWindow::FindErrorBox() const {
  for (HWND window : TopWindowsOf(process_.dwProcessId)) {
    // #32770 is the window class of all standard dialogs, so this finds message boxes, questions
    // and the file dialog alike.
    if (ClassOf(window) == L"#32770" && ::IsWindowVisible(window)) return window;
  }
  return std::nullopt;
}

bool TEditorWindow::WaitForPopupMenu() const {
  return WaitFor([this] {
    const std::vector<HWND> windows = TopWindowsOf(process_.dwProcessId);
    // #32768 is the system's class for popup menus.
    return std::any_of(windows.begin(), windows.end(),
                       [](HWND window) { return ClassOf(window) == L"#32768" && ::IsWindowVisible(window); });
  });
}

std::optional<TErrorBox> TEditorWindow::TakeErrorBox() {
  std::optional<HWND> box;
  // The assignment inside the condition keeps the handle that ended the wait, so the box is not
  // searched for a second time.
  if (!WaitFor([&] { return (box = FindErrorBox()).has_value(); }, milliseconds(5000))) return std::nullopt;
  TErrorBox seen;
  wchar_t caption[256];
  seen.Caption.assign(caption, static_cast<std::size_t>(::GetWindowTextW(*box, caption, 256)));
  seen.Owner = ::GetWindow(*box, GW_OWNER);
  seen.OwnedByMainWindow = seen.Owner == main_;
  seen.OverMainWindow = OverMainWindow(*box);
  // 0xFFFF is the id a message box gives its text. Everything is read before OK is pressed, since
  // the box is gone after that.
  HWND text = ::GetDlgItem(*box, 0xFFFF);
  if (text != nullptr) seen.Text = Text(text);
  if (seen.Text.empty()) {
    // Where the box's text has another id: the static control with text.
    for (HWND child = ::GetWindow(*box, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
      if (ClassOf(child) == L"Static" && !Text(child).empty()) seen.Text = Text(child);
    }
  }
  ::PostMessageW(::GetDlgItem(*box, IDOK), BM_CLICK, 0, 0);
  // Waits for the box to go, so that the next search cannot find this one again.
  EXPECT_TRUE(WaitFor([&] { return !::IsWindow(*box) || !::IsWindowVisible(*box); })) << "OK did not close the box";
  return seen;
}

namespace {

// The file dialog's name field: its one visible edit control (inside the name's combo box).
std::optional<HWND> NameFieldOf(HWND dialog) {
  for (HWND child : ChildWindowsOf(dialog)) {
    if (ClassOf(child) == L"Edit" && ::IsWindowVisible(child)) return child;
  }
  return std::nullopt;
}

}  // namespace

std::optional<TFileDialog> TEditorWindow::AnswerFileDialog(const std::wstring& name) {
  std::optional<HWND> dialog, field;
  const bool shown = WaitFor([&] {
    dialog = FindErrorBox();
    // The name field is part of the condition: a plain message box has the same window class but
    // no edit control, and is not taken for the file dialog.
    return dialog && (field = NameFieldOf(*dialog)).has_value();
  }, milliseconds(10000));
  if (!shown) return std::nullopt;
  ::Sleep(300);  // the dialog fills its controls after it is shown
  // Taken before the next step overwrites the suggested name.
  const TFileDialog seen{Text(*dialog), Text(*field)};
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutW(*field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()), SMTO_ABORTIFHUNG, 5000,
                        &ignored);
  ::PostMessageW(::GetDlgItem(*dialog, IDOK), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return !::IsWindow(*dialog) || !::IsWindowVisible(*dialog); })) << "the dialog stayed";
  ::WaitForInputIdle(process_.hProcess, 5000);
  return seen;
}

std::optional<TQuestionBox> TEditorWindow::AnswerQuestion(const std::wstring& button) {
  std::optional<HWND> box;
  if (!WaitFor([&] { return (box = FindErrorBox()).has_value(); }, milliseconds(5000))) return std::nullopt;
  ::Sleep(200);  // a task dialog builds its controls after it is shown
  TQuestionBox seen;
  seen.Caption = Text(*box);
  seen.OverMainWindow = OverMainWindow(*box);
  HWND answer = nullptr;
  HWND anyButton = nullptr;
  for (HWND child : ChildWindowsOf(*box)) {
    std::wstring text = Text(child);
    // The longest static text is taken as the question; the icon is a static control too, but has
    // no text to compete with.
    if (ClassOf(child) == L"Static" && text.size() > seen.Text.size()) seen.Text = text;
    if (ClassOf(child) != L"Button" || !::IsWindowVisible(child)) continue;
    // Drops the mark of the access key, so that "&Save" is compared and recorded as "Save".
    std::erase(text, L'&');
    seen.Buttons.push_back(text);
    // The low four bits of a button's style are its kind, so they are cut out before comparing.
    if ((::GetWindowLongW(child, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON) seen.DefaultButton = text;
    if (text == button) answer = child;
    anyButton = child;
  }
  // An empty name stands for Esc. It is posted to a button of the box, whose dialog loop turns the
  // key into Cancel.
  if (button.empty() && anyButton != nullptr) {
    PostKey(anyButton, VK_ESCAPE);
  } else if (answer != nullptr) {
    ::PostMessageW(answer, BM_CLICK, 0, 0);
  } else {
    ADD_FAILURE() << "no button " << fs::path(button).string();
  }
  EXPECT_TRUE(WaitFor([&] { return !::IsWindow(*box) || !::IsWindowVisible(*box); })) << "the box stayed";
  ::WaitForInputIdle(process_.hProcess, 5000);
  return seen;
}

// Posted, so the call returns even when the editor asks about unsaved changes; the test can then
// answer.
void TEditorWindow::Close() { ::PostMessageW(main_, WM_CLOSE, 0, 0); }

bool TEditorWindow::Marked(const std::wstring& bar, int category, int item) const {
  DWORD_PTR marked = 0;
  ::SendMessageTimeoutW(Control(bar), kIsMarkedMessage, category, item, SMTO_NORMAL, 5000, &marked);
  return marked != 0;
}

void TEditorWindow::ShowPage(int index) {
  HWND tabs = Control(L"PageControl1");
  // Going left first makes the result independent of the page on view, as Left on the first tab
  // changes nothing. ShowPage(2) is thus five presses of Left and two of Right.
  for (int i = 0; i < 5; ++i) Key(tabs, VK_LEFT);
  for (int i = 0; i < index; ++i) Key(tabs, VK_RIGHT);
}

// The item -1 means the category's own header.
void TEditorWindow::ClickHeader(const std::wstring& bar, int category) { ClickItem(bar, category, -1); }

std::optional<LPARAM> TEditorWindow::ItemPoint(HWND bar, int category, int item) const {
  DWORD_PTR where = 0;
  ::SendMessageTimeoutW(bar, kWhereIsMessage, category, item, SMTO_NORMAL, 5000, &where);
  // The bar answers with a point packed as a mouse message carries it, x in the low word and y in
  // the high one, or with -1 for an item not on view. The cast makes the unsigned result
  // comparable with -1.
  if (static_cast<LRESULT>(where) != -1) return static_cast<LPARAM>(where);
  ADD_FAILURE() << "item " << item << " of category " << category << " is not on view";
  return std::nullopt;
}

void TEditorWindow::ClickItem(const std::wstring& bar, int category, int item) {
  HWND control = Control(bar);
  if (const std::optional<LPARAM> point = ItemPoint(control, category, item)) {
    Send(control, WM_LBUTTONDOWN, MK_LBUTTON, *point);
    Send(control, WM_LBUTTONUP, 0, *point);
  }
}

// ClickItem with posted messages, for a click that opens a question: sent ones would hold the test
// until the question is answered.
void TEditorWindow::StartClickItem(const std::wstring& bar, int category, int item) {
  HWND control = Control(bar);
  if (const std::optional<LPARAM> point = ItemPoint(control, category, item)) {
    ::PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, *point);
    ::PostMessageW(control, WM_LBUTTONUP, 0, *point);
  }
}

bool TEditorWindow::OverMainWindow(HWND box) const {
  RECT boxPlace;
  RECT mainPlace;
  if (!::GetWindowRect(box, &boxPlace) || !::GetWindowRect(main_, &mainPlace)) return false;
  // A sum of two edges is twice the centre, so half the difference of the sums is the distance of
  // the centres. Spans 100 to 304 and 0 to 400 give |404 - 400| / 2 = 2, which is too far; one
  // pixel is allowed for rounding.
  const auto apart = [](LONG a1, LONG a2, LONG b1, LONG b2) { return std::abs((a1 + a2) - (b1 + b2)) / 2; };
  return ::GetWindow(box, GW_OWNER) == main_ &&
         apart(boxPlace.left, boxPlace.right, mainPlace.left, mainPlace.right) <= 1 &&
         apart(boxPlace.top, boxPlace.bottom, mainPlace.top, mainPlace.bottom) <= 1;
}

// Sent straight to the control, so the key has been handled on return unless the wait timed out,
// but the editor's message loop does not see it. PressKey is for keys that need the loop, such as
// Tab.
void TEditorWindow::Key(HWND control, WPARAM key) {
  Send(control, WM_KEYDOWN, key, 1);
  Send(control, WM_KEYUP, key, 0xC0000001);
}

void TEditorWindow::PressKey(HWND control, WPARAM key) {
  PostKey(control, key);
  std::this_thread::sleep_for(milliseconds(50));
  ::WaitForInputIdle(process_.hProcess, 5000);
}

void TEditorWindow::Type(const std::wstring& field, const std::wstring& text, const std::wstring& form) {
  HWND edit = Control(field, form);
  // Selects the old text and deletes it with a backspace, then types character by character, so
  // the field's own handling of input sees every step as it would from a user.
  Send(edit, EM_SETSEL, 0, -1);
  Send(edit, WM_CHAR, VK_BACK, 1);
  for (const wchar_t c : text) Send(edit, WM_CHAR, c, 1);
}

void TEditorWindow::ClickScreenAt(POINT point) {
  // Real input goes to whatever lies under the pointer, so the main window is brought to the front
  // first.
  Activate(main_);
  ::SetCursorPos(point.x, point.y);
  INPUT clicks[2]{};
  for (INPUT& click : clicks) click.type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(2, clicks, sizeof(INPUT));
  std::this_thread::sleep_for(milliseconds(100));
  ::WaitForInputIdle(process_.hProcess, 5000);
}

void TEditorWindow::TypeOnKeyboard(const std::wstring& text) {
  std::vector<INPUT> keys;
  for (const wchar_t c : text) {
    // A press and a release for each character: "ab" gives four entries. KEYEVENTF_UNICODE carries
    // the character itself, so the keyboard layout plays no part; the input goes to the control
    // that has the focus.
    for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
      INPUT key{};
      key.type = INPUT_KEYBOARD;
      key.ki.wScan = c;
      key.ki.dwFlags = KEYEVENTF_UNICODE | up;
      keys.push_back(key);
    }
  }
  ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  std::this_thread::sleep_for(milliseconds(100));
  ::WaitForInputIdle(process_.hProcess, 5000);
}

void TEditorWindow::PressAltWith(WORD key) { PressWith(VK_MENU, key, main_); }

// Goes to the window in front, which may be another form than the main window.
void TEditorWindow::PressCtrlWith(WORD key) { PressWith(VK_CONTROL, key, ::GetForegroundWindow()); }

void TEditorWindow::PostChar(HWND control, wchar_t c) {
  ::PostMessageW(control, WM_CHAR, c, 1);
  std::this_thread::sleep_for(milliseconds(50));
  ::WaitForInputIdle(process_.hProcess, 5000);
}

void TEditorWindow::PressWith(WORD modifier, WORD key, HWND window) {
  Activate(window);
  INPUT keys[4]{};
  // The modifier goes down first and up last, so it is held during the whole key press; the first
  // two entries are presses and the last two releases.
  const WORD order[4] = {modifier, key, key, modifier};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = order[i];
    keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  ::SendInput(4, keys, sizeof(INPUT));
  std::this_thread::sleep_for(milliseconds(100));
  ::WaitForInputIdle(process_.hProcess, 5000);
}

int TEditorWindow::RowCount(HWND table) const { return static_cast<int>(SendTo(table, LVM_GETITEMCOUNT, 0, 0)); }

std::vector<std::wstring> TEditorWindow::ColumnCaptions(HWND table) const {
  HWND header = HeaderOf(table);
  const int count = static_cast<int>(SendTo(header, HDM_GETITEMCOUNT, 0, 0));
  // One block holds the struct and, right behind it, the room for the text; pszText therefore
  // points sizeof item into the block.
  const TRemoteMemory memory(process_.hProcess, sizeof(HDITEMW) + kTextRoom * sizeof(wchar_t));
  std::vector<std::wstring> captions;
  for (int column = 0; column < count; ++column) {
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = memory.At<wchar_t>(sizeof item);
    item.cchTextMax = kTextRoom;
    memory.Write(&item, sizeof item);
    SendTo(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(memory.At<HDITEMW>()));
    wchar_t text[kTextRoom]{};
    // Reads one character less than there is room for. The buffer starts as zeros, so its last
    // character stays the terminating one.
    memory.Read(text, sizeof text - sizeof(wchar_t), sizeof item);
    captions.emplace_back(text);
  }
  return captions;
}

std::wstring TEditorWindow::CellText(HWND table, int row, int column) const {
  const TRemoteMemory memory(process_.hProcess, sizeof(LVITEMW) + kTextRoom * sizeof(wchar_t));
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = memory.At<wchar_t>(sizeof item);
  item.cchTextMax = kTextRoom;
  memory.Write(&item, sizeof item);
  const auto length = SendTo(table, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(memory.At<LVITEMW>()));
  // The message returns the number of characters copied, and just that many are read back. A
  // result of 0 gives an empty text.
  std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(0, length)), L'\0');
  memory.Read(text.data(), text.size() * sizeof(wchar_t), sizeof item);
  return text;
}

int TEditorWindow::SortArrow(HWND table, int column) const {
  const TRemoteMemory memory(process_.hProcess, sizeof(HDITEMW));
  HDITEMW item{};
  item.mask = HDI_FORMAT;
  memory.Write(&item, sizeof item);
  SendTo(HeaderOf(table), HDM_GETITEMW, column, reinterpret_cast<LPARAM>(memory.At<HDITEMW>()));
  memory.Read(&item, sizeof item);
  // 1 for an upward arrow, -1 for a downward one, 0 for none.
  return (item.fmt & HDF_SORTUP) ? 1 : (item.fmt & HDF_SORTDOWN) ? -1 : 0;
}

void TEditorWindow::ClickColumnHeader(HWND table, int column) {
  HWND header = HeaderOf(table);
  const TRemoteMemory memory(process_.hProcess, sizeof(RECT));
  SendTo(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(memory.At<RECT>()));
  RECT place{};
  memory.Read(&place, sizeof place);
  // The rectangle is in the header's own coordinates, which is what a mouse message to the header
  // takes.
  const LPARAM point = MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2);
  ::PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, point);
  ::PostMessageW(header, WM_LBUTTONUP, 0, point);
  std::this_thread::sleep_for(milliseconds(100));
  ::WaitForInputIdle(process_.hProcess, 5000);
}

void TEditorWindow::ClickCell(HWND table, int row, int column) {
  const TRemoteMemory memory(process_.hProcess, sizeof(RECT));
  // This message takes its question in the rectangle it fills: left says which part is wanted and
  // top is the column.
  const RECT bounds{LVIR_BOUNDS, column, 0, 0};
  memory.Write(&bounds, sizeof bounds);
  SendTo(table, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(memory.At<RECT>()));
  RECT place{};
  memory.Read(&place, sizeof place);
  // The first column's bounds are the whole row's: its cell is at their left.
  POINT point{column == 0 ? place.left + 8 : (place.left + place.right) / 2, (place.top + place.bottom) / 2};
  ::ClientToScreen(table, &point);
  ClickScreenAt(point);
  // The click is the user's input, which the editor takes in its own time, also after keys posted later:
  // waited for until its row has the focus.
  WaitFor([&] { return SendTo(table, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED) == row; });
}

void TEditorWindow::Click(const std::wstring& button, const std::wstring& form) {
  // A button takes the mouse for its click, which only the active window may.
  HWND control = Control(button, form);
  Activate(::GetAncestor(control, GA_ROOT));
  // The wait is cut to one second because a button that opens a box does not return until the box
  // is closed. The test then goes on and answers it.
  Send(control, BM_CLICK, 0, 0, 1000);
}

// Through the menu bar by keyboard, as a user without a mouse would: F10's menu mode, Right to the
// menu, Down to open it and on to the item, Enter. (Another process cannot read a menu under Wine.)
void TEditorWindow::ChooseMenu(const std::wstring& caption) {
  int menu = -1;
  int item = -1;
  std::string_view menuName;
  for (const TMenuItemRow& row : kMainMenu) {
    // The table lists its rows menu by menu, so a change of name starts the next menu and counts
    // its items afresh.
    if (row.Menu != menuName) {
      menuName = row.Menu;
      ++menu;
      item = -1;
    }
    // Rows without a command take no number, as the Down key passes over separators.
    if (row.Command != TMenuCommand::None) ++item;
    if (Wide(row.Caption) != caption) continue;
    Activate(main_);  // the user comes back to the main window for its menu
    ::PostMessageW(main_, WM_SYSCOMMAND, SC_KEYMENU, 0);
    for (int i = 0; i < menu; ++i) PostKey(main_, VK_RIGHT);
    // One Down more than the item's index, because the first one opens the menu on its first item.
    // The third command of the second menu has menu 1 and item 2: one Right, three Down, then
    // Enter.
    for (int i = 0; i <= item; ++i) PostKey(main_, VK_DOWN);
    PostKey(main_, VK_RETURN);
    std::this_thread::sleep_for(milliseconds(100));
    ::WaitForInputIdle(process_.hProcess, 5000);
    return;
  }
  ADD_FAILURE() << "no menu item " << fs::path(caption).string();
}

std::wstring TEditorWindow::Text(const std::wstring& control, const std::wstring& form) const {
  return Text(Control(control, form));
}

std::wstring TEditorWindow::Text(HWND control) const {
  DWORD_PTR length = 0;
  ::SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &length);
  // One character more than the length, for the zero that WM_GETTEXT writes; the resize below cuts
  // it off again. Windows carries this message's text between processes, so no remote memory is
  // needed.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  ::SendMessageTimeoutW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, 5000,
                        &copied);
  text.resize(copied);
  return text;
}

int TEditorWindow::SliderPosition(const std::wstring& slider) const {
  DWORD_PTR position = 0;
  ::SendMessageTimeoutW(Control(slider), WM_USER /* TBM_GETPOS */, 0, 0, SMTO_NORMAL, 5000, &position);
  return static_cast<int>(position);
}

std::wstring TEditorWindow::FocusedControl() const {
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  // GetFocus would know only this program's own threads, so the editor's first thread is asked for
  // its state. No focus, or a focused window without a name, gives an empty string.
  if (!::GetGUIThreadInfo(process_.dwThreadId, &thread) || thread.hwndFocus == nullptr) return {};
  return NameOf(thread.hwndFocus);
}

bool TEditorWindow::WaitForMainWindow() const {
  return WaitFor([this] { return ::IsWindowVisible(main_) != FALSE; });
}

bool TEditorWindow::WaitForExit() { return ::WaitForSingleObject(process_.hProcess, 5000) == WAIT_OBJECT_0; }

}  // namespace klvr::test
