// Read-only access to string values under HKEY_LOCAL_MACHINE: the Windows registry on Windows, the
// registry file of the Wine prefix the game runs in elsewhere.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "rules/errors.h"

namespace klvr {

class ERegistryError : public EError {
 public:
  using EError::EError;
};

// A string value (plain or expandable, returned as stored) of a key under HKEY_LOCAL_MACHINE, read-only.
// keyPath is backslash separated; a leading backslash is allowed. The text is in the ANSI code page.
// Nothing when the key or the value is missing or the key cannot be opened; a value of another type
// throws ERegistryError("Invalid data type for '<valueName>'"). The key is never created.
std::optional<std::string> ReadMachineString(const std::string& keyPath, const std::string& valueName);

// The file that holds HKEY_LOCAL_MACHINE: the Wine prefix's system.reg; nothing on Windows, whose registry
// is no file of the user's.
std::optional<std::filesystem::path> MachineRegistryFile();

}  // namespace klvr
