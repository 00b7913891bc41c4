// Project2 on Windows, the program entry: the windows of Windows' own controls over the editor core.
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "editor/balance_patch.h"
#include "editor/command_line.h"
#include "editor/program_texts.h"
#include "ui/win32/startup.h"

namespace {

// The answer to "--version" or "--help", the arguments the editor takes besides none. Both are ASCII,
// and so is every argument that could match them. The C run-time has split the command line already:
// asking the shell to would load its library at every start.
std::optional<std::string> CommandLineAnswer() {
  if (__wargv == nullptr) return std::nullopt;
  std::string only;
  if (__argc == 2) {
    for (const wchar_t* c = __wargv[1]; *c != L'\0'; ++c) only += *c < 0x80 ? static_cast<char>(*c) : '?';
  }
  return klvr::CommandLineAnswer(__argc - 1, only);
}

bool WriteAll(HANDLE output, const std::string& text) {
  DWORD written = 0;
  return ::WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

// A window program has no console of its own: the answer goes where its output was sent (a file, a
// pipe), else to the console it was started from, else into a message box. No window opens.
void Answer(const std::string& text) {
  const std::string lines = klvr::WithHostLineEnds(text);
  HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (output != nullptr && output != INVALID_HANDLE_VALUE && WriteAll(output, lines)) return;
  if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
    HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    // The prompt came back when the program started; the answer begins on a line of its own.
    const bool written = console != INVALID_HANDLE_VALUE && WriteAll(console, "\r\n" + lines);
    if (console != INVALID_HANDLE_VALUE) ::CloseHandle(console);
    ::FreeConsole();
    if (written) return;
  }
  ::MessageBoxA(nullptr, text.c_str(), klvr::program::kApplicationTitle, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  if (const std::optional<std::string> answer = CommandLineAnswer()) {
    Answer(*answer);
    return 0;
  }
  return klvr::win32::RunEditor();
}
