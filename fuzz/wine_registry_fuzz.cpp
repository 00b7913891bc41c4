// Wine's registry file as any bytes: the lookup must end without a fault, and what it finds must hold
// together. An input "key\0value\0text" looks up that key and value in the text; any other input is
// looked up for the game's own entry.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/wine_registry_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string_view key = "Software\\Wow6432Node\\Brannock\\Kelvar";
  std::string_view value = "InstallPath";
  if (const std::size_t keyEnd = text.find('\0'); keyEnd != std::string_view::npos) {
    if (const std::size_t valueEnd = text.find('\0', keyEnd + 1); valueEnd != std::string_view::npos) {
      key = text.substr(0, keyEnd);
      value = text.substr(keyEnd + 1, valueEnd - keyEnd - 1);
      text.remove_prefix(valueEnd + 1);
    }
  }
  const klvr::TKeyLookup found = klvr::FindRegistryValue(text, key, value);
  if (found.Value && !found.KeyExists) std::abort();
  if (found.Value && found.Value->IsString && found.Value->Text.find('\0') != std::string::npos) std::abort();
  if (found.Value && !found.Value->IsString && !found.Value->Text.empty()) std::abort();
  return 0;
}
