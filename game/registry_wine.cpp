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

// Nothing when the file is missing or cannot be read: then no key can be opened.
std::optional<std::string> ReadMachineRegistryFile() {
  constexpr std::size_t kChunkSize = 1 << 16;
  try {
    TInputFile file(*MachineRegistryFile());
    std::string text;
    std::vector<char> chunk(kChunkSize);
    while (const std::size_t got = file.Read(chunk.data(), chunk.size())) text.append(chunk.data(), got);
    return text;
  } catch (const EInOutError&) {
    return std::nullopt;
  }
}

// In a 64-bit prefix a 32-bit program's keys under Software live below Software\Wow6432Node.
std::optional<std::string> Wow64KeyPath(const std::string& subkey) {
  const std::size_t firstEnd = subkey.find('\\');
  const std::string first = subkey.substr(0, firstEnd);
  if (!EqualIgnoringCase(Windows1252ToUtf16(first), u"Software")) return std::nullopt;
  const std::string rest = firstEnd == std::string::npos ? std::string() : subkey.substr(firstEnd);
  return first + "\\Wow6432Node" + rest;
}

// The 32-bit view, which the game writes to, and the plain path where that view has no such key.
TKeyLookup LookUpIn32BitView(std::string_view fileText, const std::string& subkey, const std::string& valueName) {
  if (const std::optional<std::string> wow64 = Wow64KeyPath(subkey)) {
    TKeyLookup found = FindRegistryValue(fileText, *wow64, valueName);
    if (found.KeyExists) return found;
  }
  return FindRegistryValue(fileText, subkey, valueName);
}

}  // namespace

std::optional<std::string> ReadMachineString(const std::string& keyPath, const std::string& valueName) {
  const std::optional<std::string> fileText = ReadMachineRegistryFile();
  if (!fileText) return std::nullopt;
  const TKeyLookup found = LookUpIn32BitView(*fileText, SubkeyPath(keyPath), valueName);
  if (!found.Value) return std::nullopt;
  if (!found.Value->IsString) ThrowInvalidDataType(valueName);
  return found.Value->Text;
}

std::optional<std::filesystem::path> MachineRegistryFile() { return WinePrefix() / "system.reg"; }

}  // namespace klvr
