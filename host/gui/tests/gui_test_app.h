#pragma once
// The one Qt application of the window tests, offscreen: the tests need no
// display and show nothing on one.
#include <QApplication>
#include <cstdlib>

namespace qv::host::gui::test {

inline QApplication& GuiTestApp() {
  static int argc = 1;
  static char name[] = "quorvel_gui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace qv::host::gui::test
