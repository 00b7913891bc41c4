#include "ui/win32/shell.h"

#include <windows.h>
#include <shellapi.h>

#include <stdexcept>
#include <string>

#include "ui/win32/wide_text.h"

namespace klvr::win32 {

void OpenAddress(const char* address) {
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, L"open", AnsiToWide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) throw std::runtime_error(std::string("Unable to open ") + address);
}

}  // namespace klvr::win32
