// The editor core driven as a user drives it, through a stand-in for each page's panel: clicks on any of
// the 88 captions on any page with any answer to the question about typing, typing of any text, slider
// moves, "Set", "Reset", "Default", reads of random rules files, saves with any answer to the question
// about values nobody changed, patches, Undo and Redo, and closing with any answer to the question.
// Checked as it goes,
// against a plain model of the two files and of what this run last read or saved: a save writes only the
// values that differ (every other byte stays) and asks before it changes one that nobody changed; typing
// is never dropped but by the user's word, and the latest change wins: one from elsewhere (the table, a
// patch, Undo, Redo) that reaches a field holding typing stores that typing first, as "Set" would, as a
// step of its own; the unsaved state, the bar's marks, the panels and the status line (which counts the
// units with typing not Set) say what the model says. The table of all units is driven too (cell edits, pastes, changes by,
// takes of the values last read, sorts and filters) and checked against a plain model of its rows; n
// undos bring back the records of n steps before, byte for byte, and redoing them all the latest.
// The parts are in editor/: the actions (actions.*), the plain models of the files, the history, the
// table and the typing (*_model.*, the table's columns in table_columns.*), the stand-in windows and
// the checks (checks.*), and the session that holds them.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/session.h"

namespace {

namespace fs = std::filesystem;

// A working folder of this process's own, with a Wine prefix that names no game; the game's data folder
// is then "Data\Model\" below it.
void EnterFolder() {
  static const bool entered = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path folder = base / ("klvr-editor-fuzz-" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    // Gone when the run ends; a failed run keeps it, with the files of its last input.
    static const fs::path ours = folder;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(ours, ec);
    });
    ::setenv("WINEPREFIX", (folder / "no-wine").c_str(), 1);
    return true;
  }();
  (void)entered;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterFolder();
  FuzzedDataProvider input(data, size);
  klvr::fuzz::TSession session(input);
  // Enough actions to reach deep states, few enough that an input costs milliseconds.
  constexpr int kMostActions = 64;
  for (int action = 0; action < kMostActions && input.remaining_bytes() > 0; ++action) {
    if (!session.Act()) return 0;  // the window closed
  }
  session.CheckAll();
  return 0;
}
