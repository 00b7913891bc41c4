/*
 * Moves the whole process into a temporary folder and back, with WINEPREFIX outside Windows, and
 * links each fake panel with its page.
 */
#include "tests/editor/fake_panel.h"

#include <cstdlib>

namespace klvr::test {

TWorkingFolder::TWorkingFolder() : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir_.Path());
#ifndef _WIN32
  if (const char* prefix = std::getenv("WINEPREFIX")) previousPrefix_ = prefix;
  ::setenv("WINEPREFIX", (dir_ / "no-wine").string().c_str(), 1);
#endif
}

TWorkingFolder::~TWorkingFolder() {
#ifndef _WIN32
  if (previousPrefix_) {
    ::setenv("WINEPREFIX", previousPrefix_->c_str(), 1);
  } else {
    ::unsetenv("WINEPREFIX");
  }
#endif
  // Leaves the folder before dir_ is destroyed; the error code keeps a failure from throwing out
  // of the destructor.
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

TEditorWithPanels::TEditorWithPanels() {
  for (int i = 0; i < static_cast<int>(Panels.size()); ++i) {
    Pages[i] = &Editor.AttachPanel(i, Panels[i]);
    // The fake slider calls its page through this pointer when its position changes.
    Panels[i].Editor = Pages[i];
  }
}

}  // namespace klvr::test
