#include <QApplication>
#include <iostream>

#include "host/gui/window_program.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quorvel");
  std::vector<std::string> args(argv + 1, argv + argc);
  return qv::host::gui::RunWindowProgram(args, std::cout, std::cerr);
}
