/*
 * Picks the Qt platform through the environment, which QApplication reads as it is constructed.
 */
#include "tests/ui/qt_test.h"

#include <QByteArray>
#include <QtGlobal>

namespace klvr::test {

void TQtTest::initMain() {
  // A variable that is set but empty counts as absent.
  const bool displayExists = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !displayExists) qputenv("QT_QPA_PLATFORM", "offscreen");
}

void TQtTest::UseOffscreenScreens(const std::string& configFile) {
  // Replaces a value already set there.
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + configFile.c_str());
}

}  // namespace klvr::test
