// Requests to the desktop shell: a web page for the browser, a mailto: address for the mail program.
#pragma once

namespace klvr {

// Throws when the desktop has nothing that opens the address.
void OpenAddress(const char* address);

}  // namespace klvr
