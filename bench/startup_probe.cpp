// Starts a window and quits as soon as it has been shown, for timing start-up as a whole process.
// Built twice: as the editor, started exactly as the program starts it, and as a bare main window with
// a menu, the yardstick.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#ifdef KLVR_PROBE_EDITOR
#include "ui/qt/startup.h"
#endif

int main(int argc, char** argv) {
  QApplication application(argc, argv);
#ifdef KLVR_PROBE_EDITOR
  klvr::TEditorWindows windows = klvr::StartEditor();
  QMainWindow& window = *windows.Form1;
#else
  QMainWindow window;
  window.menuBar()->addMenu("File")->addAction("Exit");
  window.resize(548, 560);
#endif
  window.show();
  // Queued behind the events that show the window, so it runs once the window has been shown. The process
  // ends there: the windows' teardown is no part of the start.
  QTimer::singleShot(0, &application, [] {
    std::fflush(nullptr);
    std::_Exit(0);
  });
  return application.exec();
}
