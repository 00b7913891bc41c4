// Finding the game's data folder through its registry entry.
#include "game/game_data_dir.h"

#include <cstddef>
#include <string>

#include "game/registry.h"

namespace klvr {
namespace {

constexpr char kGameKey[] = "\\SOFTWARE\\Brannock\\Kelvar";
constexpr char kInstallPathValue[] = "InstallPath";
constexpr char kDataFolder[] = "Data\\Model\\";

// The installation path without its last component, the game's program file name, whatever its length:
// the folder up to its last separator, which stays. Windows takes "/" as a separator too.
std::string ProgramFolder(const std::string& installPath) {
  const std::size_t separator = installPath.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : installPath.substr(0, separator + 1);
}

}  // namespace

bool HasGameEntry() {
  try {
    return ReadMachineString(kGameKey, kInstallPathValue).has_value();
  } catch (const ERegistryError&) {
    return true;  // a value of another type
  }
}

std::string GameEntryName() { return std::string("HKEY_LOCAL_MACHINE") + kGameKey + ", " + kInstallPathValue; }

std::string GetGameDataDir() {
  return ProgramFolder(ReadMachineString(kGameKey, kInstallPathValue).value_or(std::string())) + kDataFolder;
}

}  // namespace klvr
