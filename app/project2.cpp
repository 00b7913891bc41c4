// Project2, the program entry: the application, the start-up, the main window shown, and the event loop
// until the main window closes.
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "rules/program_version.h"
#include "ui/qt/startup.h"

namespace {

// The one argument the editor takes, answered before any window (or display) is needed.
bool AnswersVersion(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--version") != 0) return false;
  std::printf("klvr-ie %s\n", klvr::kProgramVersion);
  return true;
}

int Project2(int& argc, char** argv) {
  if (AnswersVersion(argc, argv)) return 0;
  QApplication application(argc, argv);
  klvr::TEditorWindows windows = klvr::StartEditor();
  windows.Form1->show();
  return application.exec();
}

}  // namespace

int main(int argc, char** argv) { return Project2(argc, argv); }
