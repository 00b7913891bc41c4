#include "ui/win32/system_library.h"

#include <string>

namespace klvr::win32 {

void* SystemLibraryFunction(const wchar_t* library, const char* name) {
  std::wstring path(MAX_PATH, L'\0');
  const UINT length = ::GetSystemDirectoryW(path.data(), MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;  // a longer folder does not fit, and is not given
  path.resize(length);
  // By its whole path: never a file of that name beside the program or in the working folder.
  HMODULE module = ::LoadLibraryW((path + L"\\" + library).c_str());
  if (module == nullptr) return nullptr;
  return reinterpret_cast<void*>(::GetProcAddress(module, name));
}

}  // namespace klvr::win32
