// Start-up and the event loop: the main window, whose creation reads the rules file of the working
// directory, then the About box, hidden; then the main window shown and the events handled until it
// closes.
#pragma once

namespace klvr::win32 {

// The program's exit code. With quitOnceShown the program ends as soon as its main window has been
// shown and drawn, without taking its windows down, for timing start-up as a whole process.
int RunEditor(bool quitOnceShown = false);

}  // namespace klvr::win32
