// The base of the window tests. Qt Test calls initMain before it makes the application: a test run
// without a display and without a platform named in QT_QPA_PLATFORM (from a plain terminal, over ssh)
// takes the offscreen platform, as CTest gives it, instead of failing to open one.
#pragma once

#include <QObject>
#include <string>

namespace klvr::test {

class TQtTest : public QObject {
 public:
  static void initMain();

 protected:
  // For a test of given screens, in its own initMain: the offscreen platform with the screens of
  // configFile, whatever platform or display there is.
  static void UseOffscreenScreens(const std::string& configFile);
};

}  // namespace klvr::test
