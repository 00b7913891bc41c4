// Finding the game's data folder through its registry entry, and preparing it for the file commands.
#include <filesystem>
#include <optional>
#include <system_error>

#include "game/game_data.h"
#include "game/game_files.h"
#include "game/host_path.h"
#include "game/registry.h"

namespace klvr {
namespace {

constexpr char kGameKey[] = "\\SOFTWARE\\Brannock\\Kelvar";
constexpr char kInstallPathValue[] = "InstallPath";
// The installation path ends in the game's program file name, which is this long.
constexpr std::size_t kProgramFileNameLength = 11;
constexpr char kDataFolder[] = "Data\\Model\\";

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

std::string GetGameDataDir() {
  std::string path = ReadMachineString(kGameKey, kInstallPathValue).value_or(std::string());
  path.resize(path.size() > kProgramFileNameLength ? path.size() - kProgramFileNameLength : 0);
  return path + kDataFolder;
}

std::string PrepareGameDataDir() {
  const std::string dir = GetGameDataDir();
  ForceFolder(dir);
  SeedFile(dir, kRulesFileName);
  SeedFile(dir, kArtIniFileName);
  return dir;
}

}  // namespace klvr
