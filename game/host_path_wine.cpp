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

bool StartsWithTwoSeparators(std::string_view path) {
  return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

// Removes a leading component of path and the separators after it.
std::string_view TakeComponent(std::string_view& path) {
  const std::size_t length = static_cast<std::size_t>(std::find_if(path.begin(), path.end(), IsSeparator) - path.begin());
  const std::string_view component = path.substr(0, length);
  path.remove_prefix(length);
  while (!path.empty() && IsSeparator(path[0])) path.remove_prefix(1);
  return component;
}

struct THostRoot {
  fs::path Path;                         // empty for a path relative to the current directory
  bool Rooted = false;                   // whether ".." stops at the root, as at the root of a Windows drive
  std::vector<std::string_view> Share;   // a network path's server and share, the first names below Path
};

// Wine keeps the network's shares, where it reaches them, below dosdevices/unc.
THostRoot UncRoot(std::string_view& path, const std::string& windowsPath) {
  const fs::path unc = WinePrefix() / "dosdevices" / "unc";
  std::error_code ec;
  if (!fs::is_directory(unc, ec)) {
    throw EHostPathError("The network path " + windowsPath +
                         " cannot be reached: the Wine prefix maps no network shares (it has no dosdevices\\unc)");
  }
  const std::string_view server = TakeComponent(path);
  const std::string_view share = TakeComponent(path);
  return {unc, true, {server, share}};
}

// Takes the "?\" or ".\" after the two separators of "\\?\" and "\\.\", which lead to a drive or, after
// "UNC\", to a network share.
bool TakeDevicePrefix(std::string_view& path) {
  if (path.size() < 2 || (path[0] != '?' && path[0] != '.') || !IsSeparator(path[1])) return false;
  path.remove_prefix(2);
  return true;
}

// Where the path starts on the host, leaving path after its drive and root.
THostRoot HostRoot(std::string_view& path, const std::string& windowsPath) {
  if (StartsWithTwoSeparators(path)) {
    path.remove_prefix(2);
    if (!TakeDevicePrefix(path)) return UncRoot(path, windowsPath);
    if (!StartsWithDrive(path)) {
      if (!EqualIgnoringCase(Windows1252ToUtf16(TakeComponent(path)), u"UNC")) {
        throw EHostPathError(windowsPath + " names a device, not a file");
      }
      return UncRoot(path, windowsPath);
    }
  }
  if (StartsWithDrive(path)) {
    const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
    path.remove_prefix(2);
    return {WinePrefix() / "dosdevices" / std::string{drive, ':'}, true, {}};
  }
  // A rooted path without a drive is on the drive of the current directory, which Wine maps to "/".
  if (!path.empty() && IsSeparator(path[0])) return {"/", true, {}};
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

// A rooted path's "." and ".." resolved as Windows resolves them, on the text and never above the root. A
// relative path keeps them for the host to resolve against the current directory.
std::vector<std::string_view> ResolvedComponents(std::string_view path, bool rooted) {
  std::vector<std::string_view> components = Components(path);
  if (!rooted) return components;
  std::vector<std::string_view> resolved;
  for (const std::string_view component : components) {
    if (component == "..") {
      if (!resolved.empty()) resolved.pop_back();
    } else if (component != ".") {
      resolved.push_back(component);
    }
  }
  return resolved;
}

}  // namespace

fs::path HostPath(const std::string& windowsPath) {
  std::string_view rest = windowsPath;
  const THostRoot root = HostRoot(rest, windowsPath);
  fs::path host = root.Path;
  bool inExistingFolder = host.empty() || IsFolder(host);
  std::vector<std::string_view> components = root.Share;
  for (const std::string_view component : ResolvedComponents(rest, root.Rooted)) components.push_back(component);
  for (const std::string_view component : components) {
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

std::filesystem::path SpelledAsOnDisk(const std::filesystem::path& path) { return path; }

}  // namespace klvr
