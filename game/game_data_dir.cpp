// Finding the game's data folder through its registry entry.
#include "game/game_data_dir.h"

#include <cstddef>

#include "game/registry.h"

namespace klvr {
namespace {

constexpr char kGameKey[] = "\\SOFTWARE\\Brannock\\Kelvar";
constexpr char kInstallPathValue[] = "InstallPath";
// The installation path ends in the game's program file name, which is this long.
constexpr std::size_t kProgramFileNameLength = 11;
constexpr char kDataFolder[] = "Data\\Model\\";

}  // namespace

std::string GetGameDataDir() {
  std::string path = ReadMachineString(kGameKey, kInstallPathValue).value_or(std::string());
  path.resize(path.size() > kProgramFileNameLength ? path.size() - kProgramFileNameLength : 0);
  return path + kDataFolder;
}

}  // namespace klvr
