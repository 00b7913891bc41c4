// On Windows a Windows path is the host's path; only its ANSI text has to become the wide text the file
// services take, as the ANSI file functions would convert it.
#include <windows.h>

#include <system_error>

#include "game/host_path.h"

namespace klvr {

std::filesystem::path NativePath(const std::string& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int wideLength = ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  if (wideLength <= 0) throw std::system_error(static_cast<int>(::GetLastError()), std::system_category());
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), wideLength);
  return std::filesystem::path(wide);
}

std::filesystem::path SpelledAsOnDisk(const std::filesystem::path& path) {
  // A search takes * and ? as wildcards, which no file name holds.
  if (!path.has_filename() || path.filename().native().find_first_of(L"*?") != std::wstring::npos) return path;
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return path;  // no such entry: the name as given
  ::FindClose(search);
  std::filesystem::path spelled = path;
  spelled.replace_filename(found.cFileName);
  return spelled;
}

std::string NativeText(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int ansiLength = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (ansiLength <= 0) throw std::system_error(static_cast<int>(::GetLastError()), std::system_category());
  std::string text(static_cast<std::size_t>(ansiLength), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, text.data(), ansiLength, nullptr, nullptr);
  return text;
}

std::filesystem::path HostPath(const std::string& windowsPath) { return NativePath(windowsPath); }

}  // namespace klvr
