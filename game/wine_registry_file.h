// Wine's registry file (system.reg of a prefix holds HKEY_LOCAL_MACHINE): "[key\\path] stamp" lines
// open a key, "name"=data lines (@=data for the unnamed value) give its values, with the data in one of
// the forms "text", str:"text", str(2):"text", str(7):"text", dword:hex, hex:bytes and hex(type):bytes,
// where bytes may go on over lines that end in a backslash. Names and texts use backslash escapes and
// stand for UTF-16 text. Lines that fit none of these are passed over, as Wine passes them over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace klvr {

struct TRegistryValue {
  bool IsString = false;  // REG_SZ or REG_EXPAND_SZ
  std::string Text;       // for strings: in Windows-1252, up to the first NUL, unexpanded
};

struct TKeyLookup {
  bool KeyExists = false;
  std::optional<TRegistryValue> Value;  // nothing when the key lacks the value
};

// Looks keyPath (backslash separated, from the file's root) and its value valueName up in the file's
// text; both names match without regard to case. A key or value given twice counts as one, with the
// last data given.
TKeyLookup FindRegistryValue(std::string_view fileText, std::string_view keyPath, std::string_view valueName);

}  // namespace klvr
