// Project2, the program entry: the application, the start-up, the main window shown, and the event loop
// until the main window closes.
#include <QApplication>

#include "ui/qt/startup.h"

namespace {

int Project2(int& argc, char** argv) {
  QApplication application(argc, argv);
  klvr::TEditorWindows windows = klvr::StartEditor();
  windows.Form1->show();
  return application.exec();
}

}  // namespace

int main(int argc, char** argv) { return Project2(argc, argv); }
