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

// The folder's entries are looked through for the one its name matches under any case, whose name is
// the disk's spelling.
std::filesystem::path SpelledAsOnDisk(const std::filesystem::path& path) {
  if (!path.has_filename()) return path;
  const std::wstring wanted = path.filename().native();
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileExW((path.parent_path() / L"*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return path;  // no such folder: the name as given
  std::filesystem::path spelled = path;
  do {
    if (::CompareStringOrdinal(found.cFileName, -1, wanted.c_str(), -1, TRUE) == CSTR_EQUAL) {
      spelled.replace_filename(found.cFileName);
      break;
    }
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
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
