// Project2, the program entry: the application, the start-up, the main window shown, and the event loop
// until the main window closes.
#include <QApplication>

#include <cstdio>
#include <optional>
#include <string>

#include "editor/command_line.h"
#include "ui/qt/startup.h"

namespace {

int Project2(int& argc, char** argv) {
  // "--version" and "--help" are answered before any window (or display) is needed.
  if (const std::optional<std::string> answer = klvr::CommandLineAnswer(argc - 1, argc > 1 ? argv[1] : "")) {
    std::fputs(answer->c_str(), stdout);
    return 0;
  }
  QApplication application(argc, argv);
  klvr::TEditorWindows windows = klvr::StartEditor();
  windows.Form1->show();
  return application.exec();
}

}  // namespace

int main(int argc, char** argv) { return Project2(argc, argv); }
