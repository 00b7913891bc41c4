// Asking the shell to open an address (a web page, a mailto: address) with its "open" verb.
#pragma once

namespace klvr::win32 {

// Throws "Unable to open <address>" when the shell cannot open it.
void OpenAddress(const char* address);

}  // namespace klvr::win32
