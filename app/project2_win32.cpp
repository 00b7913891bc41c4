// Project2 on Windows, the program entry: the windows of Windows' own controls over the editor core.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "editor/program_texts.h"
#include "rules/program_version.h"
#include "ui/win32/startup.h"

namespace {

// The one argument the editor takes: its single argument "--version".
bool AsksVersion() {
  int count = 0;
  LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr) return false;
  const bool asks = count == 2 && std::wstring(arguments[1]) == L"--version";
  ::LocalFree(arguments);
  return asks;
}

bool WriteAll(HANDLE output, const std::string& text) {
  DWORD written = 0;
  return ::WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

// A window program has no console of its own: the answer goes where its output was sent (a file, a
// pipe), else to the console it was started from, else into a message box. No window opens.
void AnswerVersion() {
  const std::string line = std::string("klvr-ie ") + klvr::kProgramVersion;
  HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (output != nullptr && output != INVALID_HANDLE_VALUE && WriteAll(output, line + "\r\n")) return;
  if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
    HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    // The prompt came back when the program started; the answer begins on a line of its own.
    const bool written = console != INVALID_HANDLE_VALUE && WriteAll(console, "\r\n" + line + "\r\n");
    if (console != INVALID_HANDLE_VALUE) ::CloseHandle(console);
    ::FreeConsole();
    if (written) return;
  }
  ::MessageBoxA(nullptr, line.c_str(), klvr::program::kApplicationTitle, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  if (AsksVersion()) {
    AnswerVersion();
    return 0;
  }
  return klvr::win32::RunEditor();
}
