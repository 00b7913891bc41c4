// Start-up and the event loop: the main window, whose creation reads the rules file of the working
// directory, then the About box, hidden; then the main window shown and the events handled until it
// closes.
#pragma once

namespace klvr::win32 {

// The program's exit code.
int RunEditor();

}  // namespace klvr::win32
