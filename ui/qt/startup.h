// Start-up after the application object exists: the application title, then the main window, whose
// creation reads the rules file of the working directory.
#pragma once

#include <memory>

#include "ui/qt/unit1.h"

namespace klvr {

std::unique_ptr<TForm1> StartEditor();

}  // namespace klvr
