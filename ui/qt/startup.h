// Start-up after the application object exists: the application title, then the main window, whose
// creation reads the rules file of the working directory, then the About box, hidden.
#pragma once

#include <memory>

#include "ui/qt/unit1.h"
#include "ui/qt/unit2.h"

namespace klvr {

// The About box is owned by the main window, so that it stays above it, and goes with it.
struct TEditorWindows {
  std::unique_ptr<TForm1> Form1;
  TForm2* Form2 = nullptr;
};

TEditorWindows StartEditor();

}  // namespace klvr
