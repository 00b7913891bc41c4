// HKEY_LOCAL_MACHINE through the registry API, in the 32-bit view that the 32-bit game writes to, also on
// 64-bit Windows. The ANSI functions hand out texts in the code page of the rules files.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "game/registry.h"
#include "game/registry_common.h"

namespace klvr {
namespace {

class TOpenKey {
 public:
  explicit TOpenKey(HKEY key) : key_(key) {}
  ~TOpenKey() { ::RegCloseKey(key_); }
  TOpenKey(const TOpenKey&) = delete;
  TOpenKey& operator=(const TOpenKey&) = delete;
  HKEY Get() const { return key_; }

 private:
  HKEY key_;
};

struct TRawValue {
  DWORD Type = REG_NONE;
  std::vector<char> Data;
};

// Nothing when the value is missing or cannot be read.
std::optional<TRawValue> QueryValue(HKEY key, const std::string& valueName) {
  TRawValue value;
  DWORD size = 0;
  LONG result = ::RegQueryValueExA(key, valueName.c_str(), nullptr, &value.Type, nullptr, &size);
  // The value may grow between asking for its size and reading it.
  while (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
    value.Data.resize(size + 1);
    size = static_cast<DWORD>(value.Data.size());
    result = ::RegQueryValueExA(key, valueName.c_str(), nullptr, &value.Type,
                                reinterpret_cast<BYTE*>(value.Data.data()), &size);
    if (result == ERROR_SUCCESS) {
      value.Data.resize(size);
      return value;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadMachineString(const std::string& keyPath, const std::string& valueName) {
  HKEY handle = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, SubkeyPath(keyPath).c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY,
                      &handle) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  const TOpenKey key(handle);
  const std::optional<TRawValue> value = QueryValue(key.Get(), valueName);
  if (!value) return std::nullopt;
  if (value->Type != REG_SZ && value->Type != REG_EXPAND_SZ) ThrowInvalidDataType(valueName);
  std::string text(value->Data.begin(), value->Data.end());
  text.resize(std::min(text.find('\0'), text.size()));
  if (text.size() > kMaxRegistryText) ThrowTextTooLong(valueName);
  return text;
}

std::optional<std::filesystem::path> MachineRegistryFile() { return std::nullopt; }

}  // namespace klvr
