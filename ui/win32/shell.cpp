#include "ui/win32/shell.h"

#include <windows.h>
#include <shellapi.h>

#include <stdexcept>
#include <string>

#include "ui/win32/system_library.h"
#include "ui/win32/wide_text.h"

namespace klvr::win32 {

void OpenAddress(const char* address) {
  const std::string failure = std::string("Unable to open ") + address;
  // The shell's library is loaded when an address is first opened: most sessions open none.
  static const auto shellExecute = SystemFunction<decltype(&::ShellExecuteW)>(L"shell32.dll", "ShellExecuteW",
                                                                              failure.c_str());
  const auto result = reinterpret_cast<INT_PTR>(
      shellExecute(nullptr, L"open", AnsiToWide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) throw std::runtime_error(failure);
}

}  // namespace klvr::win32
