// On Windows a Windows path is the host's path; only its ANSI text has to become the wide text the file
// services take, as the ANSI file functions would convert it.
#include <windows.h>

#include <system_error>

#include "game/host_path.h"

namespace klvr {

std::filesystem::path HostPath(const std::string& windowsPath) {
  if (windowsPath.empty()) return {};
  const int length = static_cast<int>(windowsPath.size());
  const int wideLength = ::MultiByteToWideChar(CP_ACP, 0, windowsPath.data(), length, nullptr, 0);
  if (wideLength <= 0) throw std::system_error(static_cast<int>(::GetLastError()), std::system_category());
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, windowsPath.data(), length, wide.data(), wideLength);
  return std::filesystem::path(wide);
}

}  // namespace klvr
