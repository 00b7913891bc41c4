// HKEY_LOCAL_MACHINE of the Wine prefix, read from its system.reg. The running wineserver writes that
// file when it saves the registry, so a change made under Wine shows here once the server has saved it.
#include <vector>

#include "game/ansi_text.h"
#include "game/registry.h"
#include "game/registry_common.h"
#include "game/wine_prefix.h"
#include "game/wine_registry_file.h"
#include "rules/errors.h"
#include "rules/file_io.h"

namespace klvr {
namespace {

// In a 64-bit prefix a 32-bit program's keys under Software live below Software\Wow6432Node.
std::optional<std::string> Wow64KeyPath(const std::string& subkey) {
  const std::size_t firstEnd = subkey.find('\\');
  const std::string first = subkey.substr(0, firstEnd);
  if (!EqualIgnoringCase(Windows1252ToUtf16(first), u"Software")) return std::nullopt;
  const std::string rest = firstEnd == std::string::npos ? std::string() : subkey.substr(firstEnd);
  return first + "\\Wow6432Node" + rest;
}

// The keys looked up in one pass; nothing when the file is missing or cannot be read, as then no key can
// be opened.
std::optional<std::vector<TKeyLookup>> LookUpInMachineRegistryFile(const std::vector<std::string>& keyPaths,
                                                                   const std::string& valueName) {
  try {
    TInputFile file(*MachineRegistryFile());
    return FindRegistryValues([&](char* data, std::size_t size) { return file.Read(data, size); }, keyPaths,
                              valueName);
  } catch (const EInOutError&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> ReadMachineString(const std::string& keyPath, const std::string& valueName) {
  const std::string subkey = SubkeyPath(keyPath);
  const std::optional<std::string> wow64 = Wow64KeyPath(subkey);
  std::vector<std::string> keyPaths;
  if (wow64) keyPaths.push_back(*wow64);
  keyPaths.push_back(subkey);
  const std::optional<std::vector<TKeyLookup>> found = LookUpInMachineRegistryFile(keyPaths, valueName);
  if (!found) return std::nullopt;
  // The 32-bit view, which the game writes to, and the plain path where that view has no such key.
  const TKeyLookup& chosen = found->front().KeyExists ? found->front() : found->back();
  if (!chosen.Value) return std::nullopt;
  if (!chosen.Value->IsString) ThrowInvalidDataType(valueName);
  if (chosen.Value->TooLong) ThrowTextTooLong(valueName);
  return chosen.Value->Text;
}

std::optional<std::filesystem::path> MachineRegistryFile() { return WinePrefix() / "system.reg"; }

}  // namespace klvr
