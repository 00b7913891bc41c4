// Wine's registry file (system.reg of a prefix holds HKEY_LOCAL_MACHINE): "[key\\path] stamp" lines
// open a key, "name"=data lines (@=data for the unnamed value) give its values, with the data in one of
// the forms "text", str:"text", str(2):"text", str(7):"text", dword:hex, hex:bytes and hex(type):bytes,
// where bytes may go on over lines that end in a backslash. Names and texts use backslash escapes and
// stand for UTF-16 text. Lines that fit none of these are passed over, as Wine passes them over.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/registry_common.h"

namespace klvr {

struct TRegistryValue {
  bool IsString = false;  // REG_SZ or REG_EXPAND_SZ
  std::string Text;       // for strings: in Windows-1252, up to the first NUL, unexpanded
  bool TooLong = false;   // longer than kMaxRegistryText up to its first NUL, and then Text is empty
};

struct TKeyLookup {
  bool KeyExists = false;
  std::optional<TRegistryValue> Value;  // nothing when the key lacks the value
};

// The file's bytes: up to size of them into data, 0 only at its end.
using TReadRegistryFile = std::function<std::size_t(char* data, std::size_t size)>;

// Looks each of keyPaths (backslash separated, from the file's root) and its value valueName up in one
// pass over the file; the names match without regard to case. A key or value given twice counts as one,
// with the last data given. The file is read as a stream through a buffer of a fixed size: lines of other
// keys and values are passed over unread, and a name or a text is kept only as far as it may matter, so
// that the file's size costs time to read it and no memory.
std::vector<TKeyLookup> FindRegistryValues(const TReadRegistryFile& read, const std::vector<std::string>& keyPaths,
                                           std::string_view valueName);

// The same for one key, in the file's text.
TKeyLookup FindRegistryValue(std::string_view fileText, std::string_view keyPath, std::string_view valueName);

}  // namespace klvr
