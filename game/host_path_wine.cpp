// Windows paths on a Linux host, where the game runs under Wine: drive letters are the prefix's
// dosdevices links, and names are found without regard to case, as Windows finds them. Names are
// Windows-1252 in the path and UTF-8 on the disk.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "game/ansi_text.h"
#include "game/host_path.h"
#include "game/wine_prefix.h"

namespace klvr {
namespace {

namespace fs = std::filesystem;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool StartsWithDrive(std::string_view path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 && path[1] == ':';
}

// Where the path starts on the host, leaving path after its drive and root.
fs::path HostRoot(std::string_view& path) {
  if (StartsWithDrive(path)) {
    const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
    path.remove_prefix(2);
    return WinePrefix() / "dosdevices" / std::string{drive, ':'};
  }
  // A rooted path without a drive is on the drive of the current directory, which Wine maps to "/".
  if (!path.empty() && IsSeparator(path[0])) return "/";
  return {};
}

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> components;
  while (!path.empty()) {
    const auto end = std::find_if(path.begin(), path.end(), IsSeparator);
    const std::size_t length = static_cast<std::size_t>(end - path.begin());
    if (length > 0) components.push_back(path.substr(0, length));
    path.remove_prefix(std::min(length + 1, path.size()));
  }
  return components;
}

// The entry of folder whose name equals the Windows name without regard to case; the smallest one when
// several differ only in case, as Linux allows.
std::optional<std::string> FindEntryIgnoringCase(const fs::path& folder, std::string_view windowsName) {
  const std::u16string wanted = Windows1252ToUtf16(windowsName);
  std::optional<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    const std::optional<std::u16string> units = Utf8ToUtf16(name);
    if (units && EqualIgnoringCase(*units, wanted) && (!found || name < *found)) found = std::move(name);
  }
  return found;
}

bool EntryExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace

fs::path HostPath(const std::string& windowsPath) {
  std::string_view rest = windowsPath;
  fs::path host = HostRoot(rest);
  bool inExistingFolder = host.empty() || IsFolder(host);
  for (const std::string_view component : Components(rest)) {
    std::string name = Windows1252ToUtf8(component);
    if (inExistingFolder && component != "." && component != ".." && !EntryExists(host / name)) {
      if (std::optional<std::string> existing = FindEntryIgnoringCase(host, component)) name = std::move(*existing);
    }
    host /= name;
    inExistingFolder = inExistingFolder && IsFolder(host);
  }
  return host;
}

fs::path NativePath(const std::string& text) { return fs::path(text); }

std::string NativeText(const fs::path& path) { return path.string(); }

}  // namespace klvr
