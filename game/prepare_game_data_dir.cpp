// Preparing the game's data folder: created with its parents, and seeded from the working directory.
#include "game/prepare_game_data_dir.h"

#include <filesystem>
#include <system_error>

#include "game/force_folder.h"
#include "game/game_data_dir.h"
#include "game/game_files.h"
#include "game/host_path.h"

namespace klvr {
namespace {

bool FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec) && !std::filesystem::is_directory(path, ec);
}

// Copies the working directory's file of that name into dir where dir has none. Whether that worked is
// not asked: a missing source places nothing, and the commands go on. A copy that broke off is removed.
void SeedFile(const std::string& dir, const char* name) {
  const std::filesystem::path target = HostPath(dir + name);
  if (FileExists(target)) return;
  std::error_code ec;
  const bool targetWasThere = std::filesystem::exists(std::filesystem::symlink_status(target, ec));
  std::filesystem::copy_file(HostPath(name), target, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec && !targetWasThere) std::filesystem::remove(target, ec);
}

}  // namespace

std::string PrepareGameDataDir() {
  const std::string dir = GetGameDataDir();
  ForceFolder(dir);
  SeedFile(dir, kRulesFileName);
  SeedFile(dir, kArtIniFileName);
  return dir;
}

}  // namespace klvr
