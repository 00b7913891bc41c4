// Creating a folder with its parents, working on the Windows form of the path: the parent part of a path
// is its text up to and including the last backslash or colon.
#include "game/force_folder.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "game/host_path.h"

namespace klvr {
namespace {

// "C:" and the like end the climb; no folder name is that short.
constexpr std::size_t kShortestFolderPath = 3;

std::string ParentPart(const std::string& path) {
  const std::size_t last = path.find_last_of("\\:");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

bool FolderExists(const std::string& windowsPath) {
  std::error_code ec;
  return std::filesystem::is_directory(HostPath(windowsPath), ec);
}

// A failure shows in the file operations that follow, which report it in their words.
void CreateFolder(const std::string& windowsPath) {
  std::error_code ec;
  std::filesystem::create_directory(HostPath(windowsPath), ec);
}

}  // namespace

void ForceFolder(const std::string& windowsPath) {
  // Climbs to the first folder that exists, then creates the ones below it from the top down.
  std::vector<std::string> missing;
  std::string path = windowsPath;
  for (;;) {
    if (path.empty()) throw EFolderError("Unable to create directory");
    if (path.back() == '\\') path.pop_back();
    std::string parent = ParentPart(path);
    if (path.size() < kShortestFolderPath || parent == path || FolderExists(path)) break;
    missing.push_back(std::move(path));
    path = std::move(parent);
  }
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) CreateFolder(*folder);
}

}  // namespace klvr
